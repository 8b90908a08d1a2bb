#include "grid/cells/cell.h"
#include "grid/cells/cell_factory.h"
#include "grid/cells/liquid_rules.h"
#include "grid/update/grid_world_threaded.h"
#include "grid/world/grid_world.h"
#include "grid_test_world.h"
#include "support/log_capture.h"

#include <gtest/gtest.h>
#include <numeric>
#include <string>
#include <vector>

namespace {

// One update area (1, 1) = cells 64..127 inside the loaded chunk (0, 0), closed by a box of rock
// (a static ground material) so that nothing leaves it. Each frame updates the area and replays it.
class CellRulesTest : public LogCapture
{
protected:
    static void SetUpTestSuite()
    {
        sFactory = new CellFactory();
        sFactory->LoadMaterials(RepoMaterialsFile());
    }
    CellRulesTest()
    {
        world.GetChunkMap()->SetChunk(ChunkCoord(0, 0), new GridChunk(512, 512));
        world.GetAreaMap().world = &world;
        area = world.GetAreaMap().GetOrCreateArea(1, 1);
        area->seed = 12345;
    }
    ~CellRulesTest() override
    {
        GridChunk* chunk = world.GetChunkMap()->FindChunk(0, 0);
        for (int i = 0; i < chunk->GetSize(); ++i) {
            delete chunk->GetData()[i];
            chunk->GetData()[i] = nullptr;
        }
    }

    int32_t Id(const std::string& name) { return sFactory->GetType(name); }
    void Put(int32_t x, int32_t y, const std::string& name)
    {
        ASSERT_NE(world.CreateCell(x, y, Id(name), true), nullptr) << name;
    }
    // Rock floor at y = bottom and walls at x = left and x = right, from y = 64 down.
    void Box(int32_t left, int32_t right, int32_t bottom)
    {
        for (int32_t x = left; x <= right; ++x) {
            Put(x, bottom, "rock");
        }
        for (int32_t y = 64; y < bottom; ++y) {
            Put(left, y, "rock");
            Put(right, y, "rock");
        }
    }
    int32_t MaterialAt(int32_t x, int32_t y)
    {
        grid::ICell* cell = world.GetChunkMap()->GetCell(x, y);
        return cell ? cell->GetMaterial() : 0;
    }
    int32_t Count(const std::string& name)
    {
        int32_t count = 0;
        for (int32_t y = 0; y < 192; ++y) {
            for (int32_t x = 0; x < 192; ++x) {
                count += MaterialAt(x, y) == Id(name) ? 1 : 0;
            }
        }
        return count;
    }
    // One frame's pass of the area, without the frame step's putting back of the cells handed over.
    void Pass()
    {
        ++world.mFrameNum;
        area->ComputeSafeRect(area->GetChunkMap(), area->GetRect(), 32);
        area->Update();
        grid::GridWorldThreaded::HandledSet handled;
        area->FlushQueuedPhase1(handled);
        area->FlushQueuedPhase2(handled);
    }
    void MarkAllDirty()
    {
        area->MarkDirty(64, 64, 1);
        area->MarkDirty(127, 127, 1);
    }
    void Run(int32_t frames)
    {
        MarkAllDirty();
        for (int32_t i = 0; i < frames; ++i) {
            Pass();
            world.ProcessReleases(); // the cells handed over come back, as in the frame step
        }
    }
    std::vector<int32_t> Snapshot()
    {
        std::vector<int32_t> cells;
        for (int32_t y = 64; y < 128; ++y) {
            for (int32_t x = 64; x < 128; ++x) {
                cells.push_back(MaterialAt(x, y));
            }
        }
        return cells;
    }

    static CellFactory* sFactory;
    grid::GridWorld world{nullptr, false, 64, 64, nullptr, sFactory};
    grid::GridWorldThreaded* area = nullptr;
};

CellFactory* CellRulesTest::sFactory = nullptr;

TEST_F(CellRulesTest, SandFallsPilesAndSettles)
{
    Box(70, 110, 120);
    for (int32_t y = 70; y < 90; ++y) {
        Put(90, y, "sand");
    }
    Run(400);
    EXPECT_EQ(Count("sand"), 20);
    int32_t highest = 120;
    for (int32_t y = 64; y < 120; ++y) {
        for (int32_t x = 71; x < 110; ++x) {
            if (MaterialAt(x, y) == Id("sand")) {
                highest = std::min(highest, y);
                EXPECT_NE(MaterialAt(x, y + 1), 0) << "sand hangs in the air at " << x << ", " << y;
            }
        }
    }
    EXPECT_GT(highest, 100) << "the column spread into a pile";
    EXPECT_LT(highest, 120);
}

// The shipped grass is static turf: it stays where it grew whatever is under it, over a hole there from
// the start and over one dug under it later, and a bush of it stands as it grew. The ground under it is
// the data's to shape, not the rule's.
TEST_F(CellRulesTest, GrassTurfStaysWhereItGrewOverAHoleAsOnItsGround)
{
    constexpr int32_t kTop = 110;
    Box(64, 127, 127);
    for (int32_t x = 65; x < 127; ++x) {
        Put(x, kTop, "grass");
        for (int32_t y = kTop + 1; y < 127; ++y) {
            if (x < 100 || x > 106) {
                Put(x, y, "soil");
            }
        }
    }
    // A bush: a heap of grass cells on the grass, each on the one below.
    for (int32_t row = 1; row <= 3; ++row) {
        for (int32_t x = 70 + row; x <= 78 - row; ++x) {
            Put(x, kTop - row, "grass");
        }
    }
    const auto turf = [&] {
        std::vector<int32_t> cells;
        for (int32_t y = kTop - 3; y <= kTop; ++y) {
            for (int32_t x = 65; x < 127; ++x) {
                cells.push_back(MaterialAt(x, y));
            }
        }
        return cells;
    };
    const std::vector<int32_t> grown = turf();
    Run(300);
    EXPECT_EQ(turf(), grown) << "with a hole under it from the start";

    // A hole dug later, under the lawn east of the first one.
    for (int32_t x = 112; x <= 118; ++x) {
        for (int32_t y = kTop + 1; y < kTop + 8; ++y) {
            world.RemoveCell(world.GetChunkMap()->GetCell(x, y), x, y);
        }
    }
    Run(300);
    EXPECT_EQ(turf(), grown) << "with a hole dug under it";
}

// The rules have no pressure (no rule moves a liquid upwards), so a U-tube fills its second arm only up
// to the joint; what they do is spread a heap of water into a flat layer.
TEST_F(CellRulesTest, WaterLevelsOutIntoAFlatLayer)
{
    Box(70, 110, 120);
    for (int32_t y = 90; y < 120; ++y) {
        for (int32_t x = 71; x < 79; ++x) {
            Put(x, y, "water");
        }
    }
    Run(1500);
    EXPECT_EQ(Count("water"), 240);
    int32_t lowest_column = 100;
    int32_t highest_column = 0;
    for (int32_t x = 71; x < 110; ++x) {
        int32_t column = 0;
        for (int32_t y = 64; y < 120; ++y) {
            column += MaterialAt(x, y) == Id("water") ? 1 : 0;
        }
        lowest_column = std::min(lowest_column, column);
        highest_column = std::max(highest_column, column);
    }
    // 240 cells over 39 columns: six or seven each once levelled.
    EXPECT_GE(lowest_column, 5);
    EXPECT_LE(highest_column, 8);
}

// A liquid falling fast onto a falling liquid that has not moved yet this frame leaves the grid for the
// world, which puts it back once the pass is over, so the stream below gets to move first; any other
// blocked fall stops it. A powder hands itself over at any speed. Each case stands in a rock shaft over a
// row of three cells (all "lower"), its cell at `top` and air down to y 90.
TEST_F(CellRulesTest, AFallBlockedByAFallingLiquidNotYetMovedIsHandedToTheWorld)
{
    struct Case
    {
        const char* what;
        const char* material;
        int32_t top; // 90 is blocked at once; 89 falls a row first and is blocked in its fall
        uint8_t state;
        float upper_speed;
        float lower_speed;
        int32_t lower_frame; // of its last update; the upper one's is 10
        bool handed;
    };
    const std::vector<Case> cases = {
        {"fast onto falling", "water", 90, grid::kLiquidFalling, 2.0f, 1.0f, 9, true},
        {"onto resting", "water", 90, grid::kLiquidFalling, 2.0f, 0.0f, 9, false},
        {"onto one moved this frame", "water", 90, grid::kLiquidFalling, 2.0f, 1.0f, 10, false},
        {"slow", "water", 90, grid::kLiquidFalling, 0.0f, 1.0f, 9, false},
        {"fast in its fall", "water", 89, grid::kLiquidFalling, 2.0f, 1.0f, 9, true},
        {"fast in its fall onto resting", "water", 89, grid::kLiquidFalling, 2.0f, 0.0f, 9, false},
        {"powder onto falling", "sand", 89, grid::kLiquidResting, 0.0f, 1.0f, 9, true},
        {"powder onto resting", "sand", 89, grid::kLiquidResting, 0.0f, 0.0f, 9, false},
    };
    int32_t x = 70;
    for (const Case& c : cases) {
        x += 6;
        for (int32_t y = c.top; y <= 90; ++y) {
            Put(x - 1, y, "rock");
            Put(x + 1, y, "rock");
        }
        for (int32_t dx = -1; dx <= 1; ++dx) {
            Put(x + dx, 91, c.material);
            Put(x + dx, 92, "rock");
            auto* lower = static_cast<grid::CLiquidCell*>(world.GetChunkMap()->GetCell(x + dx, 91));
            lower->mVelocityY = c.lower_speed;
            lower->mLastUpdateFrame = c.lower_frame;
        }
        Put(x, c.top, c.material);
        auto* upper = static_cast<grid::CLiquidCell*>(world.GetChunkMap()->GetCell(x, c.top));
        upper->mState = c.state;
        upper->mVelocityY = c.upper_speed;
        upper->Update(10, true, &world, world.GetChunkMap(), grid::IntPoint{x, c.top});
        EXPECT_EQ(world.GetChunkMap()->GetCell(x, 90) == nullptr, c.handed) << c.what;
        EXPECT_EQ(world.mRetryRelease.size(), c.handed ? 1u : 0u) << c.what;
        if (!c.handed) {
            EXPECT_EQ(upper->mVelocityY, 0.0f) << c.what;
        }
        world.ProcessReleases();
        EXPECT_EQ(world.GetChunkMap()->GetCell(x, 90), upper) << c.what << ": back in its place";
        EXPECT_TRUE(world.mRetryRelease.empty()) << c.what;
    }
}

// In an area's pass, as in a lone update: water at rest over settled sand, walled in, that still falls fast
// (its last update ended at an area's edge) is handed over when the sand has kept a falling speed and is
// skipped in the ordinary update, so it has not moved this frame.
TEST_F(CellRulesTest, AFastLiquidAtRestInAPassIsHandedOverOntoFallingSandNotYetMoved)
{
    for (int32_t x = 89; x <= 91; ++x) {
        Put(x, 91, "sand");
        Put(x, 92, "rock");
        auto* sand = static_cast<grid::CLiquidCell*>(world.GetChunkMap()->GetCell(x, 91));
        sand->mState = grid::kLiquidResting;
        sand->mSettleCounter = 51;
        sand->mVelocityY = 1.0f;
        sand->mLastUpdateFrame = 0;
    }
    Put(89, 90, "rock");
    Put(91, 90, "rock");
    Put(90, 90, "water");
    auto* water = static_cast<grid::CLiquidCell*>(world.GetChunkMap()->GetCell(90, 90));
    water->mState = grid::kLiquidResting;
    water->mVelocityY = 2.0f;
    MarkAllDirty();
    Pass();
    EXPECT_EQ(world.GetChunkMap()->GetCell(90, 90), nullptr);
    ASSERT_EQ(world.mRetryRelease.size(), 1u);
    world.ProcessReleases();
    EXPECT_EQ(world.GetChunkMap()->GetCell(90, 90), water) << "back in its place";
}

// A cell handed back finds no place beyond static ground: with its box full, it waits for room instead
// of coming back over the roof.
TEST_F(CellRulesTest, AHandedOverCellNeverComesBackBeyondAWallOrARoof)
{
    Box(80, 100, 120);
    for (int32_t x = 81; x < 100; ++x) {
        Put(x, 90, "rock");
        for (int32_t y = 91; y < 120; ++y) {
            Put(x, y, "water");
        }
    }
    grid::ICell* loose = grid::NewCell(&world, 90, 110, sFactory->GetCellData("water"));
    for (int32_t i = 0; i < 20; ++i) {
        world.DisplaceCell(i == 0 ? loose : nullptr, 90, 110, nullptr);
        world.ProcessReleases();
    }
    int32_t outside = 0;
    for (int32_t y = 0; y < 192; ++y) {
        for (int32_t x = 0; x < 192; ++x) {
            const bool inside = x > 80 && x < 100 && y > 90 && y < 120;
            outside += !inside && MaterialAt(x, y) == Id("water") ? 1 : 0;
        }
    }
    EXPECT_EQ(outside, 0);
    EXPECT_EQ(world.mWeShouldJustReleaseThese, std::vector<grid::LooseCell>({{loose, {90, 110}}}));
    world.mWeShouldJustReleaseThese.clear();
    delete loose;
}

TEST_F(CellRulesTest, OilFloatsOnWater)
{
    Box(80, 90, 120);
    for (int32_t y = 110; y < 120; ++y) {
        for (int32_t x = 81; x < 90; ++x) {
            Put(x, y, y < 115 ? "water" : "oil");
        }
    }
    Run(1500);
    EXPECT_EQ(Count("oil"), 45);
    EXPECT_EQ(Count("water"), 45);
    // The rules leave a pocket now and then (a resting cell stops asking for updates), so compare the
    // mean depths of the two liquids.
    double oil_depth = 0.0;
    double water_depth = 0.0;
    for (int32_t y = 64; y < 120; ++y) {
        for (int32_t x = 81; x < 90; ++x) {
            oil_depth += MaterialAt(x, y) == Id("oil") ? y / 45.0 : 0.0;
            water_depth += MaterialAt(x, y) == Id("water") ? y / 45.0 : 0.0;
        }
    }
    EXPECT_LT(oil_depth + 2.0, water_depth);
}

// The fixture's scene in a fresh world: sand and water poured into a box, run with a fixed seed.
std::vector<int32_t> PourAndRun(CellFactory* factory, uint32_t seed)
{
    grid::GridWorld world(nullptr, false, 64, 64, nullptr, factory);
    world.GetChunkMap()->SetChunk(ChunkCoord(0, 0), new GridChunk(512, 512));
    world.GetAreaMap().world = &world;
    grid::GridWorldThreaded* area = world.GetAreaMap().GetOrCreateArea(1, 1);
    area->seed = seed;
    area->mUpdateCounter = 0;
    for (int32_t x = 70; x <= 110; ++x) {
        world.CreateCell(x, 120, factory->GetType("rock"), true);
    }
    for (int32_t y = 64; y < 120; ++y) {
        world.CreateCell(70, y, factory->GetType("rock"), true);
        world.CreateCell(110, y, factory->GetType("rock"), true);
    }
    for (int32_t y = 70; y < 100; ++y) {
        world.CreateCell(80 + y % 7, y, factory->GetType(y % 2 ? "sand" : "water"), true);
    }
    area->MarkDirty(64, 64, 1);
    area->MarkDirty(127, 127, 1);
    for (int32_t frame = 0; frame < 200; ++frame) {
        ++world.mFrameNum;
        area->ComputeSafeRect(area->GetChunkMap(), area->GetRect(), 32);
        area->Update();
    }
    std::vector<int32_t> cells;
    GridChunk* chunk = world.GetChunkMap()->FindChunk(0, 0);
    for (int i = 0; i < chunk->GetSize(); ++i) {
        grid::ICell* cell = chunk->GetData()[i];
        cells.push_back(cell ? cell->GetMaterial() : 0);
        delete cell;
        chunk->GetData()[i] = nullptr;
    }
    return cells;
}

TEST_F(CellRulesTest, SameSeedGivesTheSameWorld)
{
    const std::vector<int32_t> first = PourAndRun(sFactory, 777);
    EXPECT_EQ(PourAndRun(sFactory, 777), first);
    EXPECT_NE(PourAndRun(sFactory, 778), first) << "the seed matters, so the comparison means something";
}

TEST_F(CellRulesTest, TwoPowdersNeverDisplaceEachOtherAndEqualDensitiesNeverSwap)
{
    Put(100, 100, "sand");
    Put(100, 101, "soil");
    Put(101, 100, "water");
    Put(101, 101, "water");
    auto* sand = static_cast<grid::CLiquidCell*>(world.GetChunkMap()->GetCell(100, 100));
    auto* water = static_cast<grid::CLiquidCell*>(world.GetChunkMap()->GetCell(101, 100));
    sand->SetWorld(area);
    water->SetWorld(area);
    int32_t water_takes = 0;
    for (int32_t i = 0; i < 1000; ++i) {
        EXPECT_FALSE(sand->CanDisplace(world.GetChunkMap()->GetCell(100, 101)));
        EXPECT_FALSE(water->CanDisplace(world.GetChunkMap()->GetCell(101, 101)));
        water_takes += sand->CanDisplace(world.GetChunkMap()->GetCell(101, 101)) ? 1 : 0;
    }
    // Sand is denser than water: it sinks on the rolls of 75 and more (26 of 101).
    EXPECT_NEAR(water_takes, 257, 60);
    EXPECT_TRUE(sand->CanDisplace(nullptr));
}

TEST_F(CellRulesTest, GasRisesAndGathersUnderTheLid)
{
    Box(70, 110, 120);
    for (int32_t x = 70; x <= 110; ++x) {
        Put(x, 80, "rock");
    }
    // Spaced apart: a gas cell boxed in by its own material rests where it is.
    for (int32_t x = 80; x < 100; x += 2) {
        Put(x, 117, "smoke");
        Put(x + 1, 119, "smoke");
    }
    Run(600);
    EXPECT_EQ(Count("smoke"), 20) << "no gas cell ages out or reacts away here";
    int32_t depth = 0;
    for (int32_t y = 81; y < 120; ++y) {
        for (int32_t x = 71; x < 110; ++x) {
            const int32_t material = MaterialAt(x, y);
            depth = std::max(depth, material == Id("smoke") ? y : 0);
        }
    }
    EXPECT_LE(depth, 84) << "every gas cell sits in the top rows under the lid";
}

TEST_F(CellRulesTest, GasBlockedOnItsSideTurnsAround)
{
    Put(100, 100, "smoke");
    Put(100, 99, "rock");
    Put(101, 100, "rock");
    Put(100, 101, "rock");
    auto* gas = static_cast<grid::CGasCell*>(world.GetChunkMap()->GetCell(100, 100));
    gas->mDirection = 1;
    area->ComputeSafeRect(area->GetChunkMap(), area->GetRect(), 32);
    area->Update(); // sets the working rectangle
    grid::IntPoint at{100, 100};
    for (int32_t i = 0; i < 200 && world.GetChunkMap()->GetCell(99, 100) != gas; ++i) {
        gas->Move(at, area, area->GetChunkMap(), false);
    }
    EXPECT_EQ(at.x, 99) << "the place the rules carry follows the cell";
    EXPECT_EQ(world.GetChunkMap()->GetCell(99, 100), gas);
    EXPECT_EQ(gas->mDirection, -1);
}

// Rain lives only a while. A cell of it shut in a pocket of rock comes to rest at once and stirs
// nothing about it, yet it still ends within its lifetime (360 frames, give or take 108).
TEST_F(CellRulesTest, RainShutInAPocketStillEndsWithinItsLifetime)
{
    for (int32_t y = 99; y <= 101; ++y) {
        for (int32_t x = 89; x <= 91; ++x) {
            if (x != 90 || y != 100) {
                Put(x, y, "rock");
            }
        }
    }
    Put(90, 100, "rain_water");
    Run(200);
    EXPECT_EQ(MaterialAt(90, 100), Id("rain_water")) << "still there well before its end";
    Run(300);
    EXPECT_EQ(Count("rain_water"), 0);
}

TEST_F(CellRulesTest, FireWithNothingToBurnDiesOut)
{
    Box(70, 110, 120);
    for (int32_t x = 80; x < 100; ++x) {
        Put(x, 119, "fire");
    }
    Run(5);
    EXPECT_GT(Count("fire"), 0);
    Run(300);
    EXPECT_EQ(Count("fire"), 0);
}

TEST_F(CellRulesTest, FireRisesOnAboutAThirdOfItsUpdates)
{
    Put(100, 100, "fire");
    auto* fire = static_cast<grid::CFireCell*>(world.GetChunkMap()->GetCell(100, 100));
    area->ComputeSafeRect(area->GetChunkMap(), area->GetRect(), 32);
    area->Update();
    int32_t rose = 0;
    for (int32_t i = 0; i < 2000; ++i) {
        fire->Update(0, false, area, area->GetChunkMap(), 100, 100);
        rose += world.GetChunkMap()->GetCell(100, 99) == fire ? 1 : 0;
        area->mConversions.clear(); // the death roll is queued; keep the same flame
        for (const auto& [x, y] : {std::pair{100, 99}, std::pair{99, 100}, std::pair{101, 100}}) {
            if (world.GetChunkMap()->GetCell(x, y) == fire) {
                world.GetChunkMap()->SetCell(x, y, nullptr);
            }
        }
        world.GetChunkMap()->SetCell(100, 100, fire);
    }
    EXPECT_NEAR(rose, 2000 * 35 / 101, 80);
}

// [SECTION] Stains, slime and movement sounds

// Water stains the powder it touches, the static ground (a powder that never moves) as much as loose sand.
TEST_F(CellRulesTest, WaterStainsLoosePowderAndStaticGround)
{
    Box(70, 110, 120);
    for (int32_t x = 71; x < 110; ++x) {
        Put(x, 119, x < 90 ? "sand" : "rock");
    }
    for (int32_t y = 112; y < 119; ++y) {
        for (int32_t x = 71; x < 110; ++x) {
            Put(x, y, "water");
        }
    }
    Run(200);
    int32_t stained_sand = 0;
    int32_t stained_rock = 0;
    for (int32_t x = 71; x < 110; ++x) {
        grid::ICell* cell = world.GetChunkMap()->GetCell(x, 119);
        const bool stained = cell->GetColor() != cell->GetOriginalColor();
        stained_sand += cell->GetMaterial() == Id("sand") && stained ? 1 : 0;
        stained_rock += cell->GetMaterial() == Id("rock") && stained ? 1 : 0;
    }
    EXPECT_GT(stained_sand, 0);
    EXPECT_GT(stained_rock, 0);
}

// Slime falls and piles up like a thick liquid: nothing of it hangs in the air once it rests.
TEST_F(CellRulesTest, SlimeFallsAndSettlesOnTheFloor)
{
    Box(70, 110, 120);
    for (int32_t y = 80; y < 100; ++y) {
        Put(90, y, "slime");
    }
    Run(600);
    EXPECT_EQ(Count("slime"), 20);
    for (int32_t y = 64; y < 120; ++y) {
        for (int32_t x = 71; x < 110; ++x) {
            if (MaterialAt(x, y) == Id("slime")) {
                EXPECT_NE(MaterialAt(x, y + 1), 0) << "slime hangs in the air at " << x << ", " << y;
            }
        }
    }
}

// Falling powder adds to the "GRAIN" sums and falling liquid to the "LIQUID" sums, weighted by speed.
TEST_F(CellRulesTest, FallingCellsFeedTheMovementSounds)
{
    struct Case
    {
        const char* material;
        grid::MaterialSoundCategory category;
        grid::MaterialSoundCategory other;
    };
    for (const Case& c :
         {Case{"sand", grid::MaterialSoundCategory::Grain, grid::MaterialSoundCategory::Liquid},
          Case{"water", grid::MaterialSoundCategory::Liquid, grid::MaterialSoundCategory::Grain}}) {
        SCOPED_TRACE(c.material);
        Put(100, 70, c.material);
        Run(6);
        const grid::MaterialSoundSum& sum = area->mSoundSums.Get(c.category);
        ASSERT_GT(sum.weight, 0.0f);
        EXPECT_NEAR(sum.x / sum.weight, 100.0f, 1.0f);
        EXPECT_GT(sum.y / sum.weight, 70.0f);
        EXPECT_FLOAT_EQ(area->mSoundSums.Get(c.other).weight, 0.0f);
        for (int32_t y = 70; y < 128; ++y) {
            if (MaterialAt(100, y) == Id(c.material)) {
                world.CreateCell(100, y, 0, true); // out of the way of the next case
            }
        }
    }
}

// [SECTION] Sticky powder and burning ground, in materials made for them

// A sticky powder ("burr"), the static ground of powder ("crust") and of rock that may hold it, a loose
// powder and a liquid, and burning static ground that turns into flames at once ("torch"), now and then
// ("log") or never ("ember"). None makes flames or smoke, so a burning cell's neighbours stay as laid.
const char* const kRuleMaterials = R"(<Materials>
  <CellData name="fire" cell_type="fire" wang_color="ffff6a00" />
  <CellData name="smoke" cell_type="gas" wang_color="ff3c3c46" />
  <CellData name="rock" cell_type="liquid" liquid_static="1" wang_color="ff5a5048" />
  <CellData name="crust" cell_type="liquid" liquid_static="1" liquid_sand="1" wang_color="ff6a6058" />
  <CellData name="burr" cell_type="liquid" liquid_sand="1" liquid_sticks_to_ceiling="100"
    wang_color="ff7a7068" />
  <CellData name="sand" cell_type="liquid" liquid_sand="1" wang_color="ffc0a080" />
  <CellData name="water" cell_type="liquid" wang_color="ff2040c0" />
  <CellData name="torch" cell_type="liquid" liquid_static="1" burnable="1" fire_hp="0"
    on_fire_flame_material="fire" generates_flames="0" wang_color="ff1e2d3c" />
  <CellData name="log" cell_type="liquid" liquid_static="1" burnable="1" fire_hp="100"
    on_fire_flame_material="fire" generates_flames="0" wang_color="ff2e3d4c" />
  <CellData name="ember" cell_type="liquid" liquid_static="1" burnable="1" fire_hp="-1"
    on_fire_flame_material="fire" generates_flames="0" wang_color="ff3e4d5c" />
</Materials>)";

class OwnMaterialsCellRulesTest : public LogCapture
{
protected:
    static void SetUpTestSuite()
    {
        sFactory = new CellFactory();
        ReadMaterialsText(*sFactory, kRuleMaterials);
    }
    grid::CLiquidCell* Put(int32_t x, int32_t y, const std::string& name)
    {
        return static_cast<grid::CLiquidCell*>(scene.Put(x, y, name));
    }
    void Clear(int32_t x, int32_t y)
    {
        for (int32_t dy = -1; dy <= 1; ++dy) {
            for (int32_t dx = -1; dx <= 1; ++dx) {
                scene.world.CreateCell(x + dx, y + dy, 0, true);
            }
        }
    }
    void Update(grid::CLiquidCell* cell, int32_t x, int32_t y, bool full)
    {
        cell->Update(++frame, full, &scene.world, scene.world.GetChunkMap(), grid::IntPoint{x, y});
    }

    static CellFactory* sFactory;
    DirectGridScene scene{sFactory};
    int32_t frame = 10;
};

CellFactory* OwnMaterialsCellRulesTest::sFactory = nullptr;

// A sticky powder sticks where its place's hashed side holds static powder ground (or a settled sticky
// cell): on its right, its left or above it, each only on that side. Rock (no powder) and settled loose
// sand hold nothing, and a powder that is not sticky never sticks.
TEST_F(OwnMaterialsCellRulesTest, AStickyPowderSticksToPowderGroundOnItsHashedSide)
{
    struct Case
    {
        const char* what;
        const char* powder;
        int32_t side;   // the place's StickSide, as it names the holder: right, left or above
        int32_t dx, dy; // where the holder lies
        const char* holder;
        bool sticks;
    };
    constexpr int32_t kAbove = grid::kLiquidStuckAbove;
    constexpr int32_t kRight = grid::kLiquidStuckRight;
    constexpr int32_t kLeft = grid::kLiquidStuckLeft;
    const std::vector<Case> cases = {
        {"right, held right", "burr", kRight, 1, 0, "crust", true},
        {"right, held left", "burr", kRight, -1, 0, "crust", false},
        {"right, held above", "burr", kRight, 0, -1, "crust", false},
        {"left, held left", "burr", kLeft, -1, 0, "crust", true},
        {"left, held right", "burr", kLeft, 1, 0, "crust", false},
        {"above, held above", "burr", kAbove, 0, -1, "crust", true},
        {"above, held right", "burr", kAbove, 1, 0, "crust", false},
        {"above, by a settled sticky cell", "burr", kAbove, 0, -1, "burr", true},
        {"above, by rock", "burr", kAbove, 0, -1, "rock", false},
        {"above, by settled sand", "burr", kAbove, 0, -1, "sand", false},
        {"not sticky", "sand", kAbove, 0, -1, "crust", false},
    };
    // The first place of the row with the side: even rows hang left or above, odd rows right or above.
    const auto place_with = [](int32_t side) {
        const int32_t y = side == kRight ? 101 : 100;
        for (int32_t x = 70;; ++x) {
            const int32_t s = grid::StickSide(x, y);
            const int32_t names = s == kRight || s == kLeft ? s : kAbove;
            if (names == side) {
                return grid::IntPoint{x, y};
            }
        }
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const grid::IntPoint at = place_with(c.side);
        grid::CLiquidCell* holder = Put(at.x + c.dx, at.y + c.dy, c.holder);
        holder->mSettleCounter = 20; // a loose one lies settled
        grid::CLiquidCell* cell = Put(at.x, at.y, c.powder);
        Update(cell, at.x, at.y, false);
        EXPECT_EQ(cell->mStatic, c.sticks);
        if (c.sticks) {
            EXPECT_EQ(cell->mState, c.side);
            EXPECT_EQ(scene.At(at.x, at.y), cell) << "a stuck cell stays where it stuck";
        }
        Clear(at.x, at.y);
        Clear(at.x, at.y + 1);
    }
}

// A stuck cell is held by its holder (right, above or left by its state) while that is support: static
// ground, or a stuck cell itself. It lets go in full updates only, once its holder is gone or no support,
// and, held, when air lies under it (on liquid_sticks_to_ceiling in 100 of its rolls).
TEST_F(OwnMaterialsCellRulesTest, AStuckCellLetsGoWhenItsHolderFailsOrAirLiesUnderIt)
{
    struct Case
    {
        const char* what;
        uint8_t state;
        int32_t dx, dy;     // where the holder lies
        const char* holder; // null for none
        const char* below;  // null for air
        bool full;
        bool lets_go;
    };
    const std::vector<Case> cases = {
        {"held above, on rock", grid::kLiquidStuckAbove, 0, -1, "crust", "rock", true, false},
        {"held by rock above, on rock", grid::kLiquidStuckAbove, 0, -1, "rock", "rock", true, false},
        {"held right, on rock", grid::kLiquidStuckRight, 1, 0, "crust", "rock", true, false},
        {"held left, on rock", grid::kLiquidStuckLeft, -1, 0, "crust", "rock", true, false},
        {"held by a stuck cell", grid::kLiquidStuckAbove, 0, -1, "burr", "rock", true, false},
        {"held above, over air", grid::kLiquidStuckAbove, 0, -1, "crust", nullptr, true, true},
        {"holder gone", grid::kLiquidStuckAbove, 0, -1, nullptr, "rock", true, true},
        {"holder a liquid", grid::kLiquidStuckAbove, 0, -1, "water", "rock", true, true},
        {"held right, ground on its left", grid::kLiquidStuckRight, -1, 0, "crust", "rock", true, true},
        {"held left, ground above", grid::kLiquidStuckLeft, 0, -1, "crust", "rock", true, true},
        {"holder gone, ordinary updates", grid::kLiquidStuckAbove, 0, -1, nullptr, nullptr, false, false},
    };
    constexpr int32_t kX = 100;
    constexpr int32_t kY = 100;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        if (c.holder) {
            grid::CLiquidCell* holder = Put(kX + c.dx, kY + c.dy, c.holder);
            if (holder->IsSand() && !holder->mStatic) {
                holder->mStatic = true; // a stuck one
                holder->mState = grid::kLiquidStuckAbove;
                Put(kX + c.dx, kY + c.dy - 1, "crust");
            }
        }
        if (c.below) {
            Put(kX, kY + 1, c.below);
        }
        grid::CLiquidCell* cell = Put(kX, kY, "burr");
        cell->mStatic = true;
        cell->mState = c.state;
        // A fifth of full updates look at the holder: in 200 one does but once in 10^19.
        for (int32_t i = 0; i < 200 && cell->mStatic; ++i) {
            Update(cell, kX, kY, c.full);
        }
        EXPECT_EQ(!cell->mStatic, c.lets_go);
        EXPECT_EQ(scene.At(kX, kY), cell) << "letting go is no move yet";
        Clear(kX, kY);
        Clear(kX, kY - 2);
    }
}

// Burning static ground turns into its flame material: with fire_hp 0 on its first burning update, with
// none (-1) never, and otherwise on one update in fire_hp + 1, and on nearly a third of them where the
// neighbour it looks at is air (30 of fire_hp + 1 rolls).
TEST_F(OwnMaterialsCellRulesTest, BurningStaticGroundTurnsIntoItsFlame)
{
    struct Case
    {
        const char* material;
        bool walled; // rock all around, else air
        int32_t min_flames;
        int32_t max_flames; // of 1000 first burning updates
    };
    // 100 of 101 + 1 of 101 x 30 of 101 x 1000 = 304, and 1000 / 101 = 10.
    for (const Case& c :
         {Case{"torch", true, 1000, 1000}, Case{"torch", false, 1000, 1000}, Case{"ember", false, 0, 0},
          Case{"log", false, 250, 360}, Case{"log", true, 2, 25}}) {
        SCOPED_TRACE(std::string(c.material) + (c.walled ? " walled" : " in the open"));
        constexpr int32_t kX = 100;
        constexpr int32_t kY = 100;
        for (int32_t dy = -1; dy <= 1; ++dy) {
            for (int32_t dx = -1; dx <= 1; ++dx) {
                scene.world.CreateCell(kX + dx, kY + dy, c.walled ? scene.Id("rock") : 0, true);
            }
        }
        int32_t flames = 0;
        for (int32_t i = 0; i < 1000; ++i) {
            grid::CLiquidCell* cell = Put(kX, kY, c.material);
            cell->SetOnFire(&scene.world, kX, kY, 50);
            ASSERT_EQ(scene.MaterialAt(kX, kY), scene.Id(c.material)) << "set on fire, not yet burnt";
            Update(cell, kX, kY, false);
            flames += scene.MaterialAt(kX, kY) == scene.Id("fire") ? 1 : 0;
        }
        EXPECT_GE(flames, c.min_flames);
        EXPECT_LE(flames, c.max_flames);
        Clear(kX, kY);
    }
}

TEST(StickSide, NamesTheSidesByRowParity)
{
    for (int32_t x = 0; x < 50; ++x) {
        const int32_t even = grid::StickSide(x, 10);
        const int32_t odd = grid::StickSide(x, 11);
        EXPECT_TRUE(even >= 7 && even <= 9) << even;
        EXPECT_TRUE(odd >= 3 && odd <= 5) << odd;
    }
}

} // namespace
