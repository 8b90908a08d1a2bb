// The simpler creature brains: the AI component's timed slots and its record per copy, the back-and-forth
// walker, the drifting flyer, the crawler, the physics-driven body, the item knowledge fill and the
// saved forms of their records.

#include "component_framework/entity_manager_templates.h"
#include "component_updators/creatures/ai_system.h"
#include "component_updators/creatures/controller_goomba_ai_system.h"
#include "component_updators/creatures/crawler_animal_system.h"
#include "component_updators/creatures/flying_system.h"
#include "component_updators/creatures/item_ai_knowledge.h"
#include "component_updators/creatures/physics_ai_system.h"
#include "component_updators/path_finding/path_finding_searches.h"
#include "components/creatures/genome_data_component.h"
#include "components/creatures/item_ai_knowledge_component.h"
#include "components/items/item_action_component.h"
#include "components/path_finding/path_finding_component.h"
#include "components/physics/physics_body_component.h"
#include "components/player/controls_component.h"
#include "components/world_props/config_npc_party.h"
#include "damage_fixture.h"
#include "gameplay_utils/tables/gun_action_table.h"
#include "grid/cells/cell.h"
#include "grid/path_finding/path_finding_grid.h"
#include "physics/ray_casts/cell_raytracer.h"
#include "physics/rigid_bodies/physics_world.h"
#include "reflection/serializer.h"
#include "utils/random/random.h"

#include <box2d/box2d.h>
#include <cmath>
#include <gtest/gtest.h>
#include <set>

namespace {

using Vec2f = kuvo::math::CVector2<float>;
using Vec2i = kuvo::math::CVector2<int>;

// [SECTION] The AI component

class AIComponentTest : public DamageFixture
{
protected:
    // The base set-up runs first, because the system is built from the entity manager that the
    // base fixture holds.
    void SetUp() override
    {
        DamageFixture::SetUp();
        mAI = std::make_unique<AISystem>(GetGlobalEventManager(), mEntities.get());
        mAI->InitSelf();
    }
    void TearDown() override
    {
        // Entities go first and their deferred component deletes are flushed while the system
        // still exists, so that whatever a removal sets off finds it alive. Only then are the
        // system and the base fixture taken down.
        mEntities->DestroyAllEntities();
        ZEF::FlushDeferredComponentDeletes();
        mAI.reset();
        DamageFixture::TearDown();
    }
    AIComponent* Add(ZEF::Entity* entity, AIComponent* ai)
    {
        mEntities->AddComponent(entity, ai, true);
        // The added event is handed to the system by hand, right after the component is attached.
        // This call is what gives the component its record, and the first test below shows that
        // repeating it does no harm.
        mAI->OnComponentAddedToEntity(entity, ai);
        return ai;
    }
    std::unique_ptr<AISystem> mAI;
};

// Each slot keeps the frame at which it is next due. An update at frame 500 refreshes them all and
// sets that frame to 500 plus the slot's own period: 1 for the position, slot6 and slot7, 10 for
// slot1 and 20 for the rest.
TEST_F(AIComponentTest, SlotsRefreshOnTheirOwnPeriodsAndTheFirstFollowsThePosition)
{
    ZEF::Entity* entity = mEntities->CreateEntity();
    entity->SetPosition(Vec2f(12.0f, 34.0f));
    AIComponent* ai = Add(entity, new AIComponent());
    ASSERT_NE(ai->data, nullptr);
    // Kept so that the pointer can be compared after the second event: a new record there would
    // lose the due frames and values gathered so far.
    AIData* record = ai->data;
    mAI->OnComponentAddedToEntity(entity, ai);
    EXPECT_EQ(ai->data, record) << "a second added event makes no second record";

    // The fixture gives the game's clock out as a pointer to this member, so an assignment is
    // enough to move time for the system.
    mFrame = 500;
    mAI->UpdateComponent(entity, ai);
    EXPECT_EQ(record->position.next_frame, 501);
    EXPECT_EQ(record->slot1.next_frame, 510);
    for (int next : {record->slot2.next_frame, record->flag.next_frame, record->weighted_point.next_frame,
                     record->slot5.next_frame}) {
        EXPECT_EQ(next, 520);
    }
    EXPECT_EQ(record->slot6.next_frame, 501);
    EXPECT_EQ(record->slot7.next_frame, 501);
    EXPECT_FLOAT_EQ(record->position.value.x, 12.0f);
    EXPECT_FLOAT_EQ(record->position.value.weight, 1.0f);
    // With a lone entity in an empty world the flag stays false and the weighted point gets weight
    // 0, while the entity's own position has the full weight of 1.
    EXPECT_FALSE(record->flag.value.flag);
    EXPECT_FLOAT_EQ(record->weighted_point.value.weight, 0.0f);

    entity->SetPosition(Vec2f(13.0f, 35.0f));
    // Frame 501 equals the position's due frame, so this pins the boundary: a slot refreshes in
    // the very frame it names, not one later. Slot1, due at 510, must keep its number.
    mFrame = 501;
    mAI->UpdateComponent(entity, ai);
    EXPECT_FLOAT_EQ(record->position.value.y, 35.0f);
    EXPECT_EQ(record->slot1.next_frame, 510) << "not due yet, left alone";
}

// CopyFrom copies the raw record pointer, so for a moment two components share one record. The
// added event has to replace it in the copy; with a shared record the clone's data would depend on
// how long the source lives.
TEST_F(AIComponentTest, ACopiedComponentGetsARecordOfItsOwnThatOutlivesTheOriginal)
{
    ZEF::Entity* source = mEntities->CreateEntity();
    AIComponent* original = Add(source, new AIComponent());
    // A plain member with a known value, to show that the clone gets a new record without losing
    // the members it copied.
    original->TEMP_TEMP_TEMP = 2.5f;
    auto* copy = new AIComponent();
    copy->CopyFrom(original);
    EXPECT_EQ(copy->data, original->data) << "the member copy carries the pointer over";
    ZEF::Entity* clone = mEntities->CreateEntity();
    Add(clone, copy);
    ASSERT_NE(copy->data, nullptr);
    EXPECT_NE(copy->data, original->data);
    EXPECT_FLOAT_EQ(copy->TEMP_TEMP_TEMP, 2.5f);

    mEntities->DestroyEntity(source);
    // Destroying the entity only queues the component for deletion. The flush makes the source's
    // component really go before the clone is updated; without it the update could pass on memory
    // that is merely not freed yet.
    ZEF::FlushDeferredComponentDeletes();
    // The position slot has a period of 1, so an update at frame 7 must leave 8 in the clone's own
    // record.
    mFrame = 7;
    mAI->UpdateComponent(clone, copy);
    EXPECT_EQ(copy->data->position.next_frame, 8);
}

// [SECTION] The back-and-forth walker

class WalkerTest : public DamageFixture
{
protected:
    void SetUp() override
    {
        DamageFixture::SetUp();
        // A fixed seed makes the engine's random draws the same in every run, so the counts in
        // these tests can be exact.
        SeedEngineRandom(61);
        mWalker = std::make_unique<ControllerGoombaAISystem>(GetGlobalEventManager(), mEntities.get());
        mWalker->InitSelf();
        mTracer = std::make_unique<CellRaytracer>(mWorld->GetChunkMap());
        // The system gets a plain pointer while the fixture keeps the ownership. TearDown resets
        // the walker and leaves the tracer to the fixture's destruction, so the pointer stays good
        // for as long as the system can use it.
        mWalker->mCollisionChecker = mTracer.get();
    }
    void TearDown() override
    {
        mEntities->DestroyAllEntities();
        mWalker.reset();
        DamageFixture::TearDown();
    }
    // Makes an entity that already holds a direction button: a positive direction presses right, a
    // negative one left, and 0 neither. The entity comes back through the reference, the component
    // as the result.
    ControllerGoombaAIComponent* Walker(ZEF::Entity*& entity, Vec2f at, int direction)
    {
        entity = mEntities->CreateEntity();
        entity->SetPosition(at);
        // The member follows the walker made last. A test that makes several has to read the
        // buttons before it destroys the entity or calls this again.
        mControls = new ControlsComponent();
        mControls->mButtonDownRight = direction > 0;
        mControls->mButtonDownLeft = direction < 0;
        mEntities->AddComponent(entity, mControls, true);
        auto* walker = new ControllerGoombaAIComponent();
        mEntities->AddComponent(entity, walker, true);
        return walker;
    }
    void Update(ZEF::Entity* entity, ControllerGoombaAIComponent* walker)
    {
        mWalker->UpdateComponent(entity, walker);
        // The clock moves on after the update, so a frame number stamped during it equals mFrame -
        // 1 once this returns.
        ++mFrame;
    }
    std::unique_ptr<ControllerGoombaAISystem> mWalker;
    std::unique_ptr<CellRaytracer> mTracer;
    ControlsComponent* mControls = nullptr;
};

// The walker stands inside the rock, so every update finds contact. Updates 1 to 11 only count and
// leave the right button down; the twelfth swaps the buttons, stamps the frame of the new press
// and starts the count again from 0.
TEST_F(WalkerTest, PushingAgainstAWallItTurnsOnTheTwelfthUpdateOfContact)
{
    Fill(100, 100, 10, 10, "rock"); // the default box is the entity's own cell
    ZEF::Entity* entity = nullptr;
    ControllerGoombaAIComponent* walker = Walker(entity, Vec2f(104.5f, 104.5f), 1);
    // The count starts from a known value, because the exact number of updates is what is tested.
    walker->mChangingDirectionCounter = 0;
    for (int i = 1; i <= 11; ++i) {
        Update(entity, walker);
        ASSERT_TRUE(mControls->mButtonDownRight) << "update " << i;
    }
    Update(entity, walker);
    EXPECT_TRUE(mControls->mButtonDownLeft);
    EXPECT_FALSE(mControls->mButtonDownRight);
    // Update has already advanced the clock, so the press made in the last update carries the
    // frame before the present one.
    EXPECT_EQ(mControls->mButtonFrameLeft, mFrame - 1);
    EXPECT_EQ(walker->mChangingDirectionCounter, 0);
}

// The two rounds differ only in check_floor_detection. Without it the walker keeps its right
// button down at the edge; with it the empty floor box makes it let go of that button in the first
// update.
TEST_F(WalkerTest, AtADropItWalksOnUnlessItLooksForFloor)
{
    Fill(0, 110, 100, 10, "rock"); // a ledge ending at x 99; the walker stands at its end
    for (const bool floor_check : {false, true}) {
        ZEF::Entity* entity = nullptr;
        ControllerGoombaAIComponent* walker = Walker(entity, Vec2f(97.5f, 109.5f), 1);
        // Turning at walls is switched off, so a change of direction can come only from the floor
        // test.
        walker->auto_turn_around_enabled = false;
        walker->check_floor_detection = floor_check;
        // The box is relative to the walker. From (97.5, 109.5) it spans x 100.5 to 102.5 and y
        // 110.5 to 112.5, which lies wholly past the ledge's last column, 99, and so holds no
        // ground.
        walker->floor_detection_aabb_min_x = 3.0f;
        walker->floor_detection_aabb_max_x = 5.0f;
        walker->floor_detection_aabb_min_y = 1.0f;
        walker->floor_detection_aabb_max_y = 3.0f;
        Update(entity, walker);
        EXPECT_EQ(mControls->mButtonDownRight, !floor_check) << floor_check;
        mEntities->DestroyEntity(entity);
    }
}

// One cell in the box does not count as floor, so the walker turns as it would at a drop, while
// two cells side by side are enough for it to walk on.
TEST_F(WalkerTest, AFloorBoxHoldingOneLooseGroundCellIsADropAndAPairIsFloor)
{
    struct Case
    {
        int width; // ground cells laid side by side inside the floor box
        bool walks;
    };
    float x = 97.5f; // each case on a floor of its own
    for (const Case& c : {Case{1, false}, Case{2, true}}) {
        // For x = 97.5 the first cell lands at column 97 + 4 = 101 in row 111, inside the box that
        // spans 100.5 to 102.5 and 110.5 to 112.5. The second cell, at the next column, is inside
        // as well.
        Fill(static_cast<int32_t>(x) + 4, 111, c.width, 1, "rock");
        ZEF::Entity* entity = nullptr;
        ControllerGoombaAIComponent* walker = Walker(entity, Vec2f(x, 109.5f), 1);
        walker->auto_turn_around_enabled = false;
        walker->check_floor_detection = true;
        walker->floor_detection_aabb_min_x = 3.0f;
        walker->floor_detection_aabb_max_x = 5.0f;
        walker->floor_detection_aabb_min_y = 1.0f;
        walker->floor_detection_aabb_max_y = 3.0f;
        Update(entity, walker);
        EXPECT_EQ(mControls->mButtonDownRight, c.walks) << c.width << " cell(s)";
        mEntities->DestroyEntity(entity);
        // The ground of a finished case stays in the world, so the next walker starts 50 cells
        // farther on, where its box cannot reach it.
        x += 50.0f;
    }
}

// A missing tracer must cost only the box tests: the update logs one line and goes on, and the
// walker keeps its direction although it stands inside rock.
TEST_F(WalkerTest, WithoutARayTracerItReportsTheLackAndWalksWithoutItsBoxTests)
{
    Fill(100, 100, 10, 10, "rock");
    mWalker->mCollisionChecker = nullptr;
    ZEF::Entity* entity = nullptr;
    ControllerGoombaAIComponent* walker = Walker(entity, Vec2f(104.5f, 104.5f), 1);
    // This is far past the twelve updates of contact after which the first test sees a turn, so
    // the walker would be ready to turn here if the contact were still looked for.
    walker->mChangingDirectionCounter = 50;
    // Empties the log first, so that the comparison below sees only what this one update wrote.
    TakeLog();
    Update(entity, walker);
    EXPECT_EQ(TakeLog(), "BUG BUG BUG! mCollisionChecker = NULL\n");
    EXPECT_TRUE(mControls->mButtonDownRight);
}

// [SECTION] The flyer

class FlyerTest : public DamageFixture
{
};

// The wall fills columns 110 to 113. The target at 120.5 is itself free, so a check of the end
// point alone would let the moth pass through; the way between has to be looked at too.
TEST_F(FlyerTest, AStepThatWouldCrossGroundStopsAtTheLastFreePoint)
{
    Fill(110, 90, 4, 20, "rock");
    ZEF::Entity* moth = mEntities->CreateEntity();
    moth->SetPosition(Vec2f(100.5f, 100.5f));
    MoveEntityAlongRay(moth, Vec2f(120.5f, 100.5f));
    // The two bounds together say that it stops short of the wall's first column, 110, yet within
    // about a cell and a half of it, and does not simply stay where it was.
    EXPECT_LT(moth->GetPosition().x, 110.0f);
    EXPECT_GE(moth->GetPosition().x, 108.5f);
    // With nothing in the way the same call puts the entity exactly on the target.
    MoveEntityAlongRay(moth, Vec2f(105.0f, 95.0f));
    EXPECT_FLOAT_EQ(moth->GetPosition().x, 105.0f);
    EXPECT_FLOAT_EQ(moth->GetPosition().y, 95.0f);
}

// With both frequencies at 0 neither the position nor the time changes the noise, so the step away
// from the start is the same for two flyers far apart at different times.
TEST(FlyingTarget, WithoutFrequenciesEveryFlyerDriftsAlikeAndTheWindAddsOn)
{
    FlyingComponent still;
    still.perlin_freq = 0.0f;
    still.perlin_time_freq = 0.0f;
    const Vec2f a = FlyingTarget(still, Vec2f(10.0f, 20.0f), 3.0f);
    const Vec2f b = FlyingTarget(still, Vec2f(-400.0f, 900.0f), 77.0f);
    // Subtracting each start leaves the bare drift. Near 900 neighbouring floats are about 0.00006
    // apart, so the two drifts can agree only within a small tolerance.
    EXPECT_NEAR(a.x - 10.0f, b.x + 400.0f, 1e-4f);
    EXPECT_NEAR(a.y - 20.0f, b.y - 900.0f, 1e-4f);
    // The drift is a step of at most one unit; the extra 0.01 is room for rounding.
    EXPECT_LE(std::hypot(a.x - 10.0f, a.y - 20.0f), 1.01f);
    // The wind is simply added: 1 on x moves the target by 1 and leaves the noise part alone. The
    // other type gives the same x under these settings.
    still.perlin_wind_x = 1.0f;
    EXPECT_FLOAT_EQ(FlyingTarget(still, Vec2f(10.0f, 20.0f), 3.0f).x, a.x + 1.0f);
    still.type = 1;
    EXPECT_FLOAT_EQ(FlyingTarget(still, Vec2f(10.0f, 20.0f), 3.0f).x, a.x + 1.0f);
}

// [SECTION] The crawler

class CrawlerTest : public DamageFixture
{
protected:
    void SetUp() override
    {
        DamageFixture::SetUp();
        SeedEngineRandom(61);
        mCrawler = std::make_unique<CrawlerAnimalSystem>(GetGlobalEventManager(), mEntities.get());
        mCrawler->InitSelf();
        // The searches work on a grid, and a single chunk at (0, 0) is the whole of it here, so
        // the tests have to keep their crawlers near the origin.
        mGrid.InsertChunk(std::make_unique<grid::PathFindingNodeChunk>(0, 0));
        mSearches = std::make_unique<PathFindingSearches>(mGrid, nullptr);
        SetPathFindingSearches(mSearches.get());
    }
    void TearDown() override
    {
        mEntities->DestroyAllEntities();
        mCrawler.reset();
        // The searches are reached through a global pointer. It is cleared here, before the
        // fixture's members are destroyed, so that no later test finds a pointer to searches that
        // are gone.
        SetPathFindingSearches(nullptr);
        DamageFixture::TearDown();
    }
    CrawlerAnimalComponent* Crawler(ZEF::Entity*& entity, Vec2f at)
    {
        entity = mEntities->CreateEntity();
        entity->SetPosition(at);
        auto* crawler = new CrawlerAnimalComponent();
        crawler->animate = false;
        // 1 << 30 is a little over a billion frames, so giving up never falls within a run of a
        // few hundred updates and cannot disturb the path being measured.
        crawler->mFrameNextGiveUp = 1 << 30;
        mEntities->AddComponent(entity, crawler, true);
        return crawler;
    }
    void Update(ZEF::Entity* entity, CrawlerAnimalComponent* crawler)
    {
        // UpdateComponent is called directly, so the frame time it works with has to be set here,
        // to one sixtieth of a second.
        mCrawler->mDeltaTime = 1.0f / 60.0f;
        mCrawler->UpdateComponent(entity, crawler);
        ++mFrame;
    }
    std::unique_ptr<CrawlerAnimalSystem> mCrawler;
    grid::PathFindingGrid mGrid;
    // Declared after the grid it is built on, so it is destroyed before it.
    std::unique_ptr<PathFindingSearches> mSearches;
};

// The rock's top row is 200, so the crawler at row 199 starts right on it. The block fills columns
// 140 to 159 and rows 180 to 199, standing on the floor some 40 cells to the right.
TEST_F(CrawlerTest, OnAFloorItStepsACellEveryFifthFrameAndNeverBackIntoItsLastEightCells)
{
    Fill(0, 200, 512, 20, "rock");
    Fill(140, 180, 20, 20, "rock"); // a block to climb over
    ZEF::Entity* entity = nullptr;
    CrawlerAnimalComponent* crawler = Crawler(entity, Vec2f(100.0f, 199.0f));
    // The start cell is already in the list, so even the first step is checked against stepping
    // back.
    std::vector<Vec2i> visited{Vec2i(100, 199)};
    std::vector<int> step_frames;
    for (int i = 1; i <= 400; ++i) {
        Update(entity, crawler);
        const Vec2i now = crawler->mLatestPosition;
        // Frames in which the cell did not change are passed over; what remains is one entry for
        // each step and the frame it was made in.
        if (now.x == visited.back().x && now.y == visited.back().y) {
            continue;
        }
        ASSERT_EQ(crawler->mVelocityY, 0.0f) << "it fell at frame " << i;
        // Looks at the last eight entries, or at all of them while there are fewer. With 12 cells
        // visited it checks indices 4 to 11, so a return to a cell left longer ago is allowed.
        for (size_t k = visited.size() > 8 ? visited.size() - 8 : 0; k < visited.size(); ++k) {
            ASSERT_FALSE(visited[k].x == now.x && visited[k].y == now.y)
                << "back into a recent cell at " << i;
        }
        visited.push_back(now);
        step_frames.push_back(i);
    }
    // Asserted rather than expected, because the loop below reads the first four entries: they
    // must be 5, 10, 15 and 20.
    ASSERT_GE(step_frames.size(), 4u);
    for (size_t k = 0; k < 4; ++k) {
        EXPECT_EQ(step_frames[k], static_cast<int>(5 * (k + 1)));
    }
    // At a step in every five frames 400 updates give about 80 steps, so more than 60 visited
    // cells leave little room for a long halt.
    EXPECT_GT(visited.size(), 60u) << "it went on, over the block";
}

// Nothing is filled in, so there is no ground to cling to. The position must stay exactly at its
// start through four updates; only the fifth shows the fall.
TEST_F(CrawlerTest, AFallFromRestStaysPutForFourFramesThenDrops)
{
    ZEF::Entity* entity = nullptr;
    CrawlerAnimalComponent* crawler = Crawler(entity, Vec2f(100.0f, 100.0f));
    for (int i = 1; i <= 4; ++i) {
        Update(entity, crawler);
        EXPECT_FLOAT_EQ(entity->GetPosition().y, 100.0f) << "frame " << i;
    }
    Update(entity, crawler);
    EXPECT_GT(entity->GetPosition().y, 100.0f);
    EXPECT_GT(crawler->mVelocityY, 0.0f);
}

// A body's cells are no ground to a crawler: it falls through a loose plank to the rock below, and on
// the rock beside a crate it keeps its underside to the rock.
TEST_F(CrawlerTest, ABodysCellsNeitherStopItsFallNorTurnIt)
{
    Fill(0, 200, 512, 20, "rock");
    // Makes cells that the crawler has to take for a body's: ordinary wood whose platform type is
    // then set to 0. No rigid body is needed for the test.
    const auto body_cells = [this](int32_t x0, int32_t y0, int32_t w, int32_t h) {
        Fill(x0, y0, w, h, "wood");
        for (int32_t y = y0; y < y0 + h; ++y) {
            for (int32_t x = x0; x < x0 + w; ++x) {
                // The cast holds because Fill has just put wood, a solid material, into each of
                // these places.
                static_cast<grid::CSolidCell*>(mWorld->GetChunkMap()->GetCell(x, y))->SetPlatformType(0);
            }
        }
    };
    // The plank covers columns 80 to 119 in rows 140 and 141, right under the crawler at (100,
    // 120) and far above the rock at row 200.
    body_cells(80, 140, 40, 2);
    ZEF::Entity* entity = nullptr;
    CrawlerAnimalComponent* crawler = Crawler(entity, Vec2f(100.0f, 120.0f));
    // The loop ends once the crawler is below row 190. The cap of 240 updates makes a crawler
    // resting on the plank fail the check below instead of looping for ever.
    for (int i = 0; i < 240 && entity->GetPosition().y < 190.0f; ++i) {
        Update(entity, crawler);
    }
    EXPECT_GT(entity->GetPosition().y, 190.0f) << "it stopped on the plank";
    EXPECT_LE(entity->GetPosition().y, 200.0f);

    // The crate takes columns 301 to 310 and rows 190 to 199, so it touches the right side of the
    // crawler's cell (300, 199) while the rock lies directly beneath.
    body_cells(301, 190, 10, 10);
    ZEF::Entity* beside = nullptr;
    CrawlerAnimalComponent* next_to_crate = Crawler(beside, Vec2f(300.0f, 199.0f));
    next_to_crate->speed = 0.1f;
    Update(beside, next_to_crate);
    // The first column of the rotation is the entity's own x axis, and its angle is 0 while the
    // crawler stands upright on the floor. Taking the crate for ground would tilt it.
    const kuvo::math::CMat22& r = beside->GetTransform().rotation;
    EXPECT_NEAR(std::atan2(r.ex.y, r.ex.x), 0.0f, 1e-4f) << "turned towards the crate";
}

TEST_F(CrawlerTest, ItDropsOnlyOnCreaturesOfAnotherHerdFartherThanThirtyCellsBelow)
{
    Fill(0, 0, 512, 100, "rock"); // a ceiling; the crawler clings under it
    struct Case
    {
        float below;
        int herd;
        bool drops;
    };
    // Crawlers are of herd 1. Prey of herd 2 at 20 and 29 cells is too near and at 60 far enough,
    // while at 60 cells prey of the crawler's own herd is left alone: distance and herd must both
    // fit.
    const Case cases[] = {{20.0f, 2, false}, {29.0f, 2, false}, {60.0f, 2, true}, {60.0f, 1, false}};
    for (const Case& c : cases) {
        ZEF::Entity* entity = nullptr;
        CrawlerAnimalComponent* crawler = Crawler(entity, Vec2f(100.0f, 100.0f));
        auto* genome = new GenomeDataComponent();
        genome->herd_id.value = 1;
        mEntities->AddComponent(entity, genome, true);
        ZEF::Entity* prey = Mortal(1.0f, "mortal", Vec2f(100.0f, 100.0f + c.below));
        auto* prey_genome = new GenomeDataComponent();
        prey_genome->herd_id.value = c.herd;
        mEntities->AddComponent(prey, prey_genome, true);
        Update(entity, crawler);
        // A clinging crawler has no vertical velocity, so any value but 0 after this single update
        // means that it let go.
        EXPECT_EQ(crawler->mVelocityY != 0.0f, c.drops) << c.below << " herd " << c.herd;
        // Both are removed, so that the next case has just one possible prey below its crawler.
        mEntities->DestroyEntity(entity);
        mEntities->DestroyEntity(prey);
    }
}

// [SECTION] The physics-driven body

class PhysicsAITest : public DamageFixture
{
protected:
    void SetUp() override
    {
        DamageFixture::SetUp();
        SeedEngineRandom(61);
        mSteering = std::make_unique<PhysicsAISystem>(GetGlobalEventManager(), mEntities.get());
        mSteering->InitSelf();
    }
    void TearDown() override
    {
        mEntities->DestroyAllEntities();
        mSteering.reset();
        // One of the tests puts searches of its own behind the global pointer; they end with that
        // test, so the pointer is cleared for the tests after it.
        SetPathFindingSearches(nullptr);
        DamageFixture::TearDown();
    }
    // Loads a whole creature from its file, so that the steering works on a real body, and hands
    // out the two parts the tests look at. Both pointers are good only until the entity is
    // destroyed.
    ZEF::Entity* Wisp(PhysicsAIComponent*& ai, b2Body*& body)
    {
        ZEF::Entity* entity = Load("data/entities/animals/wisp.xml", 200.0f, 200.0f);
        ai = mEntities->GetFirstComponent<PhysicsAIComponent>(entity);
        body = mEntities->GetFirstComponent<PhysicsBodyComponent>(entity)->mBody;
        return entity;
    }
    void Update(ZEF::Entity* entity, PhysicsAIComponent* ai)
    {
        mSteering->mDeltaTime = 1.0f / 60.0f;
        mSteering->UpdateComponent(entity, ai);
        ++mFrame;
    }
    std::unique_ptr<PhysicsAISystem> mSteering;
};

TEST(PhysicsAISteering, TheAngleIsBroughtBackInStepsOfPiSoThreeAndAHalfRadiansIsAPointThreeSixError)
{
    // 3.5 less one half turn, 3.1416, is 0.3584, and the sign is kept for negative angles. 7.0
    // takes two steps and comes to 0.7168. A body turned by half a turn therefore counts as
    // aligned.
    EXPECT_NEAR(ReducePhysicsAIAngle(3.5f), 0.3584f, 1e-4f);
    EXPECT_NEAR(ReducePhysicsAIAngle(-3.5f), -0.3584f, 1e-4f);
    EXPECT_NEAR(ReducePhysicsAIAngle(7.0f), 7.0f - 2.0f * 3.14159265f, 1e-4f);
    PhysicsAIComponent c;
    // A fresh component turns the error into torque with a factor of 50: an angle of 3.5 against a
    // target of 0 gives -0.3584 * 50, about -17.9.
    EXPECT_NEAR(PhysicsAITorque(c, 0.0f, 3.5f, 0.0f), -0.3584f * 50.0f, 1e-2f);
    EXPECT_FLOAT_EQ(PhysicsAITorque(c, 0.0f, 0.0f, -10.0f), 2.0f) << "damped by the spin";
    EXPECT_FLOAT_EQ(PhysicsAITorque(c, 3.0f, 0.0f, 0.0f), 50.0f) << "clamped";
}

TEST_F(PhysicsAITest, ItDiesInItsNextUpdateOnceBelowThirtyPercentOfItsStartingMass)
{
    for (const float share : {0.31f, 0.29f}) {
        PhysicsAIComponent* ai = nullptr;
        b2Body* body = nullptr;
        ZEF::Entity* entity = Wisp(ai, body);
        // The first update finds the body and records its mass as the starting mass. It has to run
        // before that number is changed below, or it would overwrite the change.
        Update(entity, ai);
        ASSERT_TRUE(ai->mMainBodyFound);
        EXPECT_FLOAT_EQ(ai->mStartingMass, body->GetMass());
        // Raising the recorded mass has the same effect on the ratio as cutting the body. For a
        // mass of 2 and a share of 0.29 the start becomes about 6.9, of which the body still has
        // 29 percent.
        ai->mStartingMass = body->GetMass() / share; // as if the rest had been cut off
        Update(entity, ai);
        EXPECT_EQ(entity->IsKilled(), share < 0.3f) << share;
        mEntities->DestroyEntity(entity);
    }
}

// With the jump in frame 100 the body is inactive until frame 120: the updates in frames 101 to
// 119 must leave the target angle at 0, and the one in frame 120 must move it.
TEST_F(PhysicsAITest, AfterAJumpItAppliesNoForceForTwentyFrames)
{
    grid::PathFindingGrid grid;
    grid.InsertChunk(std::make_unique<grid::PathFindingNodeChunk>(0, 0));
    PathFindingSearches searches(grid, nullptr);
    SetPathFindingSearches(&searches);
    PhysicsAIComponent* ai = nullptr;
    b2Body* body = nullptr;
    ZEF::Entity* entity = Wisp(ai, body);
    ai->rotation_speed = 1.0f; // the target angle moves only in a frame that steers
    auto* finder = new PathFindingComponent();
    mEntities->AddComponent(entity, finder, true);
    // The next node lies 60 to the right of the wisp and 20 above it, so there is somewhere to
    // jump to and afterwards a direction to steer in.
    grid.GetNodeIndexAt(260, 180, finder->path_next_node.node);
    finder->path_next_node.is_jump = true;
    const int32_t jump_frame = mFrame;
    Update(entity, ai);
    EXPECT_EQ(ai->mNextFrameActive, jump_frame + 20);
    EXPECT_FLOAT_EQ(ai->mRotationTarget, 0.0f);
    // The jump mark is taken off, so that the update at the end of the pause steers instead of
    // jumping again.
    finder->path_next_node.is_jump = false;
    for (int i = 1; i < 20; ++i) {
        Update(entity, ai);
    }
    EXPECT_FLOAT_EQ(ai->mRotationTarget, 0.0f);
    Update(entity, ai);
    EXPECT_GT(ai->mRotationTarget, 0.0f) << "steering again in frame 20";
}

// Three stages: a static body is left alone by default; with free_if_static the change is asked
// for but refused in the middle of a step; once the step is over the next update asks again and
// gets it.
TEST_F(PhysicsAITest, AStaticBodyIsMadeDynamicWhenAskedAndTriedAgainWhileTheWorldIsBusy)
{
    PhysicsAIComponent* ai = nullptr;
    b2Body* body = nullptr;
    ZEF::Entity* entity = Wisp(ai, body);
    PhysicsWorld* world = GetPhysicsContext().GetPhysicsWorld();
    ASSERT_NE(world, nullptr);
    world->SetType(body, b2_staticBody);
    Update(entity, ai);
    EXPECT_EQ(body->GetType(), b2_staticBody);
    EXPECT_FALSE(ai->mMainBodyFound) << "a static body stops the update before anything else";

    ai->free_if_static = true;
    // Set by hand to stand for a world in the middle of its step, when a body's type may not be
    // changed.
    world->mInStep = true; // refused while the world steps
    Update(entity, ai);
    EXPECT_EQ(body->GetType(), b2_staticBody);
    world->mInStep = false;
    Update(entity, ai);
    EXPECT_EQ(body->GetType(), b2_dynamicBody);
}

TEST_F(PhysicsAITest, FireMaterialAndHealingDamageNeverMakeItGoLimpOtherDamageDoes)
{
    struct Case
    {
        int type_bits;
        bool limp;
    };
    // The last case carries fire together with another kind: one bit outside the three harmless
    // kinds is enough to make the body go limp.
    const Case cases[] = {{16, false}, {32, false}, {8192, false}, {2, true}, {16 | 2, true}};
    PhysicsAIComponent* ai = nullptr;
    b2Body* body = nullptr;
    ZEF::Entity* entity = Wisp(ai, body);
    ai->damage_deactivation_probability = 101; // every draw of 0 .. 100 is below it
    for (const Case& c : cases) {
        // Each case starts with an active body, so the pause left by the one before cannot pass
        // for a new one.
        ai->mNextFrameActive = 0;
        Message_DamageReceived message;
        message.damage_type_bit_field = c.type_bits;
        mSteering->OnMessage(entity, ai, &message);
        // Going limp sets a pause of 30 to 60 frames from now. In the harmless cases the value
        // stays at 0, which also satisfies the upper bound.
        EXPECT_EQ(ai->mNextFrameActive >= mFrame + 30, c.limp) << c.type_bits;
        EXPECT_LE(ai->mNextFrameActive, mFrame + 60);
    }
}

// [SECTION] Item knowledge and the records' saved forms

TEST_F(AIComponentTest, AnItemIsARangedWeaponByAProjectileActionAndUsedUpWithoutAnyAction)
{
    // The action table is filled from two made-up actions, so the result does not hang on the
    // game's own list. An action of type 0 makes the wand a ranged weapon; one of type 2 alone
    // does not.
    SetGunActionCollector(
        [](std::vector<ConfigGunActionInfo>& list, std::map<std::string, ConfigGunActionInfo>& by_id) {
            ConfigGunActionInfo bolt;
            bolt.action_id = "TEST_BOLT";
            bolt.action_type = 0;
            // Copied from the first and changed only in its id and type, so the type alone can
            // explain a different result.
            ConfigGunActionInfo trigger = bolt;
            trigger.action_id = "TEST_TRIGGER";
            trigger.action_type = 2;
            for (const ConfigGunActionInfo& info : {bolt, trigger}) {
                list.push_back(info);
                by_id[info.action_id] = info;
            }
        });
    ResetGunActionTable();
    ZEF::Entity* wand = mEntities->CreateEntity();
    // Cards are child entities with an action component, and it is from the wand's children that
    // the knowledge is filled in.
    auto card = [&](const char* id) {
        ZEF::Entity* child = mEntities->CreateEntity();
        wand->AddChild(child);
        auto* action = new ItemActionComponent();
        action->action_id = id;
        mEntities->AddComponent(child, action, true);
    };
    card("TEST_TRIGGER");
    EXPECT_FALSE(GetItemAIKnowledge(*mEntities, wand, true)->is_ranged_weapon);
    card("TEST_BOLT");
    // With false as the last argument the existing component comes back untouched, so the values
    // written by hand survive. The later call with true works everything out again and sets both
    // back to false.
    ItemAIKnowledgeComponent* set_by_file = GetItemAIKnowledge(*mEntities, wand, false);
    set_by_file->is_self_healing = true;
    set_by_file->is_known = true;
    EXPECT_TRUE(GetItemAIKnowledge(*mEntities, wand, false)->is_known) << "kept until a refill";
    ItemAIKnowledgeComponent* knowledge = GetItemAIKnowledge(*mEntities, wand, true);
    EXPECT_TRUE(knowledge->is_ranged_weapon);
    EXPECT_TRUE(knowledge->is_weapon);
    EXPECT_FALSE(knowledge->is_self_healing);
    EXPECT_FALSE(knowledge->is_known);
    EXPECT_FALSE(knowledge->is_consumed);
    EXPECT_TRUE(knowledge->is_safe);

    ZEF::Entity* flask = mEntities->CreateEntity();
    // Asking is enough to make and attach the component when the entity has none, even without a
    // refill. The flask has no cards, so it counts as something that is used up.
    ItemAIKnowledgeComponent* made = GetItemAIKnowledge(*mEntities, flask, false);
    ASSERT_NE(made, nullptr);
    EXPECT_EQ(mEntities->GetFirstComponent<ItemAIKnowledgeComponent>(flask), made);
    EXPECT_TRUE(made->is_consumed);
    EXPECT_FALSE(made->is_weapon);
    // The table is shared by the whole program; the test's collector is taken out and the table
    // reset, so that later tests do not see the two made-up actions.
    SetGunActionCollector(nullptr);
    ResetGunActionTable();
}

template <typename C> size_t BytesAfterTheBase()
{
    C component;
    network_utils::CSerialSaver base;
    // Naming the base class in the call bypasses the override, so this saver gets only the base
    // part. The override then writes the base and its own fields, and the difference in length is
    // what the component adds.
    component.ZEF::Component::Serialize(&base);
    network_utils::CSerialSaver whole;
    component.Serialize(&whole);
    return whole.mBuffer.size() - base.mBuffer.size();
}

// These sizes are part of the saved form: a field that is added, dropped or changed in width shows
// up here. The AI component's four bytes leave no room for its timed record, which is therefore
// not saved.
TEST(CreatureRecords, TheSavedFormsAfterTheBasePartHaveTheirSizes)
{
    EXPECT_EQ(BytesAfterTheBase<ItemAIKnowledgeComponent>(), 15u);
    EXPECT_EQ(BytesAfterTheBase<PhysicsAIComponent>(), 47u);
    EXPECT_EQ(BytesAfterTheBase<AIComponent>(), 4u);
}

class NpcPartyLog : public LogCapture
{
};

TEST_F(NpcPartyLog, SettingAMemberThatIsNotThereIsLoggedWithItsName)
{
    ConfigNpcParty party;
    // Drops whatever was logged while the party was made, so that the next read holds the one line
    // about the missing member.
    TakeLog();
    party.SetValue("spd", kuvo::CAnyValue(3.0f));
    EXPECT_EQ(TakeLog(), "Config error ( ConfigNpcParty ) - SetValue( spd ) - couldn't find the member\n");
    // An unknown name changes nothing: the speed keeps its default and does not take the 3 that
    // was meant for it.
    EXPECT_FLOAT_EQ(party.speed, 10.0f);
}

} // namespace
