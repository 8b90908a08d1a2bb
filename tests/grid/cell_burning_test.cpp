/*
 * Checks the burning rules of cells on two scales. BurningTest calls Ignite, SetOnFire, Burn and
 * FireSpreadStep on single cells and reads the sparks, patch conversions and sound sums left in a
 * TestGridWorld; chances are counted over many tries and held against bounds. BurningSceneTest
 * lets whole scenes run for many frames and compares the amounts of material. Two of its tests go
 * through an update area, which they must update and flush by hand in each frame. The material
 * factories are loaded once per suite and shared, while each test gets a world of its own.
 */
#include "grid/cells/cell.h"
#include "grid/cells/cell_factory.h"
#include "grid/update/grid_world_threaded.h"
#include "grid_test_world.h"
#include "support/log_capture.h"
#include "utils/random/random.h"

#include <algorithm>
#include <gtest/gtest.h>
#include <string>

namespace {

// Materials made for one rule each: fire_hp -1 keeps a burning cell from turning into flames.
const char* const kBurnMaterials = R"(<Materials>
  <CellData name="fire" cell_type="fire" wang_color="ffff6a00" temperature_of_fire="60" />
  <CellData name="smoke" cell_type="gas" wang_color="ff3c3c46" />
  <CellData name="stone" cell_type="liquid" liquid_static="1" wang_color="ff5a5048" />
  <CellData name="grit" cell_type="liquid" liquid_sand="1" wang_color="ffc0a080" />
  <CellData name="never" cell_type="liquid" liquid_static="1" burnable="1" autoignition_temperature="100"
    fire_hp="-1" wang_color="ff203040" />
  <CellData name="always" cell_type="liquid" liquid_static="1" burnable="1" autoignition_temperature="0"
    fire_hp="-1" wang_color="ff304050" />
  <CellData name="peat" cell_type="liquid" liquid_static="1" burnable="1" autoignition_temperature="0"
    fire_hp="-1" temperature_of_fire="20" generates_flames="100" requires_oxygen="1" wang_color="ff405060" />
  <CellData name="tar" cell_type="liquid" liquid_static="1" burnable="1" fire_hp="-1" generates_flames="0"
    generates_smoke="100" requires_oxygen="0" temperature_of_fire="40" wang_color="ff506070" />
  <CellData name="tinder" cell_type="liquid" burnable="1" autoignition_temperature="0" fire_hp="0"
    wang_color="ff607080" />
  <CellData name="marsh_gas" cell_type="gas" burnable="1" autoignition_temperature="100"
    wang_color="ff708090" />
  <CellData name="ember" cell_type="liquid" liquid_static="1" burnable="1" on_fire="1"
    autoignition_temperature="100" fire_hp="-1" wang_color="ff8090a0" />
</Materials>)";

// sMaterials holds the small table above; sRepo holds the repository's own materials, for the rule
// that needs the real grass and soil.
class BurningTest : public LogCapture
{
protected:
    // Runs before the first fixture is constructed. That order matters: the member `world` is
    // built from sMaterials, which is null until then.
    static void SetUpTestSuite()
    {
        sMaterials = new CellFactory();
        ReadMaterialsText(*sMaterials, kBurnMaterials);
        sRepo = new CellFactory();
        sRepo->LoadMaterials(RepoMaterialsFile());
    }

    // The cast is unchecked, so the name must stand for a burnable kind of cell before its fire
    // methods are called. The pointer is good only while the cell stays in place: where a cell may
    // turn into flames, the tests look at the position with MaterialAt before using it again.
    grid::ICellBurnable* Put(int32_t x, int32_t y, const std::string& name)
    {
        return static_cast<grid::ICellBurnable*>(world.CreateCell(x, y, sMaterials->GetType(name), true));
    }
    // Gives 0 for an empty position, the same number that CreateCell takes below to empty one.
    int32_t MaterialAt(int32_t x, int32_t y)
    {
        grid::ICell* cell = world.GetChunkMap()->GetCell(x, y);
        return cell ? cell->GetMaterial() : 0;
    }

    static CellFactory* sMaterials;
    static CellFactory* sRepo;
    TestGridWorld world{sMaterials};
};

CellFactory* BurningTest::sMaterials = nullptr;
CellFactory* BurningTest::sRepo = nullptr;

// autoignition_temperature 100 never ignites; 0 ignites on every roll but 100 (100 of 101).
TEST_F(BurningTest, IgnitionRollFollowsTheAutoignitionTemperature)
{
    struct Case
    {
        const char* material;
        int32_t min_ignitions;
        int32_t max_ignitions;
    };
    // For "always", 1010 tries at 100 in 101 make about 1000 ignitions. The upper bound of 1009
    // asks for at least one failed roll.
    for (const Case& c : {Case{"never", 0, 0}, Case{"always", 985, 1009}}) {
        SCOPED_TRACE(c.material);
        grid::ICellBurnable* cell = Put(10, 10, c.material);
        // Both cases share one world, so the records of the case before must go, or the totals
        // below would include them.
        world.sparks.clear();
        world.mSoundSums.Clear();
        int32_t ignitions = 0;
        for (int32_t i = 0; i < 1010; ++i) {
            // Each try must start from a cell that isn't burning; otherwise one success would
            // count again in the tries after it.
            cell->Extinguish();
            cell->Ignite(&world, 10, 10, 40);
            ignitions += cell->IsOnFire() ? 1 : 0;
        }
        EXPECT_GE(ignitions, c.min_ignitions);
        EXPECT_LE(ignitions, c.max_ignitions);
        // An ignition adds one entry to the list, however many sparks it stands for, so the
        // entries can be compared with the ignitions.
        EXPECT_EQ(static_cast<int32_t>(world.sparks.size()), ignitions) << "two sparks per ignition";
        EXPECT_FLOAT_EQ(world.mSoundSums.Get(grid::MaterialSoundCategory::Fire).weight,
                        static_cast<float>(ignitions));
        // "never" leaves the list empty, so the first entry may be read only after an ignition.
        if (ignitions > 0) {
            EXPECT_EQ(world.sparks[0].from, 2);
            EXPECT_EQ(cell->GetFireTemperature(), 40);
        }
    }
}

TEST_F(BurningTest, BurningMaterialStartsOnFireWhateverTheRoll)
{
    // Ember's autoignition temperature of 100 rules out a lucky roll, so the fire can only come
    // from the material's on_fire at creation.
    EXPECT_TRUE(Put(10, 10, "ember")->IsOnFire());
    EXPECT_FALSE(Put(11, 10, "never")->IsOnFire());
}

TEST_F(BurningTest, SetOnFireSkipsTheRoll)
{
    grid::ICellBurnable* cell = Put(10, 10, "never");
    // "never" fails every roll, so a burning cell shows that none was made. Unlike Ignite, this
    // way leaves no sparks.
    cell->SetOnFire(&world, 10, 10, 33);
    EXPECT_TRUE(cell->IsOnFire());
    EXPECT_EQ(cell->GetFireTemperature(), 33);
    EXPECT_TRUE(world.sparks.empty());
}

// Grass catching fire asks the world to turn its whole patch into soil; so does SetOnFire.
TEST_F(BurningTest, GrassOnFireAsksForItsPatchToBecomeSoil)
{
    TestGridWorld repo_world(sRepo);
    auto* grass =
        static_cast<grid::ICellBurnable*>(repo_world.CreateCell(10, 10, sRepo->GetType("grass"), true));
    // A single roll may fail, so ignition is tried repeatedly, with a limit that ends the test if
    // grass never catches fire.
    for (int32_t i = 0; i < 200 && !grass->IsOnFire(); ++i) {
        grass->Ignite(&repo_world, 10, 10, 60);
    }
    ASSERT_TRUE(grass->IsOnFire());
    // Exactly one request, however many rolls failed before: only catching fire asks for the
    // conversion. The cell itself is still grass, so it can be put out and lit again for the
    // second request.
    ASSERT_EQ(repo_world.connected.size(), 1u);
    EXPECT_EQ(repo_world.connected[0].x, 10);
    EXPECT_EQ(repo_world.connected[0].from, sRepo->GetType("grass"));
    EXPECT_EQ(repo_world.connected[0].to, sRepo->GetType("soil"));

    grass->Extinguish();
    grass->SetOnFire(&repo_world, 10, 10, 60);
    EXPECT_EQ(repo_world.connected.size(), 2u);
}

TEST_F(BurningTest, LiquidWithoutFireHpTurnsIntoItsFlameOnIgnition)
{
    grid::ICellBurnable* tinder = Put(10, 10, "tinder");
    // The material is checked before each try because a success replaces the cell, and `tinder`
    // may not be used after that.
    for (int32_t i = 0; i < 20 && MaterialAt(10, 10) == sMaterials->GetType("tinder"); ++i) {
        tinder->Ignite(&world, 10, 10, 50);
    }
    EXPECT_EQ(MaterialAt(10, 10), sMaterials->GetType("fire"));
}

TEST_F(BurningTest, IgnitedGasTurnsIntoItsFlameEvenWhenTheRollFails)
{
    // With an autoignition temperature of 100 the roll can't succeed, so one call is enough to
    // show that gas turns into flame regardless.
    Put(10, 10, "marsh_gas")->Ignite(&world, 10, 10, 50);
    EXPECT_EQ(MaterialAt(10, 10), sMaterials->GetType("fire"));
}

// The ignition draws come from the world running the rule, not from the world that last updated the
// cell (another area, possibly on another thread).
TEST_F(BurningTest, IgnitionDrawsFromTheWorldRunningTheRule)
{
    grid::ICellBurnable* cell = Put(10, 10, "always");
    TestGridWorld running(sMaterials);
    // Taken after Put, so only a draw made by Ignite could change it.
    const uint32_t own_seed = world.seed;
    for (int32_t i = 0; i < 5 && !cell->IsOnFire(); ++i) {
        cell->Ignite(&running, 10, 10, 40);
    }
    ASSERT_TRUE(cell->IsOnFire());
    EXPECT_EQ(world.seed, own_seed);
    EXPECT_TRUE(world.sparks.empty());
    EXPECT_FALSE(running.sparks.empty());
}

// A fire that needs oxygen loses one degree per update without room for flames; with room it keeps
// burning as long as flames spawn.
TEST_F(BurningTest, FireNeedingOxygenGoesOutUnderACeiling)
{
    grid::ICellBurnable* peat = Put(10, 10, "peat");
    // Smaller y is higher up: the stones fill the three places above the peat, where its flames
    // would go.
    for (int32_t x = 9; x <= 11; ++x) {
        Put(x, 9, "stone");
    }
    peat->SetOnFire(&world, 10, 10, 20);
    int32_t updates = 0;
    while (peat->IsOnFire() && updates < 100) {
        peat->Burn(&world, 10, 10);
        ++updates;
    }
    // Lit at 20 degrees and losing one per update, the fire is out after exactly 20.
    EXPECT_EQ(updates, 20);

    for (int32_t x = 9; x <= 11; ++x) {
        // Material 0 empties the position, which opens the ceiling. The peat is still there to be
        // lit again, because its fire_hp of -1 keeps it from being used up.
        world.CreateCell(x, 9, 0, true);
    }
    peat->SetOnFire(&world, 10, 10, 20);
    for (int32_t i = 0; i < 500 && peat->IsOnFire(); ++i) {
        peat->Burn(&world, 10, 10);
        // Without this the fire's own flames would fill the three places and choke it like the
        // stones did.
        for (int32_t x = 9; x <= 11; ++x) {
            world.CreateCell(x, 9, 0, true); // the flame moves on
        }
    }
    EXPECT_TRUE(peat->IsOnFire());
    EXPECT_GT(world.mSoundSums.Get(grid::MaterialSoundCategory::Fire).weight, 400.0f);
}

// Smoke rolls come from the world's generator: the process-wide one, shared by worker threads, is not
// touched, and the same world seed makes the same smoke.
TEST_F(BurningTest, SmokeRollsLeaveTheProcessWideGeneratorAlone)
{
    // Burns tar for 30 updates and writes down the three places above it after each, '#' for
    // filled and '.' for empty, which makes a string of 90 characters to compare. The process-wide
    // generator is seeded first, so the caller knows its state.
    const auto burn = [](TestGridWorld& w, int32_t fast_seed) {
        SetFastRandSeed(fast_seed);
        auto* tar = static_cast<grid::ICellBurnable*>(w.CreateCell(10, 10, sMaterials->GetType("tar"), true));
        tar->SetOnFire(&w, 10, 10, 40);
        std::string smoke;
        for (int32_t i = 0; i < 30; ++i) {
            tar->Burn(&w, 10, 10);
            for (int32_t x = 9; x <= 11; ++x) {
                smoke += w.GetChunkMap()->GetCell(x, 9) ? '#' : '.';
                // Emptied after each look, so a '#' stands for smoke made in that very update; tar
                // generates no flames that could be mistaken for it.
                w.CreateCell(x, 9, 0, true);
            }
        }
        return smoke;
    };
    SetFastRandSeed(7);
    // The first number after seed 7. The burn below seeds with 7 again, so a single draw by the
    // smoke rule would make the next FastRand give a later number.
    const int expected_next = FastRand();
    TestGridWorld first(sMaterials);
    const std::string smoke = burn(first, 7);
    EXPECT_EQ(FastRand(), expected_next);
    EXPECT_NE(smoke.find('#'), std::string::npos);
    TestGridWorld second(sMaterials);
    // Another process-wide seed but a fresh world with the same starting seed: equal strings show
    // that the smoke follows the world alone.
    EXPECT_EQ(burn(second, 99), smoke);
}

// A fire spreads when RandomPercent() <= its temperature: 1 in 101 at 0, always at 100 and above.
TEST_F(BurningTest, HotterFiresSpreadMoreOften)
{
    struct Case
    {
        int8_t temperature;
        int32_t min_ignitions;
        int32_t max_ignitions;
    };
    // A step lights at most one of the four neighbours, hence at most 1010 ignitions, not 4040. At
    // 50 degrees the fire spreads in 51 of 101 steps, about 510 times, and the neighbour's own
    // roll leaves about 505. 127, the largest int8_t, must act like 100.
    for (const Case& c : {Case{0, 2, 25}, Case{50, 440, 570}, Case{100, 985, 1010}, Case{127, 985, 1010}}) {
        SCOPED_TRACE(static_cast<int>(c.temperature));
        grid::ICellBurnable* centre = Put(10, 10, "never");
        grid::ICellBurnable* around[4] = {Put(9, 10, "always"), Put(11, 10, "always"), Put(10, 9, "always"),
                                          Put(10, 11, "always")};
        int32_t ignitions = 0;
        for (int32_t i = 0; i < 1010; ++i) {
            // Written straight into the field: the centre is never lit, so the step goes by the
            // temperature alone.
            centre->mFireTemperature = c.temperature;
            centre->FireSpreadStep(&world, 10, 10);
            for (grid::ICellBurnable* cell : around) {
                ignitions += cell->IsOnFire() ? 1 : 0;
                // Putting the neighbours out again makes each ignition count once and leaves all
                // four ready for the next step.
                cell->Extinguish();
            }
        }
        EXPECT_GE(ignitions, c.min_ignitions);
        EXPECT_LE(ignitions, c.max_ignitions);
    }
}

TEST_F(BurningTest, SpreadingFireCharsPowderAroundIt)
{
    grid::ICellBurnable* centre = Put(10, 10, "never");
    centre->mFireTemperature = 100;
    grid::ICell* grit = Put(11, 10, "grit");
    const uint32_t before = grit->GetColor();
    // One step doesn't reach all the neighbours, so many are made to be sure that the grit is hit.
    for (int32_t i = 0; i < 200; ++i) {
        centre->FireSpreadStep(&world, 10, 10);
    }
    // Charring lowers the colour's low byte. Grit isn't burnable, so it must darken without
    // catching fire.
    EXPECT_LT(grit->GetColor() & 0xFF, before & 0xFF);
    EXPECT_FALSE(grit->IsOnFire());
}

// [SECTION] Small worlds with our materials

class BurningSceneTest : public LogCapture
{
protected:
    // Has to run before any fixture is made, since `scene` is built from sFactory.
    static void SetUpTestSuite()
    {
        sFactory = new CellFactory();
        sFactory->LoadMaterials(RepoMaterialsFile());
    }
    static CellFactory* sFactory;
    DirectGridScene scene{sFactory};
};

CellFactory* BurningSceneTest::sFactory = nullptr;

// Grass on fire turns its patch into soil, which does not burn, and the flames die out.
TEST_F(BurningSceneTest, GrassBurnsIntoSoilAndTheFireDiesOut)
{
    scene.Box(70, 110, 100, 120);
    for (int32_t x = 71; x < 110; ++x) {
        scene.Put(x, 119, "grass");
    }
    // Every second column gets a flame, 20 flames over 39 cells of grass.
    for (int32_t x = 71; x < 110; x += 2) {
        scene.Put(x, 118, "fire");
    }
    scene.Run(600);
    EXPECT_EQ(scene.Count("grass"), 0);
    // More than half of the 39 grass cells must end up as soil; the rest may have burnt or changed
    // otherwise.
    EXPECT_GT(scene.Count("soil"), 20);
    EXPECT_EQ(scene.Count("fire"), 0);
    EXPECT_EQ(scene.CountBurning(), 0);
}

// A burning powder turns into fire now and then (and coal smokes) while its fire spreads over the
// pile; once nothing burns any more the rest of the pile stays as it is.
TEST_F(BurningSceneTest, BurnablePowdersBurnIntoFireUntilNothingBurns)
{
    for (const char* powder : {"coal_dust", "wood_dust"}) {
        SCOPED_TRACE(powder);
        // A scene of its own for each powder, so no fire or smoke of the first pile is counted for
        // the second.
        DirectGridScene pile(sFactory);
        pile.Box(70, 90, 90, 120);
        // 4 rows of 19 cells make the 76 that the count of what is left is held against.
        for (int32_t y = 116; y < 120; ++y) {
            for (int32_t x = 71; x < 90; ++x) {
                pile.Put(x, y, powder);
            }
        }
        for (int32_t x = 71; x < 90; ++x) {
            static_cast<grid::ICellBurnable*>(pile.At(x, 116))->SetOnFire(&pile.world, x, 116, 60);
        }
        int32_t most_fire = 0;
        int32_t most_smoke = 0;
        int32_t frames = 0;
        // Both conditions are needed: flames can outlive the last burning powder and light the
        // pile again. The limit of 20000 frames ends the loop if the fire never dies, and the
        // check of CountBurning after it then tells.
        for (; frames < 20000 && (pile.CountBurning() > 0 || pile.Count("fire") > 0); frames += 10) {
            pile.Run(10);
            most_fire = std::max(most_fire, pile.Count("fire"));
            most_smoke = std::max(most_smoke, pile.Count("smoke"));
        }
        const int32_t left = pile.Count(powder);
        EXPECT_LT(left, 76);
        EXPECT_GT(most_fire, 0);
        // Checks both ways at once: coal dust must smoke and wood dust must not.
        EXPECT_EQ(most_smoke > 0, std::string(powder) == "coal_dust");
        EXPECT_EQ(pile.CountBurning(), 0);
        // With nothing burning, 500 more frames may not use up any more powder.
        pile.Run(500);
        EXPECT_EQ(pile.Count(powder), left);
    }
}

// The same rules through an update area, whose requests (flames, smoke, conversions) are queued and
// carried out on the world after each update.
TEST_F(BurningSceneTest, OilBurnsThroughAnUpdateArea)
{
    grid::GridWorld& world = scene.world;
    grid::GridWorldThreaded* area = world.GetAreaMap().GetOrCreateArea(1, 1);
    // A fixed seed makes the area's rolls the same in each run.
    area->seed = 777;
    scene.Box(70, 110, 70, 120);
    for (int32_t y = 114; y < 120; ++y) {
        for (int32_t x = 71; x < 110; ++x) {
            scene.Put(x, y, "oil");
        }
    }
    const int32_t oil = scene.Count("oil");
    for (int32_t x = 80; x < 100; x += 4) {
        // The area is passed, not the world, so what the ignition asks for goes through the area's
        // queues like the rest.
        static_cast<grid::ICellBurnable*>(scene.At(x, 114))->SetOnFire(area, x, 114, 60);
    }
    int32_t most_fire = 0;
    int32_t most_smoke = 0;
    for (int32_t frame = 0; frame < 1500; ++frame) {
        // The test does by hand what a frame needs: count the frame, mark, compute the safe
        // rectangle, update, then flush. Flushing comes last because the update is what fills the
        // queues.
        ++world.mFrameNum;
        // The two marks are opposite corners that enclose the whole box (70 to 110 by 70 to 120),
        // and they are set anew in each frame so that resting oil is updated too.
        area->MarkDirty(64, 64, 1);
        area->MarkDirty(127, 127, 1);
        area->ComputeSafeRect(area->GetChunkMap(), area->GetRect(), 32);
        area->Update();
        // New in each frame but shared by both phases, so the second can tell what the first has
        // already handled.
        grid::GridWorldThreaded::HandledSet handled;
        area->FlushQueuedPhase1(handled);
        area->FlushQueuedPhase2(handled);
        if (frame % 10 == 0) {
            most_fire = std::max(most_fire, scene.Count("fire"));
            most_smoke = std::max(most_smoke, scene.Count("smoke"));
        }
    }
    EXPECT_LT(scene.Count("oil"), oil);
    EXPECT_GT(most_fire, 0);
    EXPECT_GT(most_smoke, 0);
}

// Rain that boils off something hot cools back into rain, so a shower leaves no lasting water behind:
// neither plain water nor its steam ever forms.
TEST_F(BurningSceneTest, RainBoiledOffLavaComesDownAsRainAndLeavesNoWater)
{
    grid::GridWorld& world = scene.world;
    grid::GridWorldThreaded* area = world.GetAreaMap().GetOrCreateArea(1, 1);
    area->seed = 777;
    scene.Box(70, 110, 70, 120);
    // A floor of lava under six rows of rain, so the rain boils from below at once.
    for (int32_t x = 71; x < 110; ++x) {
        scene.Put(x, 119, "lava");
        for (int32_t y = 113; y < 119; ++y) {
            scene.Put(x, y, "rain_water");
        }
    }
    int32_t most_steam = 0;
    int32_t most_water = 0;
    for (int32_t frame = 0; frame < 2400; ++frame) {
        ++world.mFrameNum;
        area->MarkDirty(64, 64, 1);
        area->MarkDirty(127, 127, 1);
        area->ComputeSafeRect(area->GetChunkMap(), area->GetRect(), 32);
        area->Update();
        grid::GridWorldThreaded::HandledSet handled;
        area->FlushQueuedPhase1(handled);
        area->FlushQueuedPhase2(handled);
        if (frame % 10 == 0) {
            most_steam = std::max(most_steam, scene.Count("rain_steam"));
            // Water and steam are added up, so either one turning up in any of the 240 samples
            // makes the final check fail.
            most_water = std::max(most_water, scene.Count("water") + scene.Count("steam"));
        }
    }
    // Without this check the test would also pass if the rain never boiled at all.
    EXPECT_GT(most_steam, 0);
    EXPECT_EQ(most_water, 0);
}

} // namespace
