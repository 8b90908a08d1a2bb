#include "grid/cells/cell.h"
#include "grid/cells/cell_factory.h"
#include "grid/cells/cell_reaction.h"
#include "grid/core/grid_random.h"
#include "grid_test_world.h"
#include "support/log_capture.h"

#include <algorithm>
#include <gtest/gtest.h>
#include <string>
#include <utility>
#include <vector>

namespace {

// Static ground materials (they never move) and one reaction per rule under test.
const char* const kReactionMaterials = R"(<Materials>
  <CellData name="fire" cell_type="fire" wang_color="ffff6a00" />
  <CellData name="acid" cell_type="liquid" liquid_static="1" wang_color="ff11aa22" />
  <CellData name="base" cell_type="liquid" liquid_static="1" wang_color="ff22bb33" />
  <CellData name="stone" cell_type="liquid" liquid_static="1" wang_color="ff33cc44" />
  <CellData name="salt" cell_type="liquid" liquid_static="1" wang_color="ff44dd55" />
  <CellData name="brine" cell_type="liquid" liquid_static="1" wang_color="ff55ee66" />
  <CellData name="seed" cell_type="liquid" liquid_static="1" wang_color="ff66ff77" />
  <CellData name="mixer" cell_type="liquid" liquid_static="1" wang_color="ff770088" />
  <CellData name="catalyst" cell_type="liquid" liquid_static="1" wang_color="ff881199" />
  <CellData name="spent" cell_type="liquid" liquid_static="1" wang_color="ff9922aa" />
  <CellData name="fizz" cell_type="liquid" liquid_static="1" wang_color="ffaa33bb" />
  <CellData name="powder_keg" cell_type="liquid" liquid_static="1" wang_color="ffbb44cc" />
  <CellData name="moss" cell_type="liquid" liquid_static="1" wang_color="ffcc55dd" />
  <CellData name="lichen" cell_type="liquid" liquid_static="1" wang_color="ffdd66ee" />
  <CellData name="water" cell_type="liquid" liquid_static="1" wang_color="ffee77ff" />
  <CellData name="dry_moss" cell_type="liquid" liquid_static="1" wang_color="ff0f1e2d" />
  <CellData name="torch" cell_type="liquid" liquid_static="1" burnable="1" autoignition_temperature="0"
    fire_hp="0" on_fire_flame_material="no_such_flame" wang_color="ff1e2d3c" />
  <Reaction probability="25" input_cell1="acid" input_cell2="base" output_cell1="salt" output_cell2="brine"
    audio_fx_volume_1="2" />
  <Reaction probability="50" input_cell1="acid" input_cell2="stone" output_cell1="salt"
    output_cell2="stone" />
  <Reaction probability="100" input_cell1="seed" input_cell2="base" output_cell1="salt" output_cell2="brine"
    direction="bottom" />
  <Reaction probability="100" input_cell1="mixer" input_cell2="base" input_cell3="catalyst"
    output_cell1="salt" output_cell2="brine" output_cell3="spent" />
  <Reaction fast_reaction="1" probability="100" input_cell1="fizz" input_cell2="base" output_cell1="salt"
    output_cell2="base" />
  <Reaction probability="100" input_cell1="powder_keg" input_cell2="base" output_cell1="salt"
    output_cell2="base">
    <ExplosionConfig cell_explosion_probability="1" cell_explosion_radius_min="3"
      cell_explosion_radius_max="4" />
  </Reaction>
  <ReqReaction probability="30" input_cell1="moss" input_cell2="water" output_cell1="dry_moss"
    output_cell2="air" />
  <ReqReaction probability="100" input_cell1="lichen" input_cell2="water" output_cell1="dry_moss"
    output_cell2="air" direction="bottom" />
</Materials>)";

// A seed whose next draw satisfies the test.
template <typename Pred> uint32_t FindSeed(Pred wanted)
{
    for (uint32_t seed = 1;; ++seed) {
        uint32_t state = seed;
        const int32_t r = grid::RandomStepSeed(state);
        if (wanted(r, state)) {
            return seed;
        }
    }
}

class ReactionsTest : public LogCapture
{
protected:
    static void SetUpTestSuite()
    {
        sMaterials = new CellFactory();
        ReadMaterialsText(*sMaterials, kReactionMaterials);
    }

    static int32_t Id(const std::string& name) { return sMaterials->GetType(name); }
    grid::ICell* Put(int32_t x, int32_t y, const std::string& name)
    {
        return world.CreateCell(x, y, Id(name), true);
    }
    int32_t MaterialAt(int32_t x, int32_t y)
    {
        grid::ICell* cell = world.GetChunkMap()->GetCell(x, y);
        return cell ? cell->GetMaterial() : 0;
    }
    // (10, 10) holds `centre`, its four neighbours `around`.
    grid::ICell* Surround(const std::string& centre, const std::string& around)
    {
        for (const auto& [dx, dy] : {std::pair{-1, 0}, std::pair{1, 0}, std::pair{0, -1}, std::pair{0, 1}}) {
            Put(10 + dx, 10 + dy, around);
        }
        return Put(10, 10, centre);
    }
    static const CellReaction& SlowReaction(const std::string& a, const std::string& b)
    {
        const ReactionTable& table = sMaterials->GetSlowReactions();
        return *table.cells[static_cast<std::size_t>(Id(b)) * table.width + Id(a)].front();
    }

    static CellFactory* sMaterials;
    TestGridWorld world{sMaterials};
};

CellFactory* ReactionsTest::sMaterials = nullptr;

// acid + base has probability 25 (2500); acid's reaction limit is 5000 (from acid + stone), so a roll of
// 2501 passes the limit and fails only the reaction's own test.
TEST_F(ReactionsTest, RollEqualToTheProbabilityApplies)
{
    for (const int32_t roll : {2500, 2501}) {
        SCOPED_TRACE(roll);
        world.mSoundSums.Clear();
        grid::ICell* acid = Surround("acid", "base");
        world.seed = FindSeed([roll](int32_t r, uint32_t) { return r % 10001 == roll; });
        acid->CheckReactions(&world, 10, 10);
        const bool applied = roll == 2500;
        EXPECT_EQ(MaterialAt(10, 10), applied ? Id("salt") : Id("acid"));
        const grid::MaterialSoundSum& hiss =
            world.mSoundSums.Get(grid::MaterialSoundCategory::ChemicalReactionHiss);
        EXPECT_FLOAT_EQ(hiss.weight, applied ? 2.0f : 0.0f);
        EXPECT_FLOAT_EQ(hiss.x, applied ? 20.0f : 0.0f);
        int32_t brine = 0;
        for (const auto& [x, y] :
             {std::pair{9, 10}, std::pair{11, 10}, std::pair{10, 9}, std::pair{10, 11}}) {
            brine += MaterialAt(x, y) == Id("brine") ? 1 : 0;
        }
        EXPECT_EQ(brine, applied ? 1 : 0);
    }
}

TEST_F(ReactionsTest, DirectedReactionNeedsTheNeighbourOnItsSide)
{
    const CellReaction& reaction = SlowReaction("seed", "base");
    ASSERT_EQ(reaction.direction, 1);
    struct Side
    {
        int32_t dx, dy;
        bool applies;
    };
    for (const Side& side : {Side{0, -1, false}, Side{0, 1, true}, Side{-1, 0, false}, Side{1, 0, false}}) {
        SCOPED_TRACE(testing::Message() << side.dx << ", " << side.dy);
        grid::ICell* seed = Put(10, 10, "seed");
        grid::ICell* base = Put(10 + side.dx, 10 + side.dy, "base");
        seed->ApplyReaction(&world, 10, 10, reaction, 10 + side.dx, 10 + side.dy, base);
        EXPECT_EQ(MaterialAt(10, 10), side.applies ? Id("salt") : Id("seed"));
        EXPECT_EQ(MaterialAt(10 + side.dx, 10 + side.dy), side.applies ? Id("brine") : Id("base"));
        world.CreateCell(10 + side.dx, 10 + side.dy, 0, true);
    }
}

// The neighbour is on the right and the catalyst on the left: a third place drawn on the neighbour's
// side is mirrored onto the catalyst; up or down finds no catalyst.
TEST_F(ReactionsTest, ThirdInputDrawnOnTheNeighbourUsesTheOppositeSide)
{
    const CellReaction& reaction = SlowReaction("mixer", "base");
    ASSERT_TRUE(reaction.has_input3);
    // RandomStep4 by (seed >> 16) & 3: 0 left, 1 right, 2 up, 3 down.
    for (const uint32_t step : {0u, 1u, 2u, 3u}) {
        SCOPED_TRACE(step);
        grid::ICell* mixer = Put(10, 10, "mixer");
        grid::ICell* base = Put(11, 10, "base");
        Put(9, 10, "catalyst");
        world.seed = FindSeed([step](int32_t, uint32_t state) { return ((state >> 16) & 3u) == step; });
        mixer->ApplyReaction(&world, 10, 10, reaction, 11, 10, base);
        const bool applies = step <= 1;
        EXPECT_EQ(MaterialAt(9, 10), applies ? Id("spent") : Id("catalyst"));
        EXPECT_EQ(MaterialAt(10, 10), applies ? Id("salt") : Id("mixer"));
        EXPECT_EQ(MaterialAt(11, 10), applies ? Id("brine") : Id("base"));
    }
}

TEST_F(ReactionsTest, FastReactionsComeFromTheFastTableOnly)
{
    grid::ICell* fizz = Surround("fizz", "base");
    for (int32_t i = 0; i < 200; ++i) {
        fizz->CheckReactions(&world, 10, 10);
    }
    EXPECT_EQ(MaterialAt(10, 10), Id("fizz"));
    fizz->CheckFastReactions(&world, 10, 10);
    EXPECT_EQ(MaterialAt(10, 10), Id("salt"));
}

// The request carries its own radius; the reaction's shared settings stay as read, and no second
// explosion is asked for while one is pending.
TEST_F(ReactionsTest, ReactionExplosionIsAPrivateCopyAndOnePerFrame)
{
    const CellReaction& reaction = SlowReaction("powder_keg", "base");
    ASSERT_NE(reaction.explosion, nullptr);
    const float shared_radius = reaction.explosion->explosion_radius;
    for (int32_t i = 0; i < 2; ++i) {
        grid::ICell* keg = Put(10, 10, "powder_keg");
        keg->ApplyReaction(&world, 10, 10, reaction, 11, 10, Put(11, 10, "base"));
        EXPECT_EQ(MaterialAt(10, 10), Id("salt"));
    }
    ASSERT_EQ(world.explosions.size(), 1u);
    EXPECT_GE(world.explosions[0].radius, 3);
    EXPECT_LE(world.explosions[0].radius, 4);
    EXPECT_FLOAT_EQ(reaction.explosion->explosion_radius, shared_radius);
    EXPECT_TRUE(reaction.explosion->never_cache);
}

// moss needs water next to it (probability 30); lichen needs it below.
TEST_F(ReactionsTest, RequiredReactionConvertsWhenTheNeededNeighbourIsMissing)
{
    struct Case
    {
        const char* material;
        int32_t water_dx, water_dy; // (0, 0): no water
        int32_t roll;
        bool converts;
    };
    const Case cases[] = {
        {"moss", 0, 0, 0, true},    {"moss", -1, 0, 0, false},   {"moss", 0, 1, 0, false},
        {"moss", 0, 0, 3000, true}, {"moss", 0, 0, 3001, false}, {"lichen", 0, -1, 0, true},
        {"lichen", 1, 0, 0, true},  {"lichen", 0, 1, 0, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message()
                     << c.material << " water " << c.water_dx << ", " << c.water_dy << " roll " << c.roll);
        TestGridWorld local(sMaterials);
        grid::ICell* cell = local.CreateCell(10, 10, Id(c.material), true);
        if (c.water_dx != 0 || c.water_dy != 0) {
            local.CreateCell(10 + c.water_dx, 10 + c.water_dy, Id("water"), true);
        }
        EXPECT_EQ(cell->CheckRequiredReactions(&local, 10, 10, c.roll), c.converts);
        grid::ICell* now = local.GetChunkMap()->GetCell(10, 10);
        EXPECT_EQ(now->GetMaterial(), c.converts ? Id("dry_moss") : Id(c.material));
    }
}

// An unset or unknown material index would otherwise empty the cell's place.
TEST_F(ReactionsTest, ConvertToIgnoresIndicesOutsideTheRegistry)
{
    grid::ICell* acid = Put(10, 10, "acid");
    for (const int32_t index : {-1, sMaterials->GetTypeCount(), sMaterials->GetTypeCount() + 5}) {
        acid->ConvertTo(&world, 10, 10, index);
        ASSERT_EQ(world.GetChunkMap()->GetCell(10, 10), acid) << index;
    }
    // A material whose flame is unknown (index -1) and has no fire hp stays when it catches fire.
    grid::ICell* torch = Put(11, 10, "torch");
    for (int32_t i = 0; i < 20 && !torch->IsOnFire(); ++i) {
        torch->Ignite(&world, 11, 10, 50);
    }
    EXPECT_TRUE(torch->IsOnFire());
    EXPECT_EQ(world.GetChunkMap()->GetCell(11, 10), torch);
}

// [SECTION] Our materials

class OurReactionsTest : public LogCapture
{
protected:
    static void SetUpTestSuite()
    {
        sFactory = new CellFactory();
        sFactory->LoadMaterials(RepoMaterialsFile());
    }
    static CellFactory* sFactory;
};

CellFactory* OurReactionsTest::sFactory = nullptr;

// A burning cell reacts as fire: burning oil in water goes out as a fire does, in a wisp of smoke; oil
// that does not burn never reacts with water.
TEST_F(OurReactionsTest, BurningCellReactsAsFire)
{
    for (const bool burning : {false, true}) {
        SCOPED_TRACE(burning);
        TestGridWorld world(sFactory);
        for (const auto& [dx, dy] : {std::pair{-1, 0}, std::pair{1, 0}, std::pair{0, -1}, std::pair{0, 1}}) {
            world.CreateCell(10 + dx, 10 + dy, sFactory->GetType("water"), true);
        }
        auto* oil =
            static_cast<grid::ICellBurnable*>(world.CreateCell(10, 10, sFactory->GetType("oil"), true));
        if (burning) {
            oil->SetOnFire(&world, 10, 10, 40);
        }
        for (int32_t i = 0; i < 2000 && world.GetChunkMap()->GetCell(10, 10) == oil; ++i) {
            oil->CheckReactions(&world, 10, 10);
        }
        EXPECT_EQ(world.GetChunkMap()->GetCell(10, 10)->GetMaterial(),
                  sFactory->GetType(burning ? "smoke" : "oil"));
    }
}

// Lava under water: the layer where they meet turns to rock, and water boils off as steam.
TEST_F(OurReactionsTest, LavaMeetsWaterAndLeavesRockAndSteam)
{
    DirectGridScene scene(sFactory);
    scene.Box(70, 90, 90, 120);
    const int32_t box_rock = scene.Count("rock");
    for (int32_t y = 104; y < 120; ++y) {
        for (int32_t x = 71; x < 90; ++x) {
            scene.Put(x, y, y >= 116 ? "lava" : "water");
        }
    }
    const int32_t lava = scene.Count("lava");
    const int32_t water = scene.Count("water");
    int32_t most_steam = 0;
    for (int32_t i = 0; i < 100; ++i) {
        scene.Run(20);
        most_steam = std::max(most_steam, scene.Count("steam"));
    }
    EXPECT_GT(scene.Count("rock"), box_rock);
    EXPECT_LT(scene.Count("lava"), lava);
    EXPECT_LT(scene.Count("water"), water);
    EXPECT_GT(most_steam, 0);
    // Rock seals what lava is left: nothing of it touches water any more.
    for (int32_t y = 91; y < 120; ++y) {
        for (int32_t x = 71; x < 90; ++x) {
            if (scene.MaterialAt(x, y) != scene.Id("lava")) {
                continue;
            }
            for (const auto& [dx, dy] :
                 {std::pair{-1, 0}, std::pair{1, 0}, std::pair{0, -1}, std::pair{0, 1}}) {
                EXPECT_NE(scene.MaterialAt(x + dx, y + dy), scene.Id("water")) << x << ", " << y;
            }
        }
    }
}

// What each reaction of our materials turns into the matter of a family must come from that family:
// water and its steam only from water, steam, ice or snow; the shower's rain and its steam only from
// rain; sand only from sand. Each input becomes its own output (a required reaction changes only its
// first input), and an empty neighbour given a material would be matter from nothing.
TEST_F(OurReactionsTest, NoReactionMakesWaterRainOrSandFromAnythingElse)
{
    struct Family
    {
        std::vector<std::string> members;
        std::vector<std::string> sources;
    };
    const Family families[] = {
        {{"water", "steam"}, {"water", "steam", "ice_static", "snow"}},
        {{"rain_water", "rain_steam"}, {"rain_water", "rain_steam"}},
        {{"sand"}, {"sand"}},
    };
    const auto name_of = [](int32_t id) { return id > 0 ? sFactory->GetName(id) : std::string("air"); };
    const auto count_in = [&](const std::vector<std::string>& names, const std::vector<int32_t>& ids) {
        return std::count_if(ids.begin(), ids.end(), [&](int32_t id) {
            return id >= 0 && std::find(names.begin(), names.end(), name_of(id)) != names.end();
        });
    };
    std::vector<std::pair<const CellReaction*, bool>> all; // the reaction, whether it is a required one
    for (const ReactionTable* table : {&sFactory->GetSlowReactions(), &sFactory->GetFastReactions()}) {
        for (const std::vector<CellReaction*>& list : table->cells) {
            for (const CellReaction* reaction : list) {
                all.emplace_back(reaction, false);
            }
        }
    }
    for (const std::vector<CellReaction*>& list : sFactory->GetRequiredReactions()) {
        for (const CellReaction* reaction : list) {
            all.emplace_back(reaction, true);
        }
    }
    ASSERT_GT(all.size(), 20u);
    for (const auto& [r, required] : all) {
        std::vector<int32_t> inputs = {r->input1};
        std::vector<int32_t> outputs = {r->output1};
        if (!required) {
            inputs.push_back(r->input2);
            outputs.push_back(r->output2);
        }
        if (!required && r->has_input3 && r->output3 >= 0) {
            inputs.push_back(r->input3);
            outputs.push_back(r->output3);
        }
        for (const Family& family : families) {
            EXPECT_LE(count_in(family.members, outputs), count_in(family.sources, inputs))
                << name_of(r->input1) << " + " << name_of(r->input2) << " -> " << name_of(r->output1) << " + "
                << name_of(r->output2) << (required ? " (required)" : "");
        }
    }
}
} // namespace
