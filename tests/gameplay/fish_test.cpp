// The fish: the swimmer's sweep through the cells, its turn at walls and its flopping and drowning on
// land; the swim spots of the path-finding grid; the schooling fish's give-up, fear and school.

#include "component_updators/creatures/advanced_fish_ai_system.h"
#include "component_updators/creatures/fish_ai_system.h"
#include "component_updators/creatures/fish_swim_spots.h"
#include "component_updators/path_finding/path_finding_searches.h"
#include "components/creatures/genome_data_component.h"
#include "components/physics/velocity_component.h"
#include "components/player/character_platforming_component.h"
#include "components/player/controls_component.h"
#include "damage_fixture.h"
#include "grid/path_finding/path_finding_grid.h"
#include "utils/random/random.h"

#include <cmath>
#include <gtest/gtest.h>

namespace {

using Vec2f = kuvo::math::CVector2<float>;
using Vec2i = kuvo::math::CVector2<int>;

// A path-finding grid of one chunk at the origin whose nodes the test fills with water.
class SwimGrid
{
public:
    SwimGrid()
    {
        mGrid.InsertChunk(std::make_unique<grid::PathFindingNodeChunk>(0, 0));
        mSearches = std::make_unique<PathFindingSearches>(mGrid, nullptr);
        SetPathFindingSearches(mSearches.get());
    }
    ~SwimGrid() { SetPathFindingSearches(nullptr); }
    // The nodes of the pixel rectangle get the liquid count and the clearance.
    void Water(int32_t x0, int32_t y0, int32_t w, int32_t h, uint8_t liquid, uint8_t clearance)
    {
        for (int32_t y = y0; y < y0 + h; y += grid::kPathNodeSize) {
            for (int32_t x = x0; x < x0 + w; x += grid::kPathNodeSize) {
                grid::PathFindingNodeExtras& extras = grid::ExtrasOf(mGrid.GetNodeAt(x, y));
                extras.liquid_cell_count.store(liquid);
                extras.clearance.store(clearance);
            }
        }
    }
    grid::PathFindingGrid& Grid() { return mGrid; }

private:
    grid::PathFindingGrid mGrid;
    std::unique_ptr<PathFindingSearches> mSearches;
};

class FishTest : public DamageFixture
{
protected:
    void SetUp() override
    {
        DamageFixture::SetUp();
        SeedEngineRandom(61);
        mFish = std::make_unique<FishAISystem>(GetGlobalEventManager(), mEntities.get());
        mFish->InitSelf();
    }
    void TearDown() override
    {
        mEntities->DestroyAllEntities();
        mFish.reset();
        DamageFixture::TearDown();
    }
    // A fish of many hit points; liquid says whether its damage model counts it in liquid.
    FishAIComponent* Fish(ZEF::Entity*& entity, Vec2f at, bool liquid)
    {
        entity = Mortal(1000.0f, "", at);
        Model(entity)->mTotalCells = 10;
        Model(entity)->mLiquidCount = liquid ? 10 : 0;
        auto* fish = new FishAIComponent();
        mEntities->AddComponent(entity, fish, true);
        HandBuffer<FishAIComponent>(*mFish);
        mFish->OnComponentAddedToEntity(entity, fish);
        return fish;
    }
    void Update(ZEF::Entity* entity, FishAIComponent* fish)
    {
        mFish->mDeltaTime = 1.0f / 60.0f;
        mFish->UpdateComponent(entity, fish);
        ++mFrame;
    }

    std::unique_ptr<FishAISystem> mFish;
};

TEST_F(FishTest, AStrandedFishFallsAtMost300AndDrownsAboutOnceIn50FramesButNeverInLiquid)
{
    Fill(0, 300, 512, 20, "rock");
    ReceivedProbe received;
    ZEF::Entity* entity = nullptr;
    FishAIComponent* fish = Fish(entity, Vec2f(100.5f, 60.5f), false);
    float fastest = 0.0f;
    constexpr int kFrames = 3000;
    for (int i = 0; i < kFrames; ++i) {
        Update(entity, fish);
        fastest = std::max(fastest, std::fabs(fish->velocity.y));
    }
    EXPECT_LE(fastest, 300.0f);
    EXPECT_GT(fastest, 290.0f); // it did fall freely before it landed
    EXPECT_LT(entity->GetPosition().y, 300.0f);
    EXPECT_EQ(fish->direction, 0);
    EXPECT_LT(entity->GetTransform().scale.y, 0.0f);
    // 2 chances in 101 each frame: about 59 in 3000 frames.
    ASSERT_GT(received.amounts.size(), 35u);
    EXPECT_LT(received.amounts.size(), 85u);
    for (size_t i = 0; i < received.amounts.size(); ++i) {
        EXPECT_FLOAT_EQ(received.amounts[i], 0.1f);
        EXPECT_EQ(received.bits[i], 256);
        EXPECT_EQ(received.descriptions[i], "$damage_drowning");
    }

    received.amounts.clear();
    Model(entity)->mLiquidCount = 10;
    for (int i = 0; i < 600; ++i) {
        Update(entity, fish);
    }
    EXPECT_TRUE(received.amounts.empty());
    EXPECT_GT(entity->GetTransform().scale.y, 0.0f);
    EXPECT_NE(fish->direction, 0);
}

TEST_F(FishTest, AWallInLiquidReversesTheFishWhichStaysWhereItWasAndAfterThreeBumpsSinksTowardsAHop)
{
    // A slot just wider than the fish's box: every move sideways bumps.
    Fill(100, 50, 12, 100, "rock");
    Fill(119, 50, 12, 100, "rock");
    ZEF::Entity* entity = nullptr;
    FishAIComponent* fish = Fish(entity, Vec2f(115.5f, 100.5f), true);
    fish->aabb_min = Vec2f(-3.0f, -2.0f);
    fish->aabb_max = Vec2f(3.0f, 2.0f);
    fish->direction = 1;
    const Vec2f start = entity->GetPosition();
    Update(entity, fish);
    EXPECT_EQ(fish->direction, -1);
    EXPECT_LT(entity->GetTransform().scale.x, 0.0f);
    EXPECT_EQ(entity->GetPosition().x, start.x);
    EXPECT_EQ(entity->GetPosition().y, start.y);
    EXPECT_EQ(fish->stuck_counter, 1);
    Update(entity, fish);
    EXPECT_EQ(fish->direction, 1);
    const float before = fish->velocity.y;
    Update(entity, fish);
    EXPECT_EQ(fish->stuck_counter, 3);
    if (fish->velocity.y > -160.0f) { // unless the 2-in-101 hop came
        EXPECT_NEAR(fish->velocity.y, before * 0.9f - 1.0f, 1e-4f);
    }
}

TEST_F(FishTest, TheSweepStopsOnlyAtGroundWithANeighbourAndSkipsMovesShorterThanAPixel)
{
    mWorld->CreateCell(105, 100, Material("rock"), true); // a stray pixel
    Fill(110, 95, 1, 10, "rock");                         // a wall one pixel thin
    ZEF::Entity* entity = mEntities->CreateEntity();
    Vec2f from(100.5f, 100.5f);
    Vec2i hit(-1, -1);
    GridChunkMap* cells = mWorld->GetChunkMap();
    EXPECT_FALSE(MoveBoxThroughCells(cells, entity, from, Vec2f(120.5f, 100.5f), Vec2f(), Vec2f(), hit));
    EXPECT_EQ(hit.x, 110);
    EXPECT_EQ(hit.y, 100);
    EXPECT_EQ(from.x, 100.5f); // blocked: nothing moved

    EXPECT_TRUE(MoveBoxThroughCells(cells, entity, from, Vec2f(108.5f, 100.5f), Vec2f(), Vec2f(), hit));
    EXPECT_FLOAT_EQ(entity->GetPosition().x, 108.5f);
    EXPECT_FLOAT_EQ(from.x, 108.5f);

    // Shorter than a pixel: moved into the wall without a look, the sweep's start kept.
    EXPECT_TRUE(MoveBoxThroughCells(cells, entity, from, Vec2f(109.4f, 100.5f), Vec2f(), Vec2f(), hit));
    EXPECT_FLOAT_EQ(entity->GetPosition().x, 109.4f);
    EXPECT_FLOAT_EQ(from.x, 108.5f);
}

TEST(FishSwimSpots, AGoodSpotIsMostlyLiquidRoomyAndBelowTheSurfaceUnlessTheSlackIsLarge)
{
    struct Case
    {
        uint8_t liquid;
        uint8_t clearance;
        uint8_t liquid_above;
        int32_t slack;
        bool good;
    };
    const Case cases[] = {
        {9, 5, 9, 0, true},  {8, 5, 9, 0, false}, {9, 3, 9, 0, false}, {9, 3, 9, 2, true},
        {9, 5, 0, 0, false}, {9, 5, 0, 4, false}, {9, 5, 0, 5, true},
    };
    for (const Case& c : cases) {
        SwimGrid water;
        water.Water(100, 100, 4, 4, c.liquid, c.clearance);
        water.Water(100, 88, 4, 4, c.liquid_above, 5); // the node 10 pixels higher
        EXPECT_EQ(IsFishSwimPosition(water.Grid(), Vec2i(101, 101), c.slack), c.good)
            << int(c.liquid) << " " << int(c.clearance) << " " << int(c.liquid_above) << " " << c.slack;
    }
    SwimGrid water;
    water.Water(0, 0, 512, 512, 16, 5);
    EXPECT_TRUE(CanFishSwimTo(water.Grid(), Vec2i(100, 100), Vec2i(140, 100), 0));
    // The grid's line walk runs a node above the points it is given.
    water.Grid().GetNodeAt(120, 96)->terrain_flags.store(grid::kPathSolid | grid::kPathFull);
    EXPECT_FALSE(CanFishSwimTo(water.Grid(), Vec2i(100, 100), Vec2i(140, 100), 0));
    EXPECT_FALSE(IsFishSwimPosition(water.Grid(), Vec2i(600, 100), 5)); // no node there
}

class SchoolingFishTest : public DamageFixture
{
protected:
    void SetUp() override
    {
        DamageFixture::SetUp();
        SeedEngineRandom(61);
        mSchool = std::make_unique<AdvancedFishAISystem>(GetGlobalEventManager(), mEntities.get());
        mSchool->InitSelf();
        mFrame = 100;
    }
    void TearDown() override
    {
        mEntities->DestroyAllEntities();
        mSchool.reset();
        DamageFixture::TearDown();
    }
    struct School
    {
        ZEF::Entity* entity = nullptr;
        AdvancedFishAIComponent* ai = nullptr;
        ControlsComponent* controls = nullptr;
        CharacterPlatformingComponent* platforming = nullptr;
    };
    School Fish(Vec2f at)
    {
        School f;
        f.entity = Mortal(10.0f, "", at);
        Model(f.entity)->mLiquidCount = 16;
        f.controls = new ControlsComponent();
        mEntities->AddComponent(f.entity, f.controls, true);
        mEntities->AddComponent(f.entity, new VelocityComponent(), true);
        f.platforming = new CharacterPlatformingComponent();
        f.platforming->run_velocity.value = 20.0f;
        mEntities->AddComponent(f.entity, f.platforming, true);
        mEntities->AddComponent(f.entity, Genome(3, false), true);
        f.ai = new AdvancedFishAIComponent();
        mEntities->AddComponent(f.entity, f.ai, true);
        HandBuffer<AdvancedFishAIComponent>(*mSchool);
        return f;
    }
    GenomeDataComponent* Genome(int herd, bool predator)
    {
        auto* genome = new GenomeDataComponent();
        genome->herd_id.value = herd;
        genome->is_predator = predator;
        return genome;
    }
    // The pre-update and the fishes' updates of one frame.
    void Frame(std::initializer_list<School> fish)
    {
        mSchool->PreUpdate();
        for (const School& f : fish) {
            mSchool->UpdateComponent(f.entity, f.ai);
        }
        mSchool->PostUpdate();
        ++mFrame;
    }

    std::unique_ptr<AdvancedFishAISystem> mSchool;
};

TEST_F(SchoolingFishTest, ElevenUnreachableCandidatesInARowDropTheTarget)
{
    SwimGrid dry; // no water anywhere: every candidate is unreachable
    School f = Fish(Vec2f(200.5f, 200.5f));
    f.ai->mHasTargetDirection = true;
    f.ai->mTargetVec = Vec2f(30.0f, 0.0f);
    f.ai->mTargetPos = Vec2f(230.5f, 200.5f);
    for (int i = 0; i < 10; ++i) {
        Frame({f});
    }
    EXPECT_EQ(f.ai->mNumFailedTargetSearches, 10u);
    EXPECT_TRUE(f.ai->mHasTargetDirection);
    Frame({f});
    EXPECT_EQ(f.ai->mNumFailedTargetSearches, 11u);
    EXPECT_FALSE(f.ai->mHasTargetDirection);
}

TEST_F(SchoolingFishTest, AScareRunsAtThreeAndAHalfTimesTheSpeedFadingWithTheFear)
{
    SwimGrid water;
    water.Water(0, 0, 512, 512, 16, 5);
    School f = Fish(Vec2f(200.5f, 200.5f));
    f.ai->flock = false;
    ZEF::Entity* pike = mEntities->CreateEntity();
    pike->SetPosition(Vec2f(230.0f, 200.0f));
    mEntities->AddComponent(pike, new VelocityComponent(), true);
    mEntities->AddComponent(pike, Genome(5, true), true);
    const int32_t frame = mFrame;
    Frame({f});
    EXPECT_FLOAT_EQ(f.platforming->run_velocity.Get(frame + 1), 70.0f);
    EXPECT_NEAR(f.ai->mScared, 1.0f - 1.0f / 120.0f, 1e-6f);

    // A predator of the fish's own herd is no threat; the fear left fades the speed with it.
    mEntities->GetFirstComponent<GenomeDataComponent>(pike)->herd_id.value = 3;
    f.ai->mScared = 0.1f;
    const int32_t later = mFrame;
    Frame({f});
    EXPECT_FLOAT_EQ(f.platforming->run_velocity.Get(later), 7.0f);
}

// An awake body near the school is a threat; one that the cell world destroyed before the body system
// heard of it is none, whatever body its memory holds by now.
TEST_F(SchoolingFishTest, AnAwakeBodyScaresTheFishButOneGoneAlreadyDoesNot)
{
    SwimGrid water;
    water.Water(0, 0, 512, 512, 16, 5);
    for (const bool gone_before : {false, true}) {
        School f = Fish(Vec2f(200.5f, 200.5f));
        f.ai->flock = false;
        ZEF::Entity* crate = Load("data/entities/props/crate.xml", 230.0f, 200.0f);
        if (gone_before) {
            ASSERT_TRUE(
                mWorld->ReleaseBody(mEntities->GetFirstComponent<PhysicsBodyComponent>(crate)->mBody));
        }
        Load("data/entities/props/crate.xml", 450.0f, 450.0f);
        Frame({f});
        EXPECT_EQ(f.ai->mScared > 0.0f, !gone_before) << gone_before;
        mEntities->DestroyAllEntities();
        ZEF::FlushDeferredComponentDeletes();
    }
}

TEST_F(SchoolingFishTest, EachFishLeavesOnlyItsOwnEntryOutOfTheSchool)
{
    SwimGrid water;
    water.Water(0, 0, 512, 512, 16, 5);
    // Two fish 4 apart with their targets far off: their school is pulled apart by the separation.
    School left = Fish(Vec2f(200.5f, 200.5f));
    School right = Fish(Vec2f(204.5f, 200.5f));
    for (School* f : {&left, &right}) {
        f->ai->mHasTargetDirection = true;
        f->ai->mTargetPos = Vec2f(f->entity->GetPosition().x, 260.5f);
        f->ai->mNextFrameCheckFlockWants = 1 << 30;
        f->ai->mNextFrameCheckAreWeStuck = 1 << 30;
    }
    Frame({right, left}); // updated in the other order than listed
    EXPECT_TRUE(left.controls->mButtonDownLeft);
    EXPECT_FALSE(left.controls->mButtonDownRight);
    EXPECT_TRUE(right.controls->mButtonDownRight);
    EXPECT_FALSE(right.controls->mButtonDownLeft);
}

} // namespace
