// What takes cells out of the world: a black hole eats at most 17 a frame and gives swallowed liquid
// back when it goes, suckers pick up gold into the wallet, healing liquid into hit points and liquid
// into a barrel, and area checkers report a foreign cell line by line or a box full of the material.

#include "component_framework/message_handler.h"
#include "component_framework/message_types_world.h"
#include "component_updators/material_interaction/black_hole_system.h"
#include "component_updators/material_interaction/cell_eater_system.h"
#include "component_updators/material_interaction/material_area_checker_system.h"
#include "component_updators/material_interaction/material_sucker_system.h"
#include "components/damage/damage_model_component.h"
#include "components/status/wallet_component.h"
#include "gameplay_utils/queries/entity_queries.h"
#include "grid/cells/cell.h"
#include "physics/rigid_bodies/physics_world.h"
#include "physics_systems_fixture.h"
#include "utils/random/random.h"

#include <chrono>
#include <gtest/gtest.h>
#include <memory>
#include <string>
#include <thread>
#include <utility>
#include <vector>

namespace {

// Drives the four systems that take or inspect cells, each test building its own patch of material
// and comparing cell counts before and after. Components go in through Add, which hands the
// buffers on, then Step updates holes, suckers, checkers and eaters in that order and flushes the
// deferred deletes. Results are read from the grid, from the components, from the log, or from the
// positions that AreaMessages collects. The random seed is fixed in SetUp, because some of the
// systems roll dice.
struct AreaMessages : public IMessageHandler<Message_MaterialAreaCheckerFailed>,
                      public IMessageHandler<Message_MaterialAreaCheckerSuccess>
{
    void HandleMessage(ZEF::Entity* /*entity*/, Message_MaterialAreaCheckerFailed* message) override
    {
        failed.emplace_back(message->pos_x, message->pos_y);
    }
    void HandleMessage(ZEF::Entity* /*entity*/, Message_MaterialAreaCheckerSuccess* message) override
    {
        succeeded.emplace_back(message->pos_x, message->pos_y);
    }
    // Positions are kept in order of arrival, one entry a message, so the size of a list tells how
    // often a checker reported.
    std::vector<std::pair<int32_t, int32_t>> failed;
    std::vector<std::pair<int32_t, int32_t>> succeeded;
};

class MaterialTakersTest : public PhysicsSystemsFixture
{
protected:
    void SetUp() override
    {
        PhysicsSystemsFixture::SetUp();
        SetFastRandSeed(21);
        mHoles = std::make_unique<BlackHoleSystem>(GetGlobalEventManager(), mEntities.get());
        mHoles->InitSelf();
        mSuckers = std::make_unique<MaterialSuckerSystem>(GetGlobalEventManager(), mEntities.get());
        mSuckers->InitSelf();
        mCheckers = std::make_unique<MaterialAreaCheckerSystem>(GetGlobalEventManager(), mEntities.get());
        mCheckers->InitSelf();
        mEaters = std::make_unique<CellEaterSystem>(GetGlobalEventManager(), mEntities.get());
        mEaters->InitSelf();
    }
    void TearDown() override
    {
        // The components must be gone before their systems are, and the systems before the
        // fixture, since each was built with its mEntities pointer.
        mEntities->DestroyAllEntities();
        ZEF::FlushDeferredComponentDeletes();
        mHoles.reset();
        mSuckers.reset();
        mCheckers.reset();
        mEaters.reset();
        PhysicsSystemsFixture::TearDown();
    }
    ZEF::Entity* At(float x, float y)
    {
        ZEF::Entity* entity = mEntities->CreateEntity();
        entity->SetPosition({x, y});
        return entity;
    }
    // Hands over all four buffers whatever C is, so a test need not know which system reads its
    // component. A component that arrives another way, as from a loaded entity file, needs its own
    // HandBuffer call.
    template <typename C> C* Add(ZEF::Entity* entity, C* component)
    {
        mEntities->AddComponent(entity, component, true);
        HandBuffer<BlackHoleComponent>(*mHoles);
        HandBuffer<MaterialSuckerComponent>(*mSuckers);
        HandBuffer<MaterialAreaCheckerComponent>(*mCheckers);
        HandBuffer<CellEaterComponent>(*mEaters);
        return component;
    }
    // Both corners are included, so 90 to 109 is 20 columns. Empty places are skipped before the
    // material is asked for.
    int32_t Count(const std::string& material, int32_t x0, int32_t y0, int32_t x1, int32_t y1)
    {
        int32_t n = 0;
        for (int32_t y = y0; y <= y1; ++y) {
            for (int32_t x = x0; x <= x1; ++x) {
                grid::ICell* cell = mWorld->GetChunkMap()->GetCell(x, y);
                n += cell && cell->GetMaterial() == Material(material) ? 1 : 0;
            }
        }
        return n;
    }
    void Step()
    {
        mHoles->Update(1.0f / 60.0f);
        mSuckers->Update(1.0f / 60.0f);
        mCheckers->Update(1.0f / 60.0f);
        mEaters->Update(1.0f / 60.0f);
        // Flushed at the end of each step, so a component or entity removed during it no longer
        // takes part in the next one.
        ZEF::FlushDeferredComponentDeletes();
    }

    std::unique_ptr<BlackHoleSystem> mHoles;
    std::unique_ptr<MaterialSuckerSystem> mSuckers;
    std::unique_ptr<MaterialAreaCheckerSystem> mCheckers;
    std::unique_ptr<CellEaterSystem> mEaters;
};

TEST_F(MaterialTakersTest, BlackHoleEatsAtMostSeventeenCellsAFrameAndGivesOnlyLiquidBack)
{
    const struct
    {
        const char* material;
        bool returns;
    } cases[] = {{"water", true}, {"sand", false}};
    // Both materials go through the same steps in the same place, which is why the loop has to
    // leave an empty world behind.
    for (const auto& c : cases) {
        Fill(180, 180, 40, 40, c.material);
        // The hole sits in a pocket it has to eat its way out of.
        ZEF::Entity* entity = At(200.5f, 200.5f);
        mWorld->RemoveCell(mWorld->GetChunkMap()->GetCell(200, 200), 200, 200);
        auto* hole = Add(entity, new BlackHoleComponent());
        hole->damage_probability = 0.0f;
        ASSERT_GE(hole->m_particle_attractor_id, 0);
        // Taken after the pocket is cut, so the hole's own cell is not counted as eaten: 40 x 40 -
        // 1 = 1599.
        const int32_t before = Count(c.material, 170, 170, 230, 230);
        Step();
        const int32_t eaten = before - Count(c.material, 170, 170, 230, 230);
        EXPECT_GT(eaten, 0) << c.material;
        EXPECT_LE(eaten, 17) << c.material;
        // Only the component is removed, not the entity; its removal is what makes the hole give
        // the liquid back, and the flush completes it.
        mEntities->RemoveComponent(entity, hole);
        ZEF::FlushDeferredComponentDeletes();
        // A liquid particle comes back as a cell in flight: the grid holds it once it lands, the count
        // of liquid in flight and in the grid together being what was eaten.
        bool came_back = false;
        // One landed cell is enough to end the wait: with 17 of 1599 eaten the grid holds 1582,
        // and a count of 1583 means something came back. Sand has to go through all 200 frames
        // without that happening. The count covers the whole world, as a returned cell may land
        // far from the hole.
        for (int32_t i = 0; i < 200 && !came_back; ++i) {
            Frame();
            came_back = Count(c.material, 0, 0, 511, 511) > before - eaten;
        }
        EXPECT_EQ(came_back, c.returns) << c.material;
        mEntities->DestroyAllEntities();
        ZEF::FlushDeferredComponentDeletes();
        // Clears all 512 x 512 places, since landed water may lie anywhere and would mix with the
        // next case.
        for (int32_t y = 0; y < 512; ++y) {
            for (int32_t x = 0; x < 512; ++x) {
                if (grid::ICell* cell = mWorld->GetChunkMap()->GetCell(x, y)) {
                    mWorld->RemoveCell(cell, x, y);
                }
            }
        }
        Frame();
    }
}

// A hole that meets a busy rigid-body world waits for it, and past the report time every pass of the
// wait names the hole's fixed place.
TEST_F(MaterialTakersTest, BlackHoleWaitingForABusyWorldReportsItsPlaceOnEveryPass)
{
    ZEF::Entity* entity = At(200.5f, 200.5f);
    auto* hole = Add(entity, new BlackHoleComponent());
    hole->damage_probability = 0.0f;
    PhysicsWorld& physics = mBodies->GetPhysicsWorld();
    // Set before Step so that the hole finds the world busy; only the other thread clears it, and
    // until then Step does not return.
    physics.mStepJobActive = true;
    // Far shorter than the 80 milliseconds the world stays busy, which leaves time for many passes
    // after the report time.
    mHoles->mLockReportSeconds = 0.01;
    // Drops whatever was logged so far, so that the log read later holds the lines of the wait
    // alone.
    TakeLog();
    std::thread unlocker([&physics] {
        std::this_thread::sleep_for(std::chrono::milliseconds(80));
        physics.mStepJobActive = false;
    });
    Step();
    // Joined before the first assertion: a failing ASSERT returns from the test, and destroying a
    // thread that is still joinable ends the whole program.
    unlocker.join();
    const std::string line = "Locked at: source/component_updators/blackhole_system: 212\n";
    const std::string log = TakeLog();
    ASSERT_GE(log.size(), 2 * line.size());
    // A log made of nothing but whole copies of the line has a length divisible by the line's; the
    // loop then compares it slice by slice.
    ASSERT_EQ(log.size() % line.size(), 0u) << log.substr(0, 200);
    for (size_t at = 0; at < log.size(); at += line.size()) {
        ASSERT_EQ(log.substr(at, line.size()), line);
    }
}

TEST_F(MaterialTakersTest, GoldUnderTheFeetGoesIntoTheWalletAndNothingElseIsTaken)
{
    Fill(95, 101, 11, 4, "sand");
    // Gold dust lying in the sand under the feet.
    for (int32_t x = 96; x <= 104; x += 2) {
        // Gold takes the place of sand at x 96, 98, 100, 102 and 104, which makes 5 gold cells and
        // leaves 44 - 5 = 39 of sand.
        mWorld->CreateCell(x, 102, Material("gold"), true);
    }
    ZEF::Entity* player = At(100.5f, 100.5f);
    auto* wallet = new WalletComponent();
    // The wallet sits on the same entity as the sucker, which is where the gold is paid in.
    mEntities->AddComponent(player, wallet, true);
    auto* sucker = Add(player, new MaterialSuckerComponent());
    sucker->suck_gold = true;
    const int32_t gold_cells = Count("gold", 90, 95, 110, 110);
    ASSERT_EQ(gold_cells, 5);
    Step();
    EXPECT_EQ(wallet->money, gold_cells) << "one coin a cell";
    EXPECT_EQ(Count("gold", 90, 95, 110, 110), 0);
    EXPECT_EQ(Count("sand", 90, 95, 110, 110), 44 - 5) << "only gold goes";
}

TEST_F(MaterialTakersTest, HealingLiquidUnderTheFeetHealsOneShownHitPointAFrameUpToTheMost)
{
    const std::string healing = "magic_liquid_hp_regeneration";
    ZEF::Entity* drinker = At(100.5f, 100.5f);
    auto* wallet = new WalletComponent();
    mEntities->AddComponent(drinker, wallet, true);
    auto* damage = new DamageModelComponent();
    mEntities->AddComponent(drinker, damage, true);
    damage->max_hp = 2.0f;
    auto* sucker = Add(drinker, new MaterialSuckerComponent());
    sucker->suck_gold = true;
    sucker->suck_health = true;
    const struct
    {
        float hp_before;
        float hp_after;
    } cases[] = {{1.0f, 1.0f + 1.0f / GUI_HP_MULTIPLIER}, {1.99f, 2.0f}, {2.5f, 2.0f}};
    // A column of the pool beyond the 11 x 4 block under the feet.
    Fill(94, 101, 1, 4, healing);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.hp_before);
        // The block under the feet, one gold cell in it.
        Fill(95, 101, 11, 4, healing);
        mWorld->RemoveCell(mWorld->GetChunkMap()->GetCell(100, 102), 100, 102);
        // One of the 44 places becomes gold, leaving 43 healing cells, so both kinds are taken in
        // the same step.
        mWorld->CreateCell(100, 102, Material("gold"), true);
        damage->hp = c.hp_before;
        const int32_t money = wallet->money;
        Step();
        EXPECT_FLOAT_EQ(damage->hp, c.hp_after) << "one step, however many of the 43 cells went";
        EXPECT_EQ(wallet->money, money + 1) << "the gold cell is taken as gold";
        EXPECT_EQ(Count(healing, 95, 101, 105, 104), 0);
        EXPECT_EQ(Count(healing, 94, 101, 94, 104), 4) << "only the block under the feet goes";
    }
}

TEST_F(MaterialTakersTest, ShippedGrazerLapsUpTheHealingLiquidItStandsIn)
{
    const std::string healing = "magic_liquid_hp_regeneration";
    Fill(90, 101, 21, 6, healing);
    ZEF::Entity* grazer = Load("data/entities/animals/grazer.xml", 100.5f, 100.5f);
    // Load does not go through Add, so the sucker buffer has to be handed over here or the system
    // would not see the grazer's component.
    HandBuffer<MaterialSuckerComponent>(*mSuckers);
    auto* damage = mEntities->GetFirstComponent<DamageModelComponent>(grazer);
    ASSERT_NE(damage, nullptr);
    damage->hp = 0.4f;
    const int32_t pool = Count(healing, 90, 101, 110, 106);
    // The first frame drinks the block under its hooves dry; standing still, it finds no more.
    Step();
    Step();
    EXPECT_FLOAT_EQ(damage->hp, 0.4f + 1.0f / GUI_HP_MULTIPLIER);
    // The pool is 21 x 6 = 126 cells and the block under the feet 11 x 4 = 44, so 82 remain. Step
    // does not call Frame, so no liquid flows into the gap between the two steps.
    EXPECT_EQ(Count(healing, 90, 101, 110, 106), pool - 44);
}

TEST_F(MaterialTakersTest, BarrelTakesLiquidBesideItUpToItsSize)
{
    Fill(90, 90, 20, 20, "water");
    Fill(140, 90, 20, 20, "sand");
    auto* barrel = Add(At(100.5f, 100.5f), new MaterialSuckerComponent());
    barrel->num_cells_sucked_per_frame = 5;
    // No multiple of 5, so the last intake has to be cut short: at most 5 cells in one step, then
    // no more than 2 to reach 7. Twenty steps leave ample time to overshoot if the limit failed.
    barrel->barrel_size = 7;
    auto* dry = Add(At(150.5f, 100.5f), new MaterialSuckerComponent());
    dry->num_cells_sucked_per_frame = 5;
    for (int32_t i = 0; i < 20; ++i) {
        Step();
    }
    EXPECT_EQ(barrel->mAmountUsed, 7);
    EXPECT_EQ(Count("water", 90, 90, 109, 109), 400 - 7);
    EXPECT_EQ(dry->mAmountUsed, 0) << "sand is no liquid";
}

TEST_F(MaterialTakersTest, FailureScanReportsTheFirstForeignCellOfItsLine)
{
    AreaMessages messages;
    Fill(100, 100, 5, 3, "water");
    Fill(103, 101, 1, 1, "sand");
    auto* checker = new MaterialAreaCheckerComponent();
    // Relative to the entity: at cell 100, 100 it covers columns 100 to 104 and rows 100 to 102.
    // It is wider than high, so the scan goes column by column.
    checker->area_aabb = {0.0f, 0.0f, 4.0f, 2.0f};
    checker->material = Material("water");
    Add(At(100.5f, 100.5f), checker);
    EXPECT_EQ(checker->mPosition, 0) << "a wide box walks its columns from min x";
    // One column a step: 100, 101 and 102 hold nothing but water. The fourth step reaches column
    // 103, where row 101 is sand.
    for (int32_t i = 0; i < 3; ++i) {
        Step();
    }
    EXPECT_TRUE(messages.failed.empty());
    Step();
    ASSERT_EQ(messages.failed.size(), 1u);
    EXPECT_EQ(messages.failed[0], std::make_pair(103, 101));
}

TEST_F(MaterialTakersTest, SuccessCheckReportsOnceTheBoxIsFullOfEitherMaterial)
{
    AreaMessages messages;
    Fill(100, 100, 4, 4, "water");
    Fill(100, 100, 1, 1, "sand");
    auto* checker = new MaterialAreaCheckerComponent();
    checker->look_for_failure = false;
    checker->area_aabb = {0.0f, 0.0f, 3.0f, 3.0f};
    checker->material = Material("water");
    Add(At(100.5f, 100.5f), checker);
    // The sand corner matches neither accepted material yet, so 15 water cells of 16 are not
    // enough for a success.
    Step();
    EXPECT_TRUE(messages.succeeded.empty());
    // Changed on the live component; the next step reads it, and the same 16 cells now pass.
    checker->material2 = Material("sand");
    Step();
    ASSERT_EQ(messages.succeeded.size(), 1u);
    EXPECT_EQ(messages.succeeded[0], std::make_pair(100, 100));
    Step();
    EXPECT_EQ(messages.succeeded.size(), 1u) << "killed after its message";
}

TEST_F(MaterialTakersTest, CellEaterEatsItsDiscButNeverSparksNorUnlistedMaterials)
{
    const struct
    {
        float radius;
        int32_t probability;
        bool limited;
        int32_t eaten;
    } cases[] = {
        {1.0f, 100, false, 1}, // only the centre: 1 > 1 fails for the neighbours
        {1.5f, 100, false, 8}, // the whole 3 x 3 block (2.25 > 2) but the spark in its corner
        {3.0f, 0, false, 0},   // a chance of 0 never eats
        {3.0f, 100, true, 0},  // an empty list of accepted materials
    };
    for (const auto& c : cases) {
        // Seeded again for each case, so that a case rolls the same dice whatever ran before it.
        SetFastRandSeed(4);
        Fill(90, 90, 21, 21, "sand");
        // The spark lies one cell right and one down of the centre, at squared distance 2, within
        // reach of radius 1.5 but not of 1.
        Fill(101, 101, 1, 1, "spark");
        ZEF::Entity* entity = At(100.5f, 100.5f);
        auto* eater = Add(entity, new CellEaterComponent());
        eater->radius = c.radius;
        eater->eat_probability = c.probability;
        eater->limited_materials = c.limited;
        // 21 x 21 - 1 = 440, the spark having replaced one sand cell.
        const int32_t before = Count("sand", 90, 90, 110, 110);
        // Chance 100 eats with 100 in 101: a few frames make every cell go.
        for (int32_t i = 0; i < 8; ++i) {
            Step();
        }
        EXPECT_EQ(before - Count("sand", 90, 90, 110, 110), c.eaten) << "radius " << c.radius;
        EXPECT_EQ(Count("spark", 101, 101, 101, 101), 1) << "the spark stays";
        // The eater must be gone before the next case fills the field; the step after the kill
        // flushes it out.
        entity->Kill();
        Step();
    }
}

} // namespace
