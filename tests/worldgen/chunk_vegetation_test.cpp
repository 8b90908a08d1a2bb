// Vegetation of generated chunks: grass, trees and ceiling plants the same on every run and any number
// of workers, ceiling plants off a chunk's last rows, pending trees, props, and loaded chunks planting
// nothing.

#include "grid/cells/cell.h"
#include "grid/cells/cell_factory.h"
#include "grid/save_folder.h"
#include "grid/streaming/world_chunk_job.h"
#include "grid/streaming/world_streaming.h"
#include "grid/world/grid_world.h"
#include "procedural_utils/biome/biome_materials.h"
#include "procedural_utils/biome/biome_terrain.h"
#include "procedural_utils/worldgen_tunables.h"
#include "support/data_set_materials.h"
#include "utils/jobs/job_queue.h"

#include <algorithm>
#include <gtest/gtest.h>
#include <set>
#include <tuple>

namespace {

// Materials are looked up by name, so the tests do not depend on how the data set numbers them.
int32_t Id(const std::string& name)
{
    return DataSetMaterials().GetType(name);
}

using Planted = std::tuple<int32_t, int32_t, const VegetationRule*>;

// Records what the chunks plant.
class RecordingMaterials : public BiomeMaterials
{
public:
    bool InsertTree(GameWorld*, grid::GridWorld*, const VegetationRule& rule, int32_t x, int32_t y) override
    {
        // Keeps the rule's address and not a copy, so two records are equal only if they name the
        // very same rule object. The rule list must therefore not be rebuilt between runs that are
        // compared.
        trees.emplace_back(x, y, &rule);
        return true;
    }
    bool InsertCeilingPlant(GameWorld*, grid::GridWorld*, const VegetationRule& rule, int32_t x,
                            int32_t y) override
    {
        ceiling.emplace_back(x, y, &rule);
        return true;
    }
    std::vector<Planted> trees;
    std::vector<Planted> ceiling;
};

// The trees' debugging on for a scope.
class DebuggingTrees
{
public:
    DebuggingTrees() { worldgen::GetWorldgenTunables().DEBUG_TREES = true; }
    // Puts back false and not the former value, so these scopes must not be nested. The setting is
    // global and would otherwise leak into later tests.
    ~DebuggingTrees() { worldgen::GetWorldgenTunables().DEBUG_TREES = false; }
    // A copy's destructor would switch the debugging off while the first object is still in scope.
    DebuggingTrees(const DebuggingTrees&) = delete;
    DebuggingTrees& operator=(const DebuggingTrees&) = delete;
};

// Sand hills under a rock ceiling: rock down to row 60, air, then sand from a surface that steps
// every 37 cells.
class HillTerrain : public worldgen::BiomeTerrain
{
public:
    HillTerrain() : BiomeTerrain(99) {}
    grid::CellData* GetMaterialAt(int32_t x, int32_t y) override
    {
        if (y < 60) {
            return DataSetMaterials().GetCellData(Id("rock"));
        }
        // The remainder of a negative number can be negative in C++, so 3 is added and the
        // remainder taken again to land in 0 to 2. For x 40 the step is 1 and the surface 301; for
        // x -50 it is -1, which becomes 2, so 302.
        const int32_t surface = 300 + ((x / 37) % 3 + 3) % 3;
        return y >= surface ? DataSetMaterials().GetCellData(Id("sand")) : nullptr;
    }
};

// Builds a rule that differs from the others in width and seed alone; the flags and image size
// that decide its kind are set by the caller.
VegetationRule Rule(float width, float seed)
{
    VegetationRule rule;
    rule.tree_width = width;
    rule.rand_seed = seed;
    rule.tree_probability = 0.9f;
    rule.tree_material_id = Id("grass");
    return rule;
}

class ChunkVegetation : public SaveFolderTest
{
protected:
    // The materials are read before the save folder stands in for the file system.
    static void SetUpTestSuite() { DataSetMaterials(); }

    // Links the objects by raw pointer, materials to biome and biome to terrain, so a change a
    // test makes to the rules or the biome reaches the terrain without setting it up again.
    ChunkVegetation()
    {
        VegetationRule tree = Rule(40.0f, 10.0f);
        tree.image_width = 10;
        tree.image_height = 20;
        VegetationRule grass = Rule(30.0f, 20.0f);
        grass.is_grass = true;
        VegetationRule ceiling = Rule(25.0f, 30.0f);
        ceiling.is_ceiling_plant = true;
        VegetationRule none = Rule(0.0f, 40.0f);
        VegetationRule negative = Rule(-5.0f, 50.0f);
        // The order matters: the tests identify a plant's rule by its place here, 0 for the image
        // tree and 2 for the ceiling plant. The last two have widths of 0 and -5 and must yield
        // nothing.
        materials.mVegetationRules = {tree, grass, ceiling, none, negative};
        biome.noise_biome_edges = false;
        biome.mBiomeMaterials = &materials;
        terrain.SetBiomeMap({&biome}, 1, 1, 0.0, 0.0);
    }

    // Generates chunk (cx, 0) in a new world and returns what it planted, with the grass cells.
    struct Result
    {
        std::vector<Planted> trees;
        std::vector<Planted> ceiling;
        std::vector<std::pair<int32_t, int32_t>> grass;
    };
    // Clears the records first, so the result holds what this one chunk planted. Grass never
    // passes through the recording methods, which is why it is gathered from the cells afterwards.
    Result Generate(int32_t cx, JobQueue* pool)
    {
        materials.trees.clear();
        materials.ceiling.clear();
        // A new world for each call, so no chunk from an earlier run is already there and
        // generation really happens again.
        grid::GridWorld world{nullptr, false, 64, 64, &terrain, &DataSetMaterials(), {nullptr, pool}};
        Load(world, cx);
        Result result{materials.trees, materials.ceiling, {}};
        for (int32_t y = 0; y < 512; ++y) {
            for (int32_t x = cx * 512; x < cx * 512 + 512; ++x) {
                // Air has no cell, so a null pointer here is an ordinary result.
                grid::ICell* cell = world.GetChunkMap()->GetCell(x, y);
                if (cell && cell->GetMaterial() == Id("grass")) {
                    result.grass.emplace_back(x, y);
                }
            }
        }
        return result;
    }
    static void Load(grid::GridWorld& world, int32_t cx)
    {
        // Request, wait, then take over: with each pending job waited for, ProcessFinishedChunks
        // finds them done and the chunk is in the world when this returns. Without the wait a test
        // would race with the workers.
        world.RequestChunk(world.GetChunkMap(), cx, 0);
        for (auto& [key, job] : world.GetThreadImpl()->GetChunkStreaming().pending.Jobs()) {
            grid::WaitForChunkJob(*job);
        }
        world.ProcessFinishedChunks();
    }

    // Declared in the order in which they depend on each other. Destruction runs backwards, so the
    // terrain goes before the biome it points to, and the biome before its materials.
    RecordingMaterials materials;
    Biome biome;
    HillTerrain terrain;
};

TEST_F(ChunkVegetation, AChunkPlantsTheSameOnEveryRunAndAnyNumberOfWorkers)
{
    const Result first = Generate(0, nullptr);
    // Two empty results would also compare equal, so each kind must have planted something before
    // the runs are compared.
    EXPECT_FALSE(first.trees.empty());
    EXPECT_FALSE(first.ceiling.empty());
    EXPECT_FALSE(first.grass.empty());
    JobQueue eight(8, 256);
    const Result again = Generate(0, &eight);
    EXPECT_EQ(again.trees, first.trees);
    EXPECT_EQ(again.ceiling, first.ceiling);
    EXPECT_EQ(again.grass, first.grass);
    EXPECT_NE(Generate(1, &eight).trees, first.trees);

    for (const auto& [x, y, rule] : first.trees) {
        // Compares addresses: of the fixture's rules, the first is the one expected to reach
        // InsertTree.
        EXPECT_EQ(rule, &materials.mVegetationRules[0]);
        // Trees stand on the sand surface, grass lies on it.
        EXPECT_EQ(y, 300 + ((x / 37) % 3));
    }
    for (const auto& [x, y] : first.grass) {
        // One row above the sand's first row, in the air.
        EXPECT_EQ(y, 299 + ((x / 37) % 3));
    }
    for (const auto& [x, y, rule] : first.ceiling) {
        // Rock fills rows 0 to 59, so the first open row under it is 60.
        EXPECT_EQ(y, 60);
        EXPECT_EQ(rule, &materials.mVegetationRules[2]);
    }
}

TEST_F(ChunkVegetation, RulesWithoutAPositiveWidthPlaceNothing)
{
    std::vector<VegetationCandidate> candidates;
    EXPECT_EQ(terrain.GetVegetationCandidates(candidates, 0, 0, 512), &biome);
    EXPECT_FALSE(candidates.empty());
    for (const VegetationCandidate& candidate : candidates) {
        // The width is also the step from one candidate to the next, and a step of 0 could not
        // move along the row.
        EXPECT_GT(candidate.rule->tree_width, 0.0f);
        // Each lies in the slot of its step, which may start before the span.
        EXPECT_GT(candidate.x, -candidate.rule->tree_width);
        // For the tree rule of width 40 the bounds are -40 and 552, one step beyond either end of
        // the 512 columns.
        EXPECT_LT(candidate.x, 512.0 + candidate.rule->tree_width);
    }
}

TEST_F(ChunkVegetation, CeilingPlantsNeverHangInAChunksLastTwoRows)
{
    // The ceiling is the chunk's last rows: rock down to row 510 of chunk (0, 0).
    class LowCeiling : public worldgen::BiomeTerrain
    {
    public:
        // bottom is the first open row: rock fills the rows above it.
        explicit LowCeiling(int32_t bottom) : BiomeTerrain(99), mBottom(bottom) {}
        grid::CellData* GetMaterialAt(int32_t, int32_t y) override
        {
            return y < mBottom ? DataSetMaterials().GetCellData(Id("rock")) : nullptr;
        }
        int32_t mBottom;
    };
    // The plant would hang in the row called bottom. Row 509 is still allowed, while 510 is one of
    // the last two of the chunk's 512 rows, 510 and 511, so nothing may be planted.
    for (const int32_t bottom : {509, 510}) {
        LowCeiling low(bottom);
        // The world is given this terrain in place of the fixture's, so it needs a biome map of
        // its own.
        low.SetBiomeMap({&biome}, 1, 1, 0.0, 0.0);
        materials.ceiling.clear();
        grid::GridWorld world{nullptr, false, 64, 64, &low, &DataSetMaterials()};
        Load(world, 0);
        EXPECT_EQ(materials.ceiling.empty(), bottom == 510) << bottom;
    }
}

// Five caves stacked in every column: every ceiling draws for the candidate, and a lower ceiling whose
// draw passes takes its plant from a higher one, so the plants hang mostly from the lower caves.
TEST_F(ChunkVegetation, ACeilingPlantHangsFromTheLowestCeilingWhoseDrawPasses)
{
    class StackedCaves : public worldgen::BiomeTerrain
    {
    public:
        StackedCaves() : BiomeTerrain(99) {}
        grid::CellData* GetMaterialAt(int32_t, int32_t y) override
        {
            // Bands of 40 rows alternate between rock and air, which puts the first open rows at
            // 40, 120, 200, 280 and 360. The limit of 400 keeps a sixth rock band from starting.
            return y < 400 && (y / 40) % 2 == 0 ? DataSetMaterials().GetCellData(Id("rock")) : nullptr;
        }
    };
    StackedCaves caves;
    caves.SetBiomeMap({&biome}, 1, 1, 0.0, 0.0);
    // A narrow width gives many candidates, about 128 over 512 columns, enough for the comparisons
    // of averages and counts below to mean something.
    VegetationRule ceiling = Rule(4.0f, 30.0f);
    ceiling.is_ceiling_plant = true;
    materials.mVegetationRules = {ceiling};
    grid::GridWorld world{nullptr, false, 64, 64, &caves, &DataSetMaterials()};
    Load(world, 0);
    ASSERT_GT(materials.ceiling.size(), 40u);
    std::set<int32_t> columns;
    int64_t depth = 0;
    for (const auto& [x, y, rule] : materials.ceiling) {
        // insert reports false for a column already seen, which would mean that a higher ceiling
        // kept its plant as well.
        EXPECT_TRUE(columns.insert(x).second) << "two plants in column " << x;
        // The five open rows are 80 apart, so each leaves 40: 360 is 4 * 80 + 40.
        EXPECT_EQ(y % 80, 40) << "right under a ceiling";
        depth += y;
    }
    // An even spread over the five ceilings would average 200, so a greater mean shows the pull
    // towards the lower ones. The size is cast to keep the division signed.
    const int64_t mean_y = depth / static_cast<int64_t>(materials.ceiling.size());
    EXPECT_GT(mean_y, 200) << "the third cave's ceiling is at 200";
    EXPECT_GT(std::count_if(materials.ceiling.begin(), materials.ceiling.end(),
                            [](const Planted& plant) { return std::get<1>(plant) == 360; }),
              std::count_if(materials.ceiling.begin(), materials.ceiling.end(),
                            [](const Planted& plant) { return std::get<1>(plant) == 40; }))
        << "the lowest ceiling holds more plants than the highest";
}

TEST_F(ChunkVegetation, ATreeWaitsForItsChunksAndForBeingOffScreen)
{
    VegetationRule safe = Rule(40.0f, 1.0f);
    safe.check_safety = true;
    safe.image_width = 10;
    safe.image_height = 20;
    grid::IntRect camera{500, 250, 100, 100};
    // Reads camera by reference, so assigning to it further down moves the view without setting
    // the hook again.
    terrain.GetGameHooks().camera_rect = [&camera](grid::IntRect& out) {
        out = camera;
        return true;
    };
    // Made without a terrain, so chunks appear only where the test puts them.
    grid::GridWorld world{nullptr, false, 64, 64, nullptr, &DataSetMaterials()};
    world.GetChunkMap()->SetChunk(ChunkCoord(0, 0), new GridChunk(512, 512));
    // The tree's box reaches 10 cells to the right, from 510 to 520, past column 511 and into
    // chunk (1, 0), which is not there yet. The tree is put aside and the call answers false.
    EXPECT_FALSE(terrain.TryInsertTree(nullptr, &world, safe, 510, 300));
    ASSERT_EQ(terrain.GetPendingTrees().size(), 1u);

    // Chunk (1, 0) is still absent, so the retry has to keep the tree.
    terrain.RetryPendingTrees(&world, true);
    EXPECT_EQ(terrain.GetPendingTrees().size(), 1u);
    world.GetChunkMap()->SetChunk(ChunkCoord(1, 0), new GridChunk(512, 512));
    // Both chunks are present now, but the camera covers x 500 to 600 and y 250 to 350, where the
    // tree would pop up in view.
    terrain.RetryPendingTrees(&world, true);
    EXPECT_EQ(terrain.GetPendingTrees().size(), 1u) << "on screen";
    camera = {2000, 250, 100, 100};
    // The tree could be planted by now; false tells the retry that no chunk has changed, and it
    // leaves the list as it is.
    terrain.RetryPendingTrees(&world, false);
    EXPECT_EQ(terrain.GetPendingTrees().size(), 1u) << "no chunk changed";
    terrain.RetryPendingTrees(&world, true);
    EXPECT_TRUE(terrain.GetPendingTrees().empty());
    ASSERT_EQ(materials.trees.size(), 1u);
    // The recorded address is that of safe itself, so a waiting tree refers to its rule and does
    // not copy it. A rule must outlive the trees that wait on it.
    EXPECT_EQ(materials.trees[0], Planted(510, 300, &safe));

    // The box touching the camera only on its edge counts as on screen.
    camera = {520, 0, 100, 100};
    // The box of a tree at 510 ends at 520, exactly the camera's left edge; at 509 it ends at 519
    // and misses it.
    EXPECT_TRUE(worldgen::IsTreeBoxOnScreen(terrain.GetGameHooks(), safe, 510, 100));
    EXPECT_FALSE(worldgen::IsTreeBoxOnScreen(terrain.GetGameHooks(), safe, 509, 100));
}

// While the trees are debugged, each image tree the chunk tries shows once, there: placed, or not (a
// tree waiting for its chunks is not placed); a visual plant and a pending tree planted later show
// nothing.
TEST_F(ChunkVegetation, WhileTreesAreDebuggedEachTriedImageTreeShowsWhetherItWasPlaced)
{
    VegetationRule plain = Rule(40.0f, 1.0f);
    plain.image_width = 10;
    plain.image_height = 20;
    VegetationRule safe = plain;
    safe.check_safety = true;
    // Has no image size and is marked visual, so it is planted like the others but must not be
    // reported.
    VegetationRule visual = Rule(40.0f, 2.0f);
    visual.is_visual = true;
    std::vector<std::pair<Planted, bool>> shown; // with whether the tree was placed
    terrain.GetGameHooks().debug_tree = [&shown](const worldgen::TreeDebugMark& mark) {
        shown.emplace_back(Planted(mark.x, mark.y, mark.rule), mark.placed);
    };
    grid::GridWorld world{nullptr, false, 64, 64, nullptr, &DataSetMaterials()};
    world.GetChunkMap()->SetChunk(ChunkCoord(0, 0), new GridChunk(512, 512));
    // The same call as in the scope below, made with debugging off, to show that the setting and
    // not the hook alone decides.
    EXPECT_TRUE(terrain.TryInsertTree(nullptr, &world, plain, 100, 300));
    EXPECT_TRUE(shown.empty()) << "nothing while not debugging";
    {
        DebuggingTrees debugging;
        EXPECT_TRUE(terrain.TryInsertTree(nullptr, &world, plain, 100, 300));
        // Reaches into the absent chunk (1, 0), so it is reported as not placed and joins the
        // waiting trees.
        EXPECT_FALSE(terrain.TryInsertTree(nullptr, &world, safe, 510, 300));
        EXPECT_TRUE(terrain.TryInsertTree(nullptr, &world, visual, 200, 300));
        ASSERT_EQ(terrain.GetPendingTrees().size(), 1u);
        world.GetChunkMap()->SetChunk(ChunkCoord(1, 0), new GridChunk(512, 512));
        // Plants the waiting tree. Its mark was already given when it was first tried, so no
        // second one may follow.
        terrain.RetryPendingTrees(&world, true);
        EXPECT_TRUE(terrain.GetPendingTrees().empty());
        // A biome without materials plants nothing, and the refused tree is marked all the same.
        biome.mBiomeMaterials = nullptr;
        EXPECT_FALSE(terrain.TryInsertTree(nullptr, &world, plain, 300, 300));
        biome.mBiomeMaterials = &materials;
    }
    // In the order of the calls. The tree at 510 appears once, as not placed, although it was
    // planted later.
    const std::vector<std::pair<Planted, bool>> expected = {{Planted(100, 300, &plain), true},
                                                            {Planted(510, 300, &safe), false},
                                                            {Planted(300, 300, &plain), false}};
    EXPECT_EQ(shown, expected);
    // The plain tree before and inside the scope, the visual plant and the waiting tree make 4;
    // the one refused for lack of materials is not recorded.
    EXPECT_EQ(materials.trees.size(), 4u) << "the visual plant and the pending tree were planted";
}

TEST_F(ChunkVegetation, AChunkLoadedFromItsFilePlantsNothing)
{
    grid::GridWorld world{nullptr, false, 64, 64, &terrain, &DataSetMaterials()};
    Load(world, 0);
    const size_t planted = materials.trees.size() + materials.ceiling.size();
    // If nothing had been planted the first time, an unchanged count after loading would prove
    // nothing.
    EXPECT_GT(planted, 0u);
    // Writes the chunk out and takes it from the world, which the next check confirms. The second
    // Load then has a file to read and does not generate.
    world.GetThreadImpl()->IMPL_SaveWorldChunk(&world, 0, 0, false);
    ASSERT_EQ(world.GetChunkMap()->FindChunk(0, 0), nullptr);
    Load(world, 0);
    ASSERT_NE(world.GetChunkMap()->FindChunk(0, 0), nullptr);
    // The records are not cleared in between, so a chunk that planted again would raise this
    // count.
    EXPECT_EQ(materials.trees.size() + materials.ceiling.size(), planted);
}

// Records the props that become bodies.
class PropBodies : public grid::ICellBodyHooks
{
public:
    b2Body* CreatePhysicsBody(int32_t x, int32_t y, const grid::IntMap& mask, int32_t material, bool,
                              const kuvo::CArray2D<uint32_t>*) override
    {
        made.push_back({x, y, mask.GetWidth(), material});
        // No physics is needed: the call itself is what the tests look at.
        return nullptr;
    }
    struct Made
    {
        int32_t x, y, w, material;
        // Lets whole lists of bodies be compared, both between runs and with an expected one.
        bool operator==(const Made&) const = default;
    };
    std::vector<Made> made;
};

TEST_F(ChunkVegetation, PropsAreScatteredTheSameWayEveryTimeAndOnlyOverCells)
{
    kuvo::CArray2D<uint32_t> picture(4, 3);
    picture.Fill(0xFF808080u);
    BiomeProp prop;
    // Equal bounds fix the number of props tried at 3, so the position is what decides how many
    // are made.
    prop.min_count = 3;
    prop.max_count = 3;
    prop.seed_offset = 17.0;
    prop.material = Id("wood");
    prop.image = &picture;
    materials.mProps = {prop};
    std::vector<std::vector<PropBodies::Made>> runs;
    for (int run = 0; run < 2; ++run) {
        PropBodies bodies;
        grid::GridWorld world{nullptr, false, 64, 64, &terrain, &DataSetMaterials()};
        // Set before the chunk is loaded, because the props are made during the load.
        world.SetBodyHooks(&bodies);
        Load(world, 0);
        for (const PropBodies::Made& made : bodies.made) {
            // Wood turns into a physics body, while the sand prop of the next test turns into
            // cells.
            EXPECT_EQ(made.material, Id("wood"));
            // Only where every pixel covers a cell: in the rock above row 60 or in the sand below 302.
            EXPECT_TRUE(made.y + 3 <= 60 || made.y >= 302) << made.y;
        }
        runs.push_back(bodies.made);
        world.SetBodyHooks(nullptr);
    }
    EXPECT_EQ(runs[0], runs[1]);
    EXPECT_FALSE(runs[0].empty());
    // Three are tried, but one that lands partly over air is dropped, so fewer may remain.
    EXPECT_LE(runs[0].size(), 3u);

    // Over air nothing is made; over cells the prop replaces them.
    PropBodies bodies;
    grid::GridWorld world{nullptr, false, 64, 64, nullptr, &DataSetMaterials()};
    world.SetBodyHooks(&bodies);
    world.GetChunkMap()->SetChunk(ChunkCoord(0, 0), new GridChunk(512, 512));
    terrain.InsertPropAt(nullptr, &world, materials.mProps[0], 10, 10);
    EXPECT_TRUE(bodies.made.empty());
    // Puts sand under the whole 4 by 3 picture, columns 10 to 13 and rows 10 to 12, since a single
    // open pixel would stop the prop.
    for (int32_t y = 10; y < 13; ++y) {
        for (int32_t x = 10; x < 14; ++x) {
            world.CreateCell(x, y, Id("sand"), true);
        }
    }
    terrain.InsertPropAt(nullptr, &world, materials.mProps[0], 10, 10);
    // The position given is the picture's top-left corner, and the mask is as wide as the picture.
    EXPECT_EQ(bodies.made, (std::vector<PropBodies::Made>{{10, 10, 4, Id("wood")}}));
    world.SetBodyHooks(nullptr);
}

TEST_F(ChunkVegetation, APropOfACellMaterialBecomesCellsInItsPixelsColours)
{
    // A cross: the corners are transparent and keep the cells they cover.
    kuvo::CArray2D<uint32_t> picture(3, 3);
    picture.Fill(0u);
    // Row by row in a 3 by 3 picture these are the middle of the top row, the whole second row and
    // the middle of the bottom row.
    for (const int32_t i : {1, 3, 4, 5, 7}) {
        picture.GetData()[i] = 0xFF102030u;
    }
    BiomeProp prop;
    prop.material = Id("sand");
    prop.image = &picture;
    PropBodies bodies;
    grid::GridWorld world{nullptr, false, 64, 64, nullptr, &DataSetMaterials()};
    world.SetBodyHooks(&bodies);
    world.GetChunkMap()->SetChunk(ChunkCoord(0, 0), new GridChunk(512, 512));
    // Rock under all nine pixels shows both outcomes: replaced by sand under the cross, kept at
    // the corners.
    for (int32_t y = 20; y < 23; ++y) {
        for (int32_t x = 20; x < 23; ++x) {
            world.CreateCell(x, y, Id("rock"), true);
        }
    }
    BiomeProp unknown = prop;
    // No material has this number, so the prop must leave the rock as it is, even under opaque
    // pixels.
    unknown.material = -1;
    terrain.InsertPropAt(nullptr, &world, unknown, 20, 20);
    EXPECT_EQ(world.GetChunkMap()->GetCell(21, 21)->GetMaterial(), Id("rock"));

    terrain.InsertPropAt(nullptr, &world, prop, 20, 20);
    EXPECT_TRUE(bodies.made.empty());
    for (int32_t i = 0; i < 9; ++i) {
        // Turns the pixel's index into its cell: i 5 is column 2, row 1, so (22, 21).
        grid::ICell* cell = world.GetChunkMap()->GetCell(20 + i % 3, 20 + i / 3);
        ASSERT_NE(cell, nullptr);
        const bool opaque = picture.GetData()[i] != 0u;
        // A corner pixel is fully transparent and leaves its rock cell in place, where a careless
        // copy would clear it or turn it into sand.
        EXPECT_EQ(cell->GetMaterial(), opaque ? Id("sand") : Id("rock")) << i;
        if (opaque) {
            // Red goes to the cell colour's lowest byte.
            EXPECT_EQ(cell->GetColor(), 0xFF302010u) << i;
        }
    }
    world.SetBodyHooks(nullptr);
}

} // namespace
