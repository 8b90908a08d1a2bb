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
#include <memory>
#include <string>
#include <vector>

namespace {

// Powders and slimes that hold or slide by their viscosity, powders of light and heavy gravity, liquids
// that stain (darken, mix or stain their own kind), a powder and a liquid that take stains or not, and
// moving liquids that burn into flames at once, now and then or never. Stains are seen against "chalk".
// Ground that reacts with lye slowly ("etch") or fast ("fizz"), and a solid lighter than every liquid.
// A liquid heavier than the rest, sticky powders that let go often or seldom, a powder that grows vegetation, and liquids that react
// with lye fast ("seltzer") or slowly ("vinegar").
// Burning ground that burns through at once and reacts with lye slowly ("peat") or fast ("coke").
// A powder that grows vegetation and reacts with lye fast ("lichen").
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
  <CellData name="etch" cell_type="liquid" liquid_static="1" wang_color="ff11aa22" />
  <CellData name="fizz" cell_type="liquid" liquid_static="1" wang_color="ffaa33bb" />
  <CellData name="lye" cell_type="liquid" liquid_static="1" wang_color="ff22bb33" />
  <CellData name="salt" cell_type="liquid" liquid_static="1" wang_color="ff44dd55" />
  <CellData name="plate" cell_type="solid" density="0.1" wang_color="ff808080" />
  <CellData name="syrup" cell_type="liquid" density="3" wang_color="ff603010" />
  <CellData name="burr" cell_type="liquid" liquid_sand="1" liquid_sticks_to_ceiling="100"
    wang_color="ff7a7068" />
  <CellData name="burr10" cell_type="liquid" liquid_sand="1" liquid_sticks_to_ceiling="10"
    wang_color="ff7a7069" />
  <CellData name="peat" cell_type="liquid" liquid_static="1" burnable="1" fire_hp="0"
    on_fire_flame_material="fire" generates_flames="0" wang_color="ff4a3a2a" />
  <CellData name="coke" cell_type="liquid" liquid_static="1" burnable="1" fire_hp="0"
    on_fire_flame_material="fire" generates_flames="0" wang_color="ff2a2a34" />
  <CellData name="lichen" cell_type="liquid" liquid_sand="1" vegetation_sprite="moss.xml"
    wang_color="ff307031" />
  <CellData name="moss" cell_type="liquid" liquid_sand="1" vegetation_sprite="moss.xml"
    wang_color="ff307030" />
  <CellData name="seltzer" cell_type="liquid" wang_color="ff90a0f0" />
  <CellData name="vinegar" cell_type="liquid" wang_color="ffa0a070" />
  <Reaction probability="100" input_cell1="etch" input_cell2="lye" output_cell1="salt" output_cell2="lye" />
  <Reaction fast_reaction="1" probability="100" input_cell1="fizz" input_cell2="lye" output_cell1="salt"
    output_cell2="lye" />
  <Reaction fast_reaction="1" probability="100" input_cell1="seltzer" input_cell2="lye" output_cell1="salt"
    output_cell2="lye" />
  <Reaction probability="100" input_cell1="peat" input_cell2="lye" output_cell1="salt" output_cell2="lye" />
  <Reaction fast_reaction="1" probability="100" input_cell1="coke" input_cell2="lye" output_cell1="salt"
    output_cell2="lye" />
  <Reaction fast_reaction="1" probability="100" input_cell1="lichen" input_cell2="lye"
    output_cell1="salt" output_cell2="lye" />
  <Reaction probability="100" input_cell1="vinegar" input_cell2="lye" output_cell1="salt"
    output_cell2="lye" />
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
    // Empties the rows kY .. kY + rows, `reach` cells to each side of kX: a fall's way, for the next seed.
    void ClearBelow(int32_t rows, int32_t reach)
    {
        for (int32_t y = kY; y <= kY + rows; ++y) {
            for (int32_t dx = -reach; dx <= reach; ++dx) {
                scene.world.CreateCell(kX + dx, y, 0, true);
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

// How far a fall of `steps` rows drifts sideways by the draws from `draws` on: each row a draw below
// `turn_below` (of 128) picks a side (1 of 8 left, 1 of 8 right, else straight), kept until the next pick.
int32_t FallDrift(uint32_t& draws, int32_t steps, uint32_t turn_below)
{
    int32_t d = 0;
    int32_t x = 0;
    for (int32_t i = 0; i < steps; ++i) {
        grid::RandomStepSeed(draws);
        if (((draws >> 16) & 0x7Fu) < turn_below) {
            grid::RandomStepSeed(draws);
            const uint32_t pick = (draws >> 16) & 7u;
            d = pick == 1 ? -1 : (pick == 2 ? 1 : 0);
        }
        x += d;
    }
    return x;
}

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

// Static ground reacts in full updates on one in ten (the 20 % roll, then one of 50), and its fast
// reactions run in every other update: every ordinary one, and the full ones whose roll is 20 or more.
TEST_F(LiquidRuleStepsTest, StaticGroundReactsByItsRollsAndFastReactionsOtherwise)
{
    struct Case
    {
        const char* material;
        bool full;
        int32_t min_reactions;
        int32_t max_reactions; // of 1000 updates
    };
    for (const Case& c : {Case{"etch", true, 65, 135}, Case{"etch", false, 0, 0},
                          Case{"fizz", false, 1000, 1000}, Case{"fizz", true, 750, 850}}) {
        SCOPED_TRACE(std::string(c.material) + (c.full ? " full" : " ordinary"));
        int32_t reactions = 0;
        for (int32_t i = 0; i < 1000; ++i) {
            for (int32_t dy = -1; dy <= 1; ++dy) {
                for (int32_t dx = -1; dx <= 1; ++dx) {
                    Put(kX + dx, kY + dy, "lye");
                }
            }
            grid::CLiquidCell* cell = Put(kX, kY, c.material);
            Update(cell, kX, kY, c.full);
            reactions += scene.MaterialAt(kX, kY) == scene.Id("salt") ? 1 : 0;
        }
        EXPECT_GE(reactions, c.min_reactions);
        EXPECT_LE(reactions, c.max_reactions);
        Clear();
    }
}

// A cell updated twice in one frame (it moved into a place its area reaches later) moves only once.
TEST_F(LiquidRuleStepsTest, ACellMovesOnceAFrame)
{
    grid::CLiquidCell* cell = PutStill(kX, kY, "brine");
    GridChunkMap* map = scene.world.GetChunkMap();
    cell->Update(20, false, &scene.world, map, grid::IntPoint{kX, kY});
    ASSERT_EQ(scene.At(kX, kY + 1), cell);
    cell->Update(20, false, &scene.world, map, grid::IntPoint{kX, kY + 1});
    EXPECT_EQ(scene.At(kX, kY + 1), cell) << "the same frame again";
    cell->Update(21, false, &scene.world, map, grid::IntPoint{kX, kY + 1});
    EXPECT_EQ(scene.At(kX, kY + 2), cell) << "the next frame";
}

// A powder's or slime's settle counter counts its resting updates up to 51 and starts again from 0 in
// any other state; here the cell is walled in above and below and stays where it is.
TEST_F(LiquidRuleStepsTest, ThePowderAndSlimeSettleCounterCountsRestingUpdatesTo51)
{
    struct Case
    {
        uint8_t state;
        uint8_t counter;
        uint8_t after;
    };
    for (const char* material : {"grit", "ooze0"}) {
        for (const Case& c : {Case{grid::kLiquidResting, 0, 1}, Case{grid::kLiquidResting, 50, 51},
                              Case{grid::kLiquidResting, 51, 51}, Case{grid::kLiquidSideways, 30, 0}}) {
            SCOPED_TRACE(std::string(material) + " in state " + std::to_string(c.state) + ", counter " +
                         std::to_string(c.counter));
            Pocket();
            grid::CLiquidCell* cell = Put(kX, kY, material);
            cell->mState = c.state;
            cell->mSettleCounter = c.counter;
            Update(cell, kX, kY, true);
            ASSERT_EQ(scene.At(kX, kY), cell);
            EXPECT_EQ(cell->mSettleCounter, c.after);
            Clear();
        }
    }
}

// A liquid always takes the place of gas and fire, whatever its roll, and never that of a solid, even
// one lighter than itself.
TEST_F(LiquidRuleStepsTest, ALiquidDisplacesGasAndFireAlwaysAndSolidsNever)
{
    grid::CLiquidCell* brine = PutStill(kX, kY, "brine");
    brine->SetWorld(&scene.world);
    grid::ICell* smoke = Put(kX + 1, kY, "smoke");
    grid::ICell* fire = Put(kX - 1, kY, "fire");
    std::unique_ptr<grid::CSolidCell> plate(
        grid::NewSolidCell(&scene.world, {}, kX, kY + 1, sFactory->GetCellData("plate")));
    for (int32_t i = 0; i < 200; ++i) {
        EXPECT_TRUE(brine->CanDisplace(smoke)) << i;
        EXPECT_TRUE(brine->CanDisplace(fire)) << i;
        EXPECT_FALSE(brine->CanDisplace(plate.get())) << i;
    }
}

// Each move lowers the settle counter by one, down to 0.
TEST_F(LiquidRuleStepsTest, AMoveLowersTheSettleCounterByOne)
{
    for (const std::pair<uint8_t, uint8_t> counts : {std::pair<uint8_t, uint8_t>{7, 6}, {1, 0}, {0, 0}}) {
        SCOPED_TRACE(counts.first);
        grid::CLiquidCell* cell = PutStill(kX, kY, "brine");
        cell->mSettleCounter = counts.first;
        grid::IntPoint at{kX, kY};
        cell->MoveLiquid(&scene.world, scene.world.GetChunkMap(), at, kX, kY + 1);
        ASSERT_EQ(scene.At(kX, kY + 1), cell);
        EXPECT_EQ(at.y, kY + 1);
        EXPECT_EQ(cell->mSettleCounter, counts.second);
        Clear();
    }
}

// A liquid falling with a sideways speed of 1 or more steps down the way it moves: on each step of its
// fall whose draw has bits 16..22 below 64 it takes that side and keeps it, and no further draw picks
// it. At the bottom of the fall its sideways speed carries it one place on, damped to 0.8. It ends in
// state 8 when it falls at 4 or more, else in state 1.
TEST_F(LiquidRuleStepsTest, AFallingLiquidStepsDownTheWayItMoves)
{
    struct Case
    {
        float vy;
        float vx;
        int32_t steps; // of the fall after its first place down
        uint8_t state;
    };
    for (const Case& c :
         {Case{6.0f, 1.0f, 3, grid::kLiquidFallingFast}, Case{6.0f, -1.0f, 3, grid::kLiquidFallingFast},
          Case{2.5f, 1.0f, 1, grid::kLiquidFalling}}) {
        SCOPED_TRACE("vy " + std::to_string(c.vy) + ", vx " + std::to_string(c.vx));
        const int32_t side = c.vx > 0.0f ? 1 : -1;
        int32_t sideways_falls = 0;
        for (uint32_t seed = 0; seed < 200; ++seed) {
            grid::CLiquidCell* cell = Put(kX, kY, "brine");
            cell->mState = grid::kLiquidFalling;
            cell->mVelocityY = c.vy;
            cell->mVelocityX = c.vx;
            uint32_t draws = seed * 2654435761u;
            scene.world.seed = draws;
            int32_t d = 0;
            int32_t x = kX;
            for (int32_t i = 0; i < c.steps; ++i) {
                grid::RandomStepSeed(draws);
                d = ((draws >> 16) & 0x7Fu) < 64 ? side : d;
                x += d;
            }
            sideways_falls += x != kX ? 1 : 0;
            Update(cell, kX, kY, false);
            ASSERT_EQ(scene.At(x + side, kY + 1 + c.steps), cell) << "seed " << seed;
            EXPECT_NEAR(cell->mVelocityX, 0.8f * c.vx, 1e-5f);
            EXPECT_EQ(cell->mState, c.state);
            ClearBelow(5, 5);
        }
        EXPECT_GT(sideways_falls, 0);
    }
}

// A liquid on a floor beside a wall gains the flow speed 0.9 away from it each update; once that
// reaches 1 it moves, and every move damps the speed by 0.8 until it falls below 1: 1.8 takes it three
// places on, with 0.9216 left, moved sideways only (state 2).
TEST_F(LiquidRuleStepsTest, ALiquidBesideAWallFlowsAwayByItsFlowSpeedAndDamping)
{
    for (const int32_t away : {1, -1}) {
        SCOPED_TRACE(away);
        for (int32_t dx = -5; dx <= 5; ++dx) {
            PutStill(kX + dx, kY + 1, "rock");
        }
        PutStill(kX - away, kY, "rock");
        grid::CLiquidCell* cell = PutStill(kX, kY, "brine");
        Update(cell, kX, kY, false);
        ASSERT_EQ(scene.At(kX, kY), cell) << "0.9 is not yet a move";
        EXPECT_FLOAT_EQ(cell->mVelocityX, 0.9f * away);
        Update(cell, kX, kY, false);
        EXPECT_EQ(scene.At(kX + 3 * away, kY), cell);
        EXPECT_NEAR(cell->mVelocityX, 0.9216f * away, 1e-5f);
        EXPECT_EQ(cell->mState, grid::kLiquidSideways);
        for (int32_t dx = -5; dx <= 5; ++dx) {
            scene.world.CreateCell(kX + dx, kY, 0, true);
            scene.world.CreateCell(kX + dx, kY + 1, 0, true);
        }
    }
}

// Marks of wake 1 at (x, y) in the recording world.
bool WokenAt(const TestGridWorld& world, int32_t x, int32_t y)
{
    return std::any_of(world.dirty.begin(), world.dirty.end(),
                       [x, y](const TestGridWorld::Mark& m) { return m.x == x && m.y == y && m.wake == 1; });
}

// A liquid running sideways wakes the cell behind the place it started from.
TEST_F(LiquidRuleStepsTest, ARunningLiquidWakesTheCellBehindIt)
{
    for (const int32_t way : {1, -1}) {
        SCOPED_TRACE(way);
        TestGridWorld marks(sFactory);
        for (int32_t x = 4; x <= 16; ++x) {
            marks.CreateCell(x, 11, sFactory->GetType("rock"), true);
        }
        // Smoke behind it: the liquid could take its place, so no wall pushes it.
        marks.CreateCell(10 - way, 10, sFactory->GetType("smoke"), true);
        auto* cell =
            static_cast<grid::CLiquidCell*>(marks.CreateCell(10, 10, sFactory->GetType("brine"), true));
        cell->mVelocityY = 0.0f;
        cell->mVelocityX = 1.5f * static_cast<float>(way);
        cell->Update(++frame, false, &marks, marks.GetChunkMap(), grid::IntPoint{10, 10});
        ASSERT_EQ(marks.GetChunkMap()->GetCell(10 + 2 * way, 10), cell);
        EXPECT_TRUE(WokenAt(marks, 10 - way, 10));
    }
}

// A liquid that slides down a corner takes that side's speed and wakes the cell up on the other side,
// which may now follow it; the cell up on its own side is left alone.
TEST_F(LiquidRuleStepsTest, ALiquidSlidingDownACornerWakesTheCellUpOnTheOtherSide)
{
    struct Case
    {
        const char* what;
        bool left_open, right_open;
    };
    for (const Case& c :
         {Case{"both open", true, true}, Case{"left open", true, false}, Case{"right open", false, true}}) {
        SCOPED_TRACE(c.what);
        bool went[2] = {false, false};
        for (uint32_t seed = 0; seed < 16; ++seed) {
            TestGridWorld marks(sFactory);
            const int32_t rock = sFactory->GetType("rock");
            marks.seed = seed * 2654435761u;
            marks.CreateCell(10, 11, rock, true);
            marks.CreateCell(9, 9, rock, true);
            marks.CreateCell(11, 9, rock, true);
            if (!c.left_open) {
                marks.CreateCell(9, 11, rock, true);
            }
            if (!c.right_open) {
                marks.CreateCell(11, 11, rock, true);
            }
            auto* cell =
                static_cast<grid::CLiquidCell*>(marks.CreateCell(10, 10, sFactory->GetType("brine"), true));
            cell->mVelocityY = 0.0f;
            cell->Update(++frame, false, &marks, marks.GetChunkMap(), grid::IntPoint{10, 10});
            const int32_t side = marks.GetChunkMap()->GetCell(9, 11) == cell ? -1 : 1;
            ASSERT_EQ(marks.GetChunkMap()->GetCell(10 + side, 11), cell) << "seed " << seed;
            EXPECT_TRUE(side < 0 ? c.left_open : c.right_open);
            EXPECT_FLOAT_EQ(cell->mVelocityX, static_cast<float>(side));
            EXPECT_EQ(cell->mState, grid::kLiquidFalling);
            EXPECT_TRUE(WokenAt(marks, 10 - side, 9)) << "seed " << seed;
            EXPECT_FALSE(WokenAt(marks, 10 + side, 9)) << "seed " << seed;
            went[side < 0 ? 0 : 1] = true;
        }
        EXPECT_EQ(went[0], c.left_open);
        EXPECT_EQ(went[1], c.right_open);
    }
}

// A powder or slime that cannot move comes to rest when cells hold both its sides, and not with one.
TEST_F(LiquidRuleStepsTest, APowderOrSlimeHeldOnBothSidesComesToRest)
{
    struct Case
    {
        const char* material;
        bool left, right;
        uint8_t state;
    };
    for (const Case& c :
         {Case{"grit", true, true, grid::kLiquidResting}, Case{"grit", true, false, grid::kLiquidSideways},
          Case{"grit", false, true, grid::kLiquidSideways}, Case{"ooze0", true, true, grid::kLiquidResting},
          Case{"ooze0", false, false, grid::kLiquidSideways}}) {
        SCOPED_TRACE(std::string(c.material) + (c.left ? " left" : "") + (c.right ? " right" : ""));
        for (const int32_t dx : {-1, 0, 1}) {
            PutStill(kX + dx, kY + 1, "rock");
        }
        if (c.left) {
            PutStill(kX - 1, kY, "rock");
        }
        if (c.right) {
            PutStill(kX + 1, kY, "rock");
        }
        grid::CLiquidCell* cell = Put(kX, kY, c.material);
        cell->mState = grid::kLiquidSideways;
        Update(cell, kX, kY, false);
        ASSERT_EQ(scene.At(kX, kY), cell);
        EXPECT_EQ(cell->mState, c.state);
        Clear();
    }
}

// A slime's first step down: creeping down a static wall it hangs there, keeping its state and speed;
// beside a liquid it falls on, faster; one that was not falling starts its fall from speed 0.
TEST_F(LiquidRuleStepsTest, ASlimeHangsUnderStaticGroundAndStartsItsFallFromRest)
{
    struct Case
    {
        const char* what;
        const char* wall; // on its right, or none
        uint8_t state;
        int32_t x, y; // where it ends
        float vy;
    };
    const std::vector<Case> cases = {
        {"static wall", "rock", grid::kLiquidFalling, kX + 1, kY + 1, 3.0f},
        {"liquid beside", "brine", grid::kLiquidFalling, kX + 3, kY + 3, 3.125f},
        {"not falling", nullptr, grid::kLiquidSideways, kX, kY + 1, 0.0f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        if (c.wall) {
            PutStill(kX + 1, kY, c.wall);
        }
        grid::CLiquidCell* cell = Put(kX, kY, "ooze0");
        cell->mState = c.state;
        cell->mVelocityY = 3.0f;
        // Draws after the creep's that keep a further fall on its side (bits 16..22 of 12 or more).
        const auto keeps_side = [](uint32_t draws) {
            grid::RandomStepSeed(draws);
            for (int32_t i = 0; i < 2; ++i) {
                grid::RandomStepSeed(draws);
                if (((draws >> 16) & 0x7Fu) < 12) {
                    return false;
                }
            }
            return true;
        };
        uint32_t seed = 1;
        while (!keeps_side(seed)) {
            ++seed;
        }
        scene.world.seed = seed;
        Update(cell, kX, kY, false);
        EXPECT_EQ(scene.At(c.x, c.y), cell);
        EXPECT_FLOAT_EQ(cell->mVelocityY, c.vy);
        EXPECT_EQ(cell->mState, grid::kLiquidFalling);
        Clear();
        scene.world.CreateCell(kX + 3, kY + 3, 0, true);
    }
}

// A falling slime keeps to its column: a step of its fall turns only when its draw's bits 16..22 are
// below 12, and then to the side the next draw names (1 left, 2 right, else straight down).
TEST_F(LiquidRuleStepsTest, AFallingSlimeTurnsOnlyOnItsRareDraws)
{
    int32_t turned = 0;
    for (uint32_t seed = 0; seed < 400; ++seed) {
        grid::CLiquidCell* cell = Put(kX, kY, "ooze0");
        cell->mState = grid::kLiquidFalling;
        cell->mVelocityY = 9.0f; // 9.125 after its first step: five more
        uint32_t draws = seed * 2654435761u;
        scene.world.seed = draws;
        grid::RandomStepSeed(draws); // the creep's side
        const int32_t x = kX + FallDrift(draws, 5, 12);
        turned += x != kX ? 1 : 0;
        Update(cell, kX, kY, false);
        ASSERT_EQ(scene.At(x, kY + 6), cell) << "seed " << seed;
        ClearBelow(6, 6);
    }
    // A turn needs a draw below 12 (12 of 128) naming a side (2 of 8): about 11 % over five steps.
    EXPECT_GT(turned, 15);
    EXPECT_LT(turned, 90);
}

// A stain never colours gas or fire next to it, while the powder under it takes the stain.
TEST_F(LiquidRuleStepsTest, StainsSkipGasAndFire)
{
    Pocket();
    grid::CLiquidCell* chalk = PutStill(kX, kY + 1, "chalk");
    grid::ICell* smoke = Put(kX - 1, kY, "smoke");
    grid::ICell* fire = Put(kX + 1, kY, "fire");
    const uint32_t smoke_colour = smoke->GetColor();
    const uint32_t fire_colour = fire->GetColor();
    grid::CLiquidCell* ink = PutStill(kX, kY, "ink");
    for (int32_t i = 0; i < 300; ++i) {
        Update(ink, kX, kY, false);
    }
    ASSERT_EQ(scene.At(kX, kY), ink);
    ASSERT_EQ(scene.At(kX - 1, kY), smoke);
    ASSERT_EQ(scene.At(kX + 1, kY), fire);
    EXPECT_NE(chalk->GetColor(), chalk->GetOriginalColor());
    EXPECT_EQ(smoke->GetColor(), smoke_colour);
    EXPECT_EQ(fire->GetColor(), fire_colour);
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

// A recording world whose reach leaves out the places listed, and that records the vegetation asked for.
class StepRecordWorld : public TestGridWorld
{
public:
    using TestGridWorld::TestGridWorld;
    bool IsAccessible(int32_t x, int32_t y) override
    {
        const bool out = std::any_of(unreachable.begin(), unreachable.end(),
                                     [x, y](const grid::IntPoint& p) { return p.x == x && p.y == y; });
        return !out && TestGridWorld::IsAccessible(x, y);
    }
    void GrowVegetation(grid::ICell* /*cell*/, int32_t x, int32_t y) override { grown.push_back({x, y}); }
    // A cell at rest, as PutStill lays it.
    grid::CLiquidCell* Put(int32_t x, int32_t y, const char* name)
    {
        auto* cell = static_cast<grid::CLiquidCell*>(CreateCell(x, y, GetCellFactory()->GetType(name), true));
        cell->mVelocityY = 0.0f;
        return cell;
    }
    // Marks at (x, y) of the wake given.
    int32_t Marks(int32_t x, int32_t y, int32_t wake) const
    {
        return static_cast<int32_t>(std::count_if(dirty.begin(), dirty.end(), [=](const Mark& m) {
            return m.x == x && m.y == y && m.wake == wake;
        }));
    }
    void Update(grid::CLiquidCell* cell, int32_t frame, bool full, int32_t x, int32_t y)
    {
        cell->Update(frame, full, this, GetChunkMap(), grid::IntPoint{x, y});
    }

    std::vector<grid::IntPoint> unreachable;
    std::vector<grid::IntPoint> grown;
};

// A cell that must be drawn again marks its place with no wake, static or moving; one that need not is
// left unmarked so.
TEST_F(LiquidRuleStepsTest, ACellToRedrawMarksItsPlace)
{
    for (const char* material : {"rock", "brine"}) {
        for (const bool redraw : {true, false}) {
            SCOPED_TRACE(std::string(material) + (redraw ? " to redraw" : ""));
            StepRecordWorld w(sFactory);
            for (const int32_t dx : {-1, 0, 1}) {
                w.Put(10 + dx, 9, "rock");
                w.Put(10 + dx, 11, "rock");
            }
            grid::CLiquidCell* cell = w.Put(10, 10, material);
            cell->mVelocityY = 0.0f;
            cell->mNeedsRedraw = redraw;
            w.Update(cell, ++frame, false, 10, 10);
            EXPECT_EQ(w.Marks(10, 10, 0), redraw ? 1 : 0);
        }
    }
}

// A slime marks its place to wake before its rule and again where the rule left it: walled in it marks
// its place twice (a slime has no resting count to keep its area awake), and falling it marks both the
// place it left and the place it took.
TEST_F(LiquidRuleStepsTest, ASlimeMarksItsPlaceBeforeAndAfterItsRule)
{
    StepRecordWorld walled(sFactory);
    for (const int32_t dx : {-1, 0, 1}) {
        walled.Put(10 + dx, 9, "rock");
        walled.Put(10 + dx, 11, "rock");
    }
    walled.Put(9, 10, "rock");
    walled.Put(11, 10, "rock");
    grid::CLiquidCell* stays = walled.Put(10, 10, "ooze100");
    walled.Update(stays, ++frame, false, 10, 10);
    ASSERT_EQ(walled.GetChunkMap()->GetCell(10, 10), stays);
    EXPECT_EQ(walled.Marks(10, 10, 1), 2);

    StepRecordWorld open(sFactory);
    open.Put(10, 12, "rock");
    grid::CLiquidCell* falls = open.Put(10, 10, "ooze100");
    falls->mState = grid::kLiquidSideways;
    open.Update(falls, ++frame, false, 10, 10);
    ASSERT_EQ(open.GetChunkMap()->GetCell(10, 11), falls);
    EXPECT_EQ(open.Marks(10, 10, 1), 1) << "the place it left";
    EXPECT_EQ(open.Marks(10, 11, 1), 2) << "the place it took: its move's and its own";
}

// Each way a cell moves wakes the neighbour that may now follow it: the cell above on a fall of a liquid,
// a powder or a slime and on their slides, the wall behind a liquid pushed off it, and the cell under a
// liquid that moved. Rock lies above and below the cell's place, and where a case says, beside it.
TEST_F(LiquidRuleStepsTest, AMoveWakesTheCellThatMayFollowIt)
{
    struct Case
    {
        const char* what;
        const char* material;
        uint8_t state;
        bool floor;     // rock under the cell, else air down to y 12
        int32_t wall;   // rock beside it: -1 left, 1 right, 0 none
        int32_t wx, wy; // the place woken
    };
    const std::vector<Case> cases = {
        {"liquid falls", "brine", grid::kLiquidResting, false, 0, 10, 9},
        {"powder falls", "grit", grid::kLiquidSideways, false, 0, 10, 9},
        {"slime falls", "ooze0", grid::kLiquidSideways, false, 0, 10, 9},
        {"powder slides", "grit99", grid::kLiquidResting, true, 0, 10, 9},
        {"slime slides", "ooze0", grid::kLiquidResting, true, 0, 10, 9},
        {"liquid pushed right", "brine", grid::kLiquidResting, true, -1, 9, 10},
        {"liquid pushed left", "brine", grid::kLiquidResting, true, 1, 11, 10},
        {"under a liquid that fell", "brine", grid::kLiquidResting, false, 0, 10, 12},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        bool moved = false;
        for (uint32_t seed = 0; seed < 64 && !moved; ++seed) {
            StepRecordWorld w(sFactory);
            w.seed = seed * 2654435761u;
            w.Put(10, 9, "rock");
            w.Put(10, c.floor ? 11 : 12, "rock");
            if (c.wall != 0) {
                for (const int32_t dx : {-1, 1}) {
                    w.Put(10 + dx, 11, "rock");
                }
                w.Put(10 + c.wall, 10, "rock");
            }
            grid::CLiquidCell* cell = w.Put(10, 10, c.material);
            cell->mVelocityY = 0.0f;
            cell->mState = c.state;
            w.Update(cell, ++frame, false, 10, 10);
            // The push only gains speed on its first update, which is enough to wake.
            moved = c.wall != 0 || w.GetChunkMap()->GetCell(10, 10) != cell;
            if (moved) {
                EXPECT_EQ(w.Marks(c.wx, c.wy, 1), 1) << "seed " << seed;
            }
        }
        EXPECT_TRUE(moved);
    }
}

// A liquid over a liquid that is still falling is not pushed sideways by a wall: the one below may yet
// make room. Over one at rest it is.
TEST_F(LiquidRuleStepsTest, NoPushOverAFallingLiquid)
{
    for (const float below_vy : {1.0f, 0.0f}) {
        SCOPED_TRACE(below_vy);
        StepRecordWorld w(sFactory);
        for (const int32_t dx : {-1, 1}) {
            w.Put(10 + dx, 11, "rock");
        }
        w.Put(10, 12, "rock");
        w.Put(9, 10, "rock");
        w.Put(10, 11, "brine")->mVelocityY = below_vy;
        grid::CLiquidCell* cell = w.Put(10, 10, "brine");
        cell->mVelocityY = 0.0f;
        w.Update(cell, ++frame, false, 10, 10);
        ASSERT_EQ(w.GetChunkMap()->GetCell(10, 10), cell);
        const bool pushed = below_vy == 0.0f;
        EXPECT_FLOAT_EQ(cell->mVelocityX, pushed ? 0.9f : 0.0f);
        EXPECT_EQ(w.Marks(9, 10, 1), pushed ? 1 : 0);
    }
}

// A liquid over a lighter one that its first roll could not sink through tries again before it slides
// to a corner: when that roll passes it stays, at rest, and sinks on a later update. Of the updates that
// did not sink at once (3 in 4), a quarter rest so.
TEST_F(LiquidRuleStepsTest, ALiquidThatMaySinkAfterAllRestsInsteadOfSliding)
{
    int32_t rests = 0;
    int32_t slides = 0;
    for (uint32_t seed = 0; seed < 800; ++seed) {
        StepRecordWorld w(sFactory);
        w.seed = seed * 2654435761u;
        for (const int32_t dx : {-1, 0, 1}) {
            w.Put(10 + dx, 12, "rock");
        }
        w.Put(10, 11, "brine")->mVelocityY = 0.0f;
        grid::CLiquidCell* cell = w.Put(10, 10, "syrup");
        cell->mVelocityY = 0.0f;
        w.Update(cell, ++frame, false, 10, 10);
        if (w.GetChunkMap()->GetCell(10, 10) == cell) {
            ++rests;
            EXPECT_EQ(cell->mState, grid::kLiquidResting);
            EXPECT_FLOAT_EQ(cell->mVelocityX, 0.0f);
        }
        slides += w.GetChunkMap()->GetCell(9, 11) == cell || w.GetChunkMap()->GetCell(11, 11) == cell;
    }
    // 800 x 3/4 x 1/4 = 150 rests, 800 x 3/4 x 3/4 = 450 slides.
    EXPECT_NEAR(rests, 150, 45);
    EXPECT_NEAR(slides, 450, 60);
}

// A move adds to its kind's sound sums weighted by the cell's speed down: the weight is that speed and
// the place sums are the new place times it.
TEST_F(LiquidRuleStepsTest, AMoveFeedsItsSoundSumsWeightedByItsSpeed)
{
    struct Case
    {
        const char* material;
        grid::MaterialSoundCategory category;
    };
    for (const Case& c : {Case{"grit", grid::MaterialSoundCategory::Grain},
                          Case{"brine", grid::MaterialSoundCategory::Liquid}}) {
        SCOPED_TRACE(c.material);
        StepRecordWorld w(sFactory);
        w.Put(10, 12, "rock");
        grid::CLiquidCell* cell = w.Put(10, 10, c.material);
        cell->mState = grid::kLiquidSideways; // a powder that falls from here does not hang
        cell->mVelocityY = 0.5f;
        w.Update(cell, ++frame, false, 10, 10);
        ASSERT_EQ(w.GetChunkMap()->GetCell(10, 11), cell);
        const grid::MaterialSoundSum& sum = w.mSoundSums.Get(c.category);
        EXPECT_FLOAT_EQ(sum.weight, 0.5f);
        EXPECT_FLOAT_EQ(sum.x, 10.0f * 0.5f);
        EXPECT_FLOAT_EQ(sum.y, 11.0f * 0.5f);
    }
}

// A falling powder, and a falling liquid with no sideways speed, gain gravity x 0.25 after their first
// place down and then step down once for every 2 of their speed above 1: a step whose draw has bits
// 16..22 of 64 or more keeps the side, else the next draw names it (1 left, 2 right, else straight down).
// The powder spends a draw first on whether it hangs; one of gravity 1 never does.
TEST_F(LiquidRuleStepsTest, AFallingPowderOrStillLiquidPicksItsSideByItsDraws)
{
    struct Case
    {
        const char* material;
        float vy; // 6 after the first place down: three steps more
        bool hang_draw;
    };
    for (const Case& c : {Case{"lead", 5.75f, true}, Case{"brine", 5.875f, false}}) {
        SCOPED_TRACE(c.material);
        int32_t turned = 0;
        for (uint32_t seed = 0; seed < 300; ++seed) {
            grid::CLiquidCell* cell = Put(kX, kY, c.material);
            cell->mState = grid::kLiquidFalling;
            cell->mVelocityY = c.vy;
            cell->mVelocityX = 0.0f;
            uint32_t draws = seed * 2654435761u;
            scene.world.seed = draws;
            if (c.hang_draw) {
                grid::RandomFloat(draws, 0.0f, 1.0f);
            }
            const int32_t x = kX + FallDrift(draws, 3, 64);
            turned += x != kX ? 1 : 0;
            Update(cell, kX, kY, false);
            ASSERT_EQ(scene.At(x, kY + 4), cell) << "seed " << seed;
            EXPECT_FLOAT_EQ(cell->mVelocityY, 6.0f);
            ClearBelow(4, 4);
        }
        EXPECT_GT(turned, 30);
    }
}

// A stuck cell whose holder lies where its area may not reach lets go in full updates, as if its holder
// were gone; one whose holder it may reach stays stuck.
TEST_F(LiquidRuleStepsTest, AStuckCellLetsGoOfAHolderOutOfReach)
{
    for (const bool reachable : {false, true}) {
        SCOPED_TRACE(reachable ? "reachable" : "out of reach");
        StepRecordWorld w(sFactory);
        w.Put(10, 9, "rock");
        w.Put(10, 11, "rock");
        if (!reachable) {
            w.unreachable.push_back({10, 9});
        }
        grid::CLiquidCell* cell = w.Put(10, 10, "burr");
        cell->mStatic = true;
        cell->mState = grid::kLiquidStuckAbove;
        for (int32_t i = 0; i < 200 && cell->mStatic; ++i) {
            w.Update(cell, ++frame, true, 10, 10);
        }
        EXPECT_EQ(cell->mStatic, reachable);
    }
}

// A moving cell of a material that grows vegetation asks for it once more than 2 frames have passed since
// it came to be, and only while it holds no sprite.
TEST_F(LiquidRuleStepsTest, VegetationGrowsOnACellOlderThanTwoFrames)
{
    struct Case
    {
        int32_t age; // frames since its birth
        bool has_sprite;
        bool grows;
    };
    for (const Case& c : {Case{2, false, false}, Case{3, false, true}, Case{3, true, false}}) {
        SCOPED_TRACE(std::to_string(c.age) + (c.has_sprite ? " with a sprite" : ""));
        StepRecordWorld w(sFactory);
        for (const int32_t dx : {-1, 0, 1}) {
            w.Put(10 + dx, 11, "rock");
        }
        grid::CLiquidCell* cell = w.Put(10, 10, "moss");
        cell->mState = grid::kLiquidSideways;
        cell->mHasAttachedSprite = c.has_sprite;
        ++frame;
        cell->mBirthFrame = frame - c.age;
        w.Update(cell, frame, false, 10, 10);
        ASSERT_EQ(w.GetChunkMap()->GetCell(10, 10), cell);
        EXPECT_EQ(w.grown.size(), c.grows ? 1u : 0u);
        cell->mHasAttachedSprite = false; // the world's sprite would let go of it
    }
}

// A moving liquid walled in by lye reacts with it: a fast reaction in every ordinary update, a slow one
// never there and in every full update.
TEST_F(LiquidRuleStepsTest, AMovingLiquidReactsFastInOrdinaryUpdatesAndFullyInFullOnes)
{
    struct Case
    {
        const char* material;
        bool full;
        int32_t min_reactions;
        int32_t max_reactions; // of 200 updates
    };
    for (const Case& c :
         {Case{"seltzer", false, 200, 200}, Case{"vinegar", false, 0, 0}, Case{"vinegar", true, 200, 200}}) {
        SCOPED_TRACE(std::string(c.material) + (c.full ? " full" : " ordinary"));
        int32_t reactions = 0;
        for (int32_t i = 0; i < 200; ++i) {
            for (int32_t dy = -1; dy <= 1; ++dy) {
                for (int32_t dx = -1; dx <= 1; ++dx) {
                    Put(kX + dx, kY + dy, "lye");
                }
            }
            grid::CLiquidCell* cell = PutStill(kX, kY, c.material);
            Update(cell, kX, kY, c.full);
            ASSERT_NE(scene.MaterialAt(kX, kY), 0);
            reactions += scene.MaterialAt(kX, kY) == scene.Id("salt") ? 1 : 0;
        }
        EXPECT_GE(reactions, c.min_reactions);
        EXPECT_LE(reactions, c.max_reactions);
        Clear();
    }
}

// A falling powder whose next step down meets a place its area may not touch keeps its speed and reads
// nothing there: neither the still rock that would stop it nor the falling liquid it would hand itself
// over to. Within reach, the rock stops it and the liquid takes it.
TEST_F(LiquidRuleStepsTest, APowderBlockedOutOfReachKeepsItsSpeedAndReadsNothingThere)
{
    struct Case
    {
        const char* occupant; // on the row two below
        bool reachable;
        float vy;
        bool handed_over;
    };
    for (const Case& c : {Case{"rock", false, 3.0f, false}, Case{"brine", false, 3.0f, false},
                          Case{"rock", true, 0.0f, false}, Case{"brine", true, 3.0f, true}}) {
        SCOPED_TRACE(std::string(c.occupant) + (c.reachable ? " reachable" : " out of reach"));
        StepRecordWorld w(sFactory);
        for (int32_t dx = -2; dx <= 2; ++dx) {
            grid::CLiquidCell* below = w.Put(10 + dx, 12, c.occupant);
            below->mVelocityY = std::string(c.occupant) == "brine" ? 1.0f : 0.0f;
            below->mLastUpdateFrame = 0;
            if (!c.reachable) {
                w.unreachable.push_back({10 + dx, 12});
            }
        }
        grid::CLiquidCell* cell = w.Put(10, 10, "lead"); // gravity 1: it never hangs
        cell->mState = grid::kLiquidFalling;
        cell->mVelocityY = 2.75f; // 3 after its first place down: one step more
        w.Update(cell, ++frame, false, 10, 10);
        EXPECT_EQ(w.released.size(), c.handed_over ? 1u : 0u);
        if (!c.handed_over) {
            ASSERT_EQ(w.GetChunkMap()->GetCell(10, 11), cell);
            EXPECT_FLOAT_EQ(cell->mVelocityY, c.vy);
        }
    }
}

} // namespace

// A powder that was not falling starts its fall from rest on its first place down, whatever speed it had.
TEST_F(LiquidRuleStepsTest, APowderThatStartsToFallDoesSoFromRest)
{
    for (int32_t i = 0; i < 50; ++i) {
        grid::CLiquidCell* cell = Put(kX, kY, "grit");
        cell->mState = grid::kLiquidResting;
        cell->mVelocityY = 5.0f;
        Update(cell, kX, kY, false);
        ASSERT_EQ(scene.At(kX, kY + 1), cell);
        EXPECT_EQ(cell->mVelocityY, 0.0f);
        EXPECT_EQ(cell->mState, grid::kLiquidFalling);
        Clear();
    }
}

// A powder or a slime that slides down a corner falls on from there.
TEST_F(LiquidRuleStepsTest, APowderOrSlimeThatSlidesIsFalling)
{
    for (const char* material : {"grit", "ooze0"}) {
        SCOPED_TRACE(material);
        int32_t slides = 0;
        for (int32_t i = 0; i < 200; ++i) {
            Put(kX, kY + 1, "rock");
            grid::CLiquidCell* cell = Put(kX, kY, material);
            cell->mState = grid::kLiquidResting;
            Update(cell, kX, kY, false);
            if (scene.At(kX - 1, kY + 1) == cell || scene.At(kX + 1, kY + 1) == cell) {
                ++slides;
                EXPECT_EQ(cell->mState, grid::kLiquidFalling);
            }
            Clear();
        }
        EXPECT_GT(slides, 0);
    }
}

// A falling slime that lands loses its speed, so that its next fall starts from rest.
TEST_F(LiquidRuleStepsTest, AFallingSlimeThatLandsStops)
{
    for (uint32_t seed = 0; seed < 20; ++seed) {
        for (int32_t dx = -6; dx <= 6; ++dx) {
            Put(kX + dx, kY + 3, "rock");
        }
        grid::CLiquidCell* cell = Put(kX, kY, "ooze0");
        cell->mState = grid::kLiquidFalling;
        cell->mVelocityY = 9.0f;
        scene.world.seed = seed * 2654435761u;
        Update(cell, kX, kY, false);
        bool landed = false;
        for (int32_t dx = -6; dx <= 6; ++dx) {
            landed = landed || scene.At(kX + dx, kY + 2) == cell;
        }
        ASSERT_TRUE(landed) << "seed " << seed;
        EXPECT_EQ(cell->mVelocityY, 0.0f) << "seed " << seed;
        ClearBelow(3, 6);
    }
}

// A stuck cell over air lets go at the rate its material gives: 20 % of full updates look, and of
// those 10 % let go for this powder.
TEST_F(LiquidRuleStepsTest, AStuckCellOverAirLetsGoAtItsMaterialsRate)
{
    int32_t let_go = 0;
    for (int32_t i = 0; i < 2000; ++i) {
        Put(kX, kY - 1, "rock");
        grid::CLiquidCell* cell = Put(kX, kY, "burr10");
        cell->mStatic = true;
        cell->mState = grid::kLiquidStuckAbove;
        Update(cell, kX, kY, true);
        let_go += cell->mStatic ? 0 : 1;
        Clear();
    }
    // About 40 of 2000; 400 if every look let go.
    EXPECT_GT(let_go, 15);
    EXPECT_LT(let_go, 80);
}

// Burning ground that reacts does not burn on an update it looks for a reaction: never in an ordinary
// update when it reacts fast, and on the 10 % of full updates that look when it reacts slowly.
TEST_F(LiquidRuleStepsTest, BurningGroundThatReactsBurnsOnlyWhenItDoesNotLook)
{
    struct Case
    {
        const char* material;
        bool full;
        int32_t min_unburnt, max_unburnt; // of 1000
    };
    for (const Case& c : {Case{"coke", false, 1000, 1000}, Case{"peat", true, 60, 145}}) {
        SCOPED_TRACE(c.material);
        int32_t unburnt = 0;
        for (int32_t i = 0; i < 1000; ++i) {
            grid::CLiquidCell* cell = Put(kX, kY, c.material);
            cell->mStatic = true;
            cell->SetOnFire(&scene.world, kX, kY, 50);
            Update(cell, kX, kY, c.full);
            unburnt += scene.MaterialAt(kX, kY) == scene.Id(c.material) ? 1 : 0;
            Clear();
        }
        EXPECT_GE(unburnt, c.min_unburnt);
        EXPECT_LE(unburnt, c.max_unburnt);
    }
}

// A cell that grows vegetation does nothing else that update: lye beside it does not react with it.
TEST_F(LiquidRuleStepsTest, ACellThatGrowsVegetationSkipsItsReactions)
{
    for (const int32_t dx : {-1, 0, 1}) {
        Put(kX + dx, kY + 1, "rock");
    }
    Put(kX - 1, kY, "lye");
    Put(kX + 1, kY, "lye");
    grid::CLiquidCell* cell = Put(kX, kY, "lichen");
    cell->mState = grid::kLiquidSideways;
    cell->mBirthFrame = 0;
    for (int32_t i = 0; i < 20; ++i) {
        Update(cell, kX, kY, false);
        ASSERT_EQ(scene.MaterialAt(kX, kY), scene.Id("lichen"));
    }
}
