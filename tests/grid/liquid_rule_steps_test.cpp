#include "grid/cells/cell.h"
#include "grid/cells/cell_factory.h"
#include "grid/cells/liquid_rules.h"
#include "grid/core/grid_random.h"
#include "grid/core/hash_noise.h"
#include "grid/world/grid_world.h"
#include "grid_test_world.h"
#include "support/log_capture.h"

#include <algorithm>
#include <cstdlib>
#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace {

// Powders and slimes that hold or slide by their viscosity, powders of light and heavy gravity, liquids
// that stain (darken, mix or stain their own kind), a powder and a liquid that take stains or not, and
// moving liquids that burn into flames at once, now and then or never. Stains are seen against "chalk".
const char* const kStepMaterials = R"(<Materials>
  <CellData name="fire" cell_type="fire" wang_color="ffff6a00" />
  <CellData name="smoke" cell_type="gas" wang_color="ff3c3c46" />
  <CellData name="rock" cell_type="liquid" liquid_static="1" wang_color="ff5a5048" />
  <CellData name="grit" cell_type="liquid" liquid_sand="1" wang_color="ffc0a080" />
  <CellData name="grit99" cell_type="liquid" liquid_sand="1" liquid_viscosity="99" wang_color="ffc0a081" />
  <CellData name="grit100" cell_type="liquid" liquid_sand="1" liquid_viscosity="100" wang_color="ffc0a082" />
  <CellData name="dust" cell_type="liquid" liquid_sand="1" liquid_gravity="0" wang_color="ffc0a083" />
  <CellData name="lead" cell_type="liquid" liquid_sand="1" liquid_gravity="1" wang_color="ffc0a084" />
  <CellData name="ooze0" cell_type="liquid" liquid_slime="1" liquid_viscosity="0" wang_color="ff40c040" />
  <CellData name="ooze99" cell_type="liquid" liquid_slime="1" liquid_viscosity="99" wang_color="ff40c041" />
  <CellData name="ooze100" cell_type="liquid" liquid_slime="1" liquid_viscosity="100" wang_color="ff40c042" />
  <CellData name="chalk" cell_type="liquid" liquid_sand="1" density="5" wang_color="ffe0d0b0" />
  <CellData name="glaze" cell_type="liquid" liquid_sand="1" density="5" stainable="0" wang_color="ffd0c0a0" />
  <CellData name="brine" cell_type="liquid" wang_color="ff2040c0" />
  <CellData name="soot" cell_type="liquid" liquid_stains="1" wang_color="ff302010" />
  <CellData name="ink" cell_type="liquid" liquid_stains="2" wang_color="ff100820" />
  <CellData name="gore" cell_type="liquid" liquid_stains="4" liquid_stains_custom_color="ff00c000"
    wang_color="ff800000" />
  <CellData name="paint" cell_type="liquid" liquid_stains="2" liquid_stains_self="1"
    liquid_stains_custom_color="ff0000c0" wang_color="ffc0c000" />
  <CellData name="naphtha" cell_type="liquid" burnable="1" fire_hp="0" on_fire_flame_material="fire"
    generates_flames="0" wang_color="ff403020" />
  <CellData name="tar" cell_type="liquid" burnable="1" fire_hp="100" on_fire_flame_material="fire"
    generates_flames="0" wang_color="ff281810" />
  <CellData name="wax" cell_type="liquid" burnable="1" fire_hp="-1" on_fire_flame_material="fire"
    generates_flames="0" wang_color="ffe8e0c0" />
</Materials>)";

class LiquidRuleStepsTest : public LogCapture
{
protected:
    // The place of the cell each case updates.
    static constexpr int32_t kX = 100;
    static constexpr int32_t kY = 100;

    static void SetUpTestSuite()
    {
        sFactory = new CellFactory();
        ReadMaterialsText(*sFactory, kStepMaterials);
    }
    grid::CLiquidCell* Put(int32_t x, int32_t y, const std::string& name)
    {
        return static_cast<grid::CLiquidCell*>(scene.Put(x, y, name));
    }
    // Rock on the three places above (kX, kY) and the three below: a liquid there, walled in, stays put.
    void Pocket()
    {
        for (const int32_t dx : {-1, 0, 1}) {
            Put(kX + dx, kY - 1, "rock");
            Put(kX + dx, kY + 1, "rock");
        }
    }
    // A cell at rest: a liquid blocked by one still falling would hand itself over instead of staying.
    grid::CLiquidCell* PutStill(int32_t x, int32_t y, const std::string& name)
    {
        grid::CLiquidCell* cell = Put(x, y, name);
        cell->mVelocityY = 0.0f;
        return cell;
    }
    // Empties the 5 x 5 cells about (kX, kY).
    void Clear()
    {
        for (int32_t dy = -2; dy <= 2; ++dy) {
            for (int32_t dx = -2; dx <= 2; ++dx) {
                scene.world.CreateCell(kX + dx, kY + dy, 0, true);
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

CellFactory* LiquidRuleStepsTest::sFactory = nullptr;

int32_t StainChannel(uint32_t color, int32_t i)
{
    return static_cast<int32_t>((color >> (8 * i)) & 0xFFu);
}

// A powder blocked below with air at both lower corners slides on viscosity out of 101 updates, always
// to the left first, and never at 100; a slime there holds on viscosity out of 101 and slides otherwise,
// so that one of 100 never holds.
TEST_F(LiquidRuleStepsTest, ViscosityDecidesThePowderSlideAndTheSlimeHold)
{
    struct Case
    {
        const char* material;
        int32_t min_slides;
        int32_t max_slides; // of 2020 updates
    };
    // 2020 x 99 / 101 = 1980 and 2020 x 2 / 101 = 40.
    for (const Case& c : {Case{"grit99", 1950, 2005}, Case{"grit100", 0, 0}, Case{"ooze99", 20, 62},
                          Case{"ooze100", 2020, 2020}}) {
        SCOPED_TRACE(c.material);
        int32_t slides = 0;
        for (int32_t i = 0; i < 2020; ++i) {
            Put(kX, kY + 1, "rock");
            grid::CLiquidCell* cell = Put(kX, kY, c.material);
            cell->mState = grid::kLiquidResting;
            Update(cell, kX, kY, false);
            ASSERT_NE(scene.At(kX + 1, kY + 1), cell) << "the left corner is tried first";
            slides += scene.At(kX - 1, kY + 1) == cell ? 1 : 0;
            Clear();
        }
        EXPECT_GE(slides, c.min_slides);
        EXPECT_LE(slides, c.max_slides);
    }
}

// A slime between two cells over a hole's corners creeps down the side that bit 16 of its first draw
// picks (clear: right first), taking that side's speed; with one neighbour only that side qualifies.
TEST_F(LiquidRuleStepsTest, SlimeCreepsDownTheSideItsDrawPicks)
{
    struct Case
    {
        const char* what;
        bool left, right; // a cell beside it
        int32_t left_first_d, right_first_d;
    };
    const std::vector<Case> cases = {
        {"both beside", true, true, -1, 1},
        {"left beside", true, false, -1, -1},
        {"right beside", false, true, 1, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        for (uint32_t seed = 0; seed < 64; ++seed) {
            Put(kX, kY + 1, "rock");
            if (c.left) {
                Put(kX - 1, kY, "rock");
            }
            if (c.right) {
                Put(kX + 1, kY, "rock");
            }
            grid::CLiquidCell* cell = Put(kX, kY, "ooze99");
            uint32_t draws = seed * 7919u;
            scene.world.seed = draws;
            grid::RandomStepSeed(draws);
            const int32_t d = ((draws >> 16) & 1u) ? c.left_first_d : c.right_first_d;
            Update(cell, kX, kY, false);
            EXPECT_EQ(scene.At(kX + d, kY + 1), cell) << "seed " << seed;
            EXPECT_EQ(cell->mVelocityX, static_cast<float>(d)) << "seed " << seed;
            Clear();
        }
    }
}

// A slime on flat ground with a wall on one side builds up speed away from it, 0.9 an update, and steps
// once the speed reaches 1, paying 1 of it; it moves sideways (state 2) whether it stepped or not.
TEST_F(LiquidRuleStepsTest, SlimeCreepsAwayFromAWallAStepAtATime)
{
    for (const int32_t away : {1, -1}) {
        SCOPED_TRACE(away);
        for (int32_t dx = -3; dx <= 3; ++dx) {
            Put(kX + dx, kY + 1, "rock");
        }
        Put(kX - away, kY, "rock");
        grid::CLiquidCell* cell = Put(kX, kY, "ooze0");
        Update(cell, kX, kY, false);
        EXPECT_EQ(scene.At(kX, kY), cell) << "0.9 is not yet a step";
        EXPECT_FLOAT_EQ(cell->mVelocityX, 0.9f * away);
        EXPECT_EQ(cell->mState, grid::kLiquidSideways);
        Update(cell, kX, kY, false);
        EXPECT_EQ(scene.At(kX + away, kY), cell);
        EXPECT_NEAR(cell->mVelocityX, 0.8f * away, 1e-5f);
        EXPECT_EQ(cell->mState, grid::kLiquidSideways);
        Clear();
    }
}

// A staining liquid in a pocket of chalk (left, right, below) stains one of them on 33 of 128 updates:
// when bits 16..22 of its first draw are 95 or more, the one its next draw names by r mod 3.
TEST_F(LiquidRuleStepsTest, TheStainsRollAndTargetFollowTheDraws)
{
    Pocket();
    const std::vector<grid::IntPoint> targets = {{kX - 1, kY}, {kX + 1, kY}, {kX, kY + 1}};
    std::vector<grid::CLiquidCell*> chalk;
    for (const grid::IntPoint& at : targets) {
        chalk.push_back(PutStill(at.x, at.y, "chalk"));
    }
    grid::CLiquidCell* ink = PutStill(kX, kY, "ink");
    int32_t stains = 0;
    for (uint32_t seed = 0; seed < 3000; ++seed) {
        for (grid::CLiquidCell* c : chalk) {
            c->SetColor(c->GetOriginalColor());
        }
        uint32_t draws = seed * 2654435761u;
        scene.world.seed = draws;
        grid::RandomStepSeed(draws);
        const bool rolls = ((draws >> 16) & 0x7Fu) >= 95;
        const int32_t pick = grid::RandomStepSeed(draws) % 3;
        Update(ink, kX, kY, false);
        ASSERT_EQ(scene.At(kX, kY), ink);
        for (int32_t i = 0; i < 3; ++i) {
            const bool stained = chalk[i]->GetColor() != chalk[i]->GetOriginalColor();
            EXPECT_EQ(stained, rolls && pick == i) << "seed " << seed << ", target " << i;
        }
        stains += rolls ? 1 : 0;
    }
    EXPECT_NEAR(stains, 3000 * 33 / 128, 80) << "the draws themselves are spread";
}

// Stained over and over, a target takes the colour each stain bit leads to: bit 1 darkens it to 70 % of
// its own colour, bit 4 to halfway between it and the stain's colour, bit 2 to the stain's colour. Only
// powders and static cells take stains, and a liquid of the stain's own material when it stains itself;
// a material that is not stainable takes none.
TEST_F(LiquidRuleStepsTest, EachStainBitLeadsItsTargetToItsColour)
{
    enum Expect { kNone, kDarker, kHalfway, kStainColour };
    struct Case
    {
        const char* dye;
        const char* target;
        Expect expect;
    };
    const std::vector<Case> cases = {
        {"soot", "chalk", kDarker},       {"gore", "chalk", kHalfway}, {"ink", "chalk", kStainColour},
        {"paint", "paint", kStainColour}, {"ink", "ink", kNone},       {"paint", "brine", kNone},
        {"soot", "glaze", kNone},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.dye) + " on " + c.target);
        Pocket();
        std::vector<grid::CLiquidCell*> targets = {
            PutStill(kX - 1, kY, c.target), PutStill(kX + 1, kY, c.target), PutStill(kX, kY + 1, c.target)};
        grid::CLiquidCell* dye = PutStill(kX, kY, c.dye);
        for (int32_t i = 0; i < 1500; ++i) {
            Update(dye, kX, kY, false);
        }
        ASSERT_EQ(scene.At(kX, kY), dye);
        const uint32_t stain = dye->GetStainColor();
        for (grid::CLiquidCell* t : targets) {
            const uint32_t original = t->GetOriginalColor();
            const uint32_t now = t->GetColor();
            if (c.expect == kNone) {
                EXPECT_EQ(now, original);
                continue;
            }
            EXPECT_EQ(now >> 24, original >> 24) << "alpha kept";
            for (int32_t ch = 0; ch < 3; ++ch) {
                const int32_t o = StainChannel(original, ch);
                const int32_t s = StainChannel(stain, ch);
                const int32_t want =
                    c.expect == kDarker ? o * 7 / 10 : (c.expect == kHalfway ? (o + s) / 2 : s);
                // The mixes truncate, so a channel rising to its colour stops short by up to 9.
                EXPECT_NEAR(StainChannel(now, ch), want, 9) << "channel " << ch;
            }
        }
        Clear();
    }
}

// A liquid that cannot move marks its place dirty on its first 5 resting updates, keeping its area
// awake that long, and then stays quiet; one that moved starts the count again.
TEST_F(LiquidRuleStepsTest, ARestingLiquidMarksItsPlaceFiveTimesThenStaysQuiet)
{
    TestGridWorld marks(sFactory);
    const int32_t rock = sFactory->GetType("rock");
    for (int32_t y = 9; y <= 12; ++y) {
        for (int32_t x = 9; x <= 11; ++x) {
            if (x != 10 || y == 9 || y == 12) {
                marks.CreateCell(x, y, rock, true);
            }
        }
    }
    auto* cell = static_cast<grid::CLiquidCell*>(marks.CreateCell(10, 10, sFactory->GetType("brine"), true));
    const auto update = [&](int32_t y) {
        marks.dirty.clear();
        cell->Update(++frame, false, &marks, marks.GetChunkMap(), grid::IntPoint{10, y});
        return std::count_if(marks.dirty.begin(), marks.dirty.end(),
                             [](const TestGridWorld::Mark& m) { return m.wake == 1; });
    };
    update(10); // falls into the pocket's lower place
    ASSERT_EQ(marks.GetChunkMap()->GetCell(10, 11), cell);
    EXPECT_EQ(cell->mSettleCounter, 0);
    for (int32_t i = 1; i <= 8; ++i) {
        const auto marked = update(11);
        EXPECT_EQ(cell->mState, grid::kLiquidResting);
        if (i <= 5) {
            ASSERT_EQ(marked, 1) << "resting update " << i;
            EXPECT_EQ(marks.dirty.back().x, 10);
            EXPECT_EQ(marks.dirty.back().y, 11);
        } else {
            EXPECT_EQ(marked, 0) << "resting update " << i;
        }
    }
}

// A settled powder (resting, its counter at 50 or more) is left alone by ordinary updates and updated,
// here falling into the air under it, by full ones.
TEST_F(LiquidRuleStepsTest, ASettledPowderMovesOnlyInFullUpdates)
{
    struct Case
    {
        uint8_t state;
        uint8_t counter;
        bool full;
        bool updated;
    };
    for (const Case& c :
         {Case{grid::kLiquidResting, 49, false, true}, Case{grid::kLiquidResting, 50, false, false},
          Case{grid::kLiquidResting, 51, false, false}, Case{grid::kLiquidResting, 50, true, true},
          Case{grid::kLiquidResting, 51, true, true}, Case{grid::kLiquidSideways, 51, false, true}}) {
        SCOPED_TRACE(std::to_string(c.state) + ", counter " + std::to_string(c.counter) +
                     (c.full ? ", full" : ", ordinary"));
        grid::CLiquidCell* cell = Put(kX, kY, "grit");
        cell->mState = c.state;
        cell->mSettleCounter = c.counter;
        Update(cell, kX, kY, c.full);
        EXPECT_EQ(cell->mLastUpdateFrame == frame, c.updated);
        EXPECT_EQ(scene.At(kX, kY + 1) == cell, c.updated);
        Clear();
    }
}

// Waking a liquid caps its settle counter at 45, so a settled one updates again in ordinary updates;
// one below the cap keeps its count. Both the world's wake of a place and the cell's own wake do so.
TEST_F(LiquidRuleStepsTest, WakingASettledLiquidCapsItsCounterAt45)
{
    TestGridWorld marks(sFactory);
    for (const int32_t counter : {51, 46, 45, 44, 0}) {
        SCOPED_TRACE(counter);
        const int32_t want = std::min(counter, 45);
        grid::CLiquidCell* cell = Put(kX, kY, "grit");
        cell->mSettleCounter = static_cast<uint8_t>(counter);
        grid::WakeCellAt(&scene.world, scene.world.GetChunkMap(), kX, kY);
        EXPECT_EQ(cell->mSettleCounter, want) << "woken by place";

        auto* own =
            static_cast<grid::CLiquidCell*>(marks.CreateCell(10, 10, sFactory->GetType("grit"), true));
        own->mSettleCounter = static_cast<uint8_t>(counter);
        marks.dirty.clear();
        grid::WakeCellAt(&marks, marks.GetChunkMap(), 10, 10);
        EXPECT_EQ(own->mSettleCounter, want) << "woken by place in a recording world";
        ASSERT_EQ(marks.dirty.size(), 1u);
        EXPECT_EQ(marks.dirty[0].x, 10);
        EXPECT_EQ(marks.dirty[0].y, 10);
        EXPECT_EQ(marks.dirty[0].wake, 1);
        own->mSettleCounter = static_cast<uint8_t>(counter);
        own->WakeUp();
        EXPECT_EQ(own->mSettleCounter, want) << "woken itself";
    }
    marks.dirty.clear();
    grid::WakeCellAt(&marks, marks.GetChunkMap(), 20, 20);
    EXPECT_TRUE(marks.dirty.empty()) << "an empty place is not marked";
}

// A falling powder hangs (stays, marking its place) when (1 - gravity) x 0.5 beats its first draw as a
// float in 0..1, and falls otherwise; one that is not falling never hangs.
TEST_F(LiquidRuleStepsTest, AFallingPowderHangsByItsGravity)
{
    struct Case
    {
        const char* material;
        float hang_below; // (1 - gravity) x 0.5
        uint8_t state;
    };
    for (const Case& c :
         {Case{"grit", 0.25f, grid::kLiquidFalling}, Case{"dust", 0.5f, grid::kLiquidFalling},
          Case{"lead", 0.0f, grid::kLiquidFalling}, Case{"dust", 0.0f, grid::kLiquidSideways}}) {
        SCOPED_TRACE(std::string(c.material) + " in state " + std::to_string(c.state));
        int32_t hung = 0;
        for (uint32_t seed = 0; seed < 400; ++seed) {
            grid::CLiquidCell* cell = Put(kX, kY, c.material);
            cell->mState = c.state;
            uint32_t draws = seed * 2654435761u;
            scene.world.seed = draws;
            const bool hangs = c.hang_below > grid::RandomFloat(draws, 0.0f, 1.0f);
            Update(cell, kX, kY, false);
            EXPECT_EQ(scene.At(kX, kY) == cell, hangs) << "seed " << seed;
            EXPECT_EQ(scene.At(kX, kY + 1) == cell, !hangs) << "seed " << seed;
            hung += hangs ? 1 : 0;
            Clear();
        }
        EXPECT_NEAR(hung, 400 * c.hang_below, 40);
    }
}

// A burning liquid that is not static turns into its flame material on one in fire_hp + 1 updates
// (at once with fire_hp 0, never with -1), whether air lies about it or not.
TEST_F(LiquidRuleStepsTest, ABurningMovingLiquidTurnsIntoItsFlameByItsFireHp)
{
    struct Case
    {
        const char* material;
        bool walled; // rock about it, else a floor of rock only
        int32_t min_flames;
        int32_t max_flames; // of 1000 first burning updates; 1000 / 101 = 10
    };
    for (const Case& c : {Case{"naphtha", false, 1000, 1000}, Case{"naphtha", true, 1000, 1000},
                          Case{"wax", false, 0, 0}, Case{"tar", false, 2, 25}, Case{"tar", true, 2, 25}}) {
        SCOPED_TRACE(std::string(c.material) + (c.walled ? " walled" : " on a floor"));
        int32_t flames = 0;
        for (int32_t i = 0; i < 1000; ++i) {
            for (int32_t dy = -1; dy <= 1; ++dy) {
                for (int32_t dx = -1; dx <= 1; ++dx) {
                    const bool rock = dy == 1 || c.walled;
                    scene.world.CreateCell(kX + dx, kY + dy, rock ? scene.Id("rock") : 0, true);
                }
            }
            grid::CLiquidCell* cell = Put(kX, kY, c.material);
            cell->SetOnFire(&scene.world, kX, kY, 50);
            ASSERT_EQ(scene.MaterialAt(kX, kY), scene.Id(c.material)) << "set on fire, not yet burnt";
            Update(cell, kX, kY, false);
            flames += scene.MaterialAt(kX, kY) == scene.Id("fire") ? 1 : 0;
        }
        EXPECT_GE(flames, c.min_flames);
        EXPECT_LE(flames, c.max_flames);
        Clear();
    }
}

// The side a sticky powder hangs from is scattered by a hash of its place with a seed of its own: a
// different seed would change the whole hanging pattern.
TEST(StickSide, HashesThePlaceWithItsOwnSeed)
{
    for (int32_t y = 0; y < 4; ++y) {
        for (int32_t x = -8; x < 64; ++x) {
            const int32_t h = grid::IntHash(x, y, 745789);
            EXPECT_EQ(grid::StickSide(x, y), y % 2 == 0 ? 7 + h % 3 : 5 - h % 3) << x << ", " << y;
        }
    }
}

} // namespace
