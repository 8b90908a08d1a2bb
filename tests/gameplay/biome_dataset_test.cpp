// Our three-biome data set through the world generator: biome materials read from the biome files, and
// the material of every generated cell, the same for a seed however many workers build the world.
#include "component_framework/entity_manager.h"
#include "component_updators/world_props/entity_biome_materials.h"
#include "grid/cells/cell.h"
#include "grid/cells/cell_data.h"
#include "grid/cells/cell_factory.h"
#include "grid/cells/serialize_material.h"
#include "grid/streaming/world_chunk_job.h"
#include "grid/streaming/world_streaming.h"
#include "grid/update/grid_world_thread_impl.h"
#include "grid/world/grid_world.h"
#include "procedural_utils/biome/biome_spawn_scripts.h"
#include "procedural_utils/biome/biome_terrain.h"
#include "procedural_utils/position_random.h"
#include "support/data_set_root.h"
#include "support/log_capture.h"
#include "utils/jobs/job_queue.h"
#include "utils/xml/xml_parser.h"
#include "zoru/image_file.h"

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <set>
#include <string>
#include <unistd.h>

using namespace worldgen;

namespace {

// The data set's tiles of each kind of biome (see tools/make_biome_map).
constexpr IntPair kHillsTile{0, 2};
constexpr IntPair kCavernsTile{3, 3};
constexpr IntPair kRuinsTile{6, 3};
// A world seed the hills are checked in (a new game draws its own).
constexpr uint32_t kShippedWorldSeed = 12345;

class BiomeDataSet : public LogCapture
{
protected:
    void SetUp() override
    {
        LogCapture::SetUp();
        mRoot = std::make_unique<DataSetRoot>();
        mCells.LoadMaterials("data/materials.xml");
        grid::SetMaterialRegistry(&mCells);
        InstallBiomeMaterialsReader();
        GetBiomeSpawnScripts().Reset();
        GetBiomeSpawnScripts().LoadScriptTable("data/scripts/wang_scripts.csv");
    }
    void TearDown() override
    {
        grid::SetMaterialRegistry(nullptr);
        SetBiomeMaterialsReader(nullptr);
        GetBiomeSpawnScripts().Reset();
        mRoot.reset();
        LogCapture::TearDown();
    }

    std::unique_ptr<BiomeTerrain> Build(uint32_t seed, JobQueue* jobs)
    {
        auto terrain = std::make_unique<BiomeTerrain>(seed);
        terrain->Init(&mCells, "data/biome/_biomes_all.xml", "", jobs);
        return terrain;
    }

    // FNV-1a over the material ids of the tile's 512 x 512 cells (-1 for none); also counts the cells
    // with a material.
    static uint64_t HashTile(const BiomeTerrain& terrain, IntPair tile, int32_t* solid = nullptr)
    {
        const auto x0 = static_cast<int32_t>(tile.x * kBiomeTileSize - terrain.GetWangOffsetX());
        const auto y0 = static_cast<int32_t>(tile.y * kBiomeTileSize - terrain.GetWangOffsetY());
        uint64_t hash = 1469598103934665603ull;
        int32_t count = 0;
        for (int32_t y = y0; y < y0 + kBiomeTileSize; ++y) {
            for (int32_t x = x0; x < x0 + kBiomeTileSize; ++x) {
                const grid::CellData* data = terrain.GetCellDataAt(x, y);
                const int32_t id = data ? data->type_id : -1;
                count += data ? 1 : 0;
                hash = (hash ^ static_cast<uint32_t>(id)) * 1099511628211ull;
            }
        }
        if (solid != nullptr) {
            *solid = count;
        }
        return hash;
    }

    std::unique_ptr<DataSetRoot> mRoot;
    CellFactory mCells;
};

} // namespace

TEST_F(BiomeDataSet, EveryBiomeLoadsWithItsMapAndMaterials)
{
    const auto terrain = Build(7, nullptr);
    ASSERT_EQ(terrain->GetBiomes().size(), 3u);
    const auto& map = terrain->GetBiomeMapGrid();
    const Biome* hills = map.Get(kHillsTile.x, kHillsTile.y);
    const Biome* caverns = map.Get(kCavernsTile.x, kCavernsTile.y);
    const Biome* ruins = map.Get(kRuinsTile.x, kRuinsTile.y);
    ASSERT_TRUE(hills && caverns && ruins);
    EXPECT_EQ(hills->type, BIOME_TYPE::BIOME_PROCEDURAL);
    EXPECT_EQ(caverns->type, BIOME_TYPE::BIOME_WANG_TILE);
    EXPECT_EQ(ruins->type, BIOME_TYPE::BIOME_BITMAP);
    ASSERT_NE(ruins->bitmap_data, nullptr);
    EXPECT_EQ(ruins->bitmap_data->GetWidth(), 512);
    // The big wang map replaced the caverns' own; their materials keep the map their file gave them.
    ASSERT_NE(caverns->mBitmapNoise, nullptr);
    EXPECT_EQ(caverns->mBitmapNoise->GetWidth(), WangColumnOfTile(8));
    ASSERT_NE(caverns->mBiomeMaterials->mBitmapNoise, nullptr);
    EXPECT_NE(caverns->mBiomeMaterials->mBitmapNoise, caverns->mBitmapNoise);
    EXPECT_EQ(hills->mBiomeMaterials->mMaterials.size(), 3u);
    EXPECT_EQ(terrain->GetBiomeAtTile(0, 0), map.Get(4, 2));
    // The caverns' layout carries spawn pixels of the wang script table.
    const auto x0 = static_cast<int32_t>(kCavernsTile.x * kBiomeTileSize - terrain->GetWangOffsetX());
    const auto y0 = static_cast<int32_t>(kCavernsTile.y * kBiomeTileSize - terrain->GetWangOffsetY());
    std::vector<BiomeSpawnRecord> spawns;
    terrain->GetSpawnRecords(x0, y0, x0 + kBiomeTileSize, y0 + kBiomeTileSize, spawns);
    ASSERT_FALSE(spawns.empty());
    for (const BiomeSpawnRecord& spawn : spawns) {
        EXPECT_GE(spawn.function, 0);
        EXPECT_EQ(spawn.biome, caverns);
        EXPECT_EQ(std::count(spawns.begin(), spawns.end(), spawn), 1);
    }
    for (const IntPair tile : {kHillsTile, kCavernsTile, kRuinsTile}) {
        int32_t solid = 0;
        HashTile(*terrain, tile, &solid);
        EXPECT_GT(solid, 0) << tile.x;
        EXPECT_LT(solid, kBiomeTileSize * kBiomeTileSize) << tile.x;
    }
}

TEST_F(BiomeDataSet, CellsFollowTheSeedAloneOnAnyNumberOfWorkers)
{
    const auto hashes = [&](uint32_t seed, JobQueue* jobs) {
        const auto terrain = Build(seed, jobs);
        return std::vector<uint64_t>{HashTile(*terrain, kHillsTile), HashTile(*terrain, kCavernsTile),
                                     HashTile(*terrain, kRuinsTile)};
    };
    const std::vector<uint64_t> first = hashes(7, nullptr);
    EXPECT_EQ(hashes(7, nullptr), first);
    JobQueue one(1, 64);
    EXPECT_EQ(hashes(7, &one), first);
    JobQueue eight(8, 64);
    EXPECT_EQ(hashes(7, &eight), first);
    const std::vector<uint64_t> other = hashes(8, &eight);
    EXPECT_NE(other[0], first[0]);
    EXPECT_NE(other[1], first[1]);
    EXPECT_EQ(other[2], first[2]); // the bitmap biome is drawn, not generated
    // Seed 0 builds a world too.
    const std::vector<uint64_t> zero = hashes(0, &eight);
    EXPECT_NE(zero[0], first[0]);
}

// Loose powder that generation leaves over air pours down as soon as its update area wakes, and the
// hills sink under whoever stands on them. In the shipped world the hills around
// the player's start keep their loose earth on rock: a fresh world stands as it was made, and still has
// loose ground to kick up.
TEST_F(BiomeDataSet, TheHillsAroundTheStartLeaveNoLoosePowderHangingOverAir)
{
    const auto terrain = Build(kShippedWorldSeed, nullptr);
    int32_t loose = 0;
    int32_t hanging = 0;
    IntPair first_hanging{0, 0};
    for (int32_t y = -kBiomeTileSize; y < 0; ++y) {
        for (int32_t x = -kBiomeTileSize; x < 2 * kBiomeTileSize; ++x) {
            const grid::CellData* data = terrain->GetMaterialAt(x, y);
            if (!data || data->cell_type != grid::kCellTypeLiquid || !data->liquid_sand ||
                data->liquid_static) {
                continue;
            }
            ++loose;
            if (!terrain->GetMaterialAt(x, y + 1) && hanging++ == 0) {
                first_hanging = {x, y};
            }
        }
    }
    EXPECT_GT(loose, 0);
    EXPECT_EQ(hanging, 0) << "the first at " << first_hanging.x << ", " << first_hanging.y;
}

TEST_F(BiomeDataSet, MaterialsElementTakesDisabledComponentsTooAndExpandsFileRanges)
{
    // Read through the file system from the folder the test started in.
    const std::string too_wide = "tolvek_fossil_" + std::to_string(::getpid()) + ".png";
    const std::filesystem::path written = mRoot->GetScratchFolder() / too_wide;
    zoru::SaveImage(written.string(), kuvo::CArray2D<uint32_t>(513, 2));
    kuvo::CXmlParser parser;
    parser.ParseText(
        "<Materials>"
        "<MaterialComponent material_name=\"rock\" material_min=\"0\" material_max=\"1\"/>"
        "<MaterialComponent _enabled=\"0\" material_name=\"sand\" material_min=\"0\" material_max=\"9\"/>"
        "<VegetationComponent tree_image_file=\"data/no_tree_$[1-4].png\" rand_seed=\"10\"/>"
        "<FossilComponent count_min=\"3\" count_max=\"2\" image_file=\"data/no_fossil.png\"/>"
        "<FossilComponent count_min=\"1\" count_max=\"2\" image_file=\"data/biome_impl/biome_map.png\"/>"
        "<FossilComponent count_min=\"1\" count_max=\"2\" image_file=\"data/biome_impl/ruins.png\"/>"
        "<FossilComponent count_min=\"1\" count_max=\"2\" image_file=\"" +
            too_wide +
            "\"/>"
            "</Materials>",
        "materials.xml");
    EntityBiomeMaterials materials(&mCells, 7);
    materials.Read(*parser.root);
    kuvo::CXmlNode::FreeNode(parser.root);
    ASSERT_EQ(materials.mMaterials.size(), 2u) << "the disabled record places its material as well";
    EXPECT_EQ(materials.mValueMax, 9.0f);
    ASSERT_EQ(materials.mVegetation.size(), 4u);
    EXPECT_EQ(materials.mVegetation[0]->tree_image_file, "data/no_tree_1.png");
    EXPECT_FLOAT_EQ(materials.mVegetation[1]->rand_seed, 10.0f + 2 * 501.0f);
    EXPECT_EQ(materials.mVegetation[3]->tree_image_file, "data/no_tree_4.png");
    EXPECT_FLOAT_EQ(materials.mVegetation[3]->rand_seed, 10.0f);
    // The upside-down count range and the image wider than a chunk are refused; 512 x 512 fits.
    ASSERT_EQ(materials.mFossils.size(), 2u);
    // Each kept fossil is a prop that chunk generation scatters.
    ASSERT_EQ(materials.mProps.size(), 2u);
    EXPECT_EQ(materials.mProps[1].min_count, 1);
    EXPECT_EQ(materials.mProps[1].max_count, 2);
    EXPECT_EQ(materials.mProps[1].seed_offset, 1.0);
    EXPECT_EQ(materials.mProps[1].material, mCells.GetType("bone"));
    EXPECT_EQ(materials.mProps[1].image, materials.mFossils[1]->mImageData);
    const std::string log = TakeLog();
    EXPECT_NE(log.find("refused: count_max( 2 ) is below count_min( 3 )"), std::string::npos);
    EXPECT_NE(log.find(too_wide + " refused: its image is larger than a 512 x 512 chunk"), std::string::npos);
    std::filesystem::remove(written);
    EXPECT_EQ(ParseNumberRange("a_$[3-3].png").first, 3);
    EXPECT_EQ(ExpandNumberRange("a_$[3-3].png", 1, 7), "a_3.png");
    EXPECT_EQ(ExpandNumberRange("a_$[0-2].png", 5, 7), "a_2.png");
}

// A second range in a name is drawn from the first range's bounds and the world's seed: the same world
// gives the same name, and the worlds do not all give one.
TEST(NumberRangeNames, SecondRangeFollowsTheWorldSeed)
{
    std::set<std::string> names;
    for (const uint32_t world_seed : {1u, 2u, 3u, 77u, 1000u, 123456u, 0xFFFFFFF0u}) {
        const std::string name = ExpandNumberRange("b_$[1-2]_$[1-9].png", 1, world_seed);
        EXPECT_EQ(name, worldgen::ExpandRandomRangeMacrosAt("b_1_$[1-9].png", 1, 2, world_seed));
        EXPECT_EQ(ExpandNumberRange("b_$[1-2]_$[1-9].png", 1, world_seed), name);
        names.insert(name);
    }
    EXPECT_GT(names.size(), 1u);
}

TEST_F(BiomeDataSet, MaterialsFromAnEntityFileKeepTheEntityAtXTwenty)
{
    const std::string name = "tolvek_materials_" + std::to_string(::getpid()) + ".xml";
    const std::filesystem::path written = mRoot->GetScratchFolder() / name;
    {
        std::ofstream file(written);
        file << "<Entity><_Transform position.x=\"-300\" position.y=\"45\" />"
                "<MaterialComponent material_name=\"rock\" material_min=\"0\" material_max=\"2\"/>"
                "<MaterialComponent _enabled=\"0\" material_name=\"sand\" material_min=\"0\" "
                "material_max=\"9\"/>"
                "</Entity>";
    }
    InitEntitySystem(false);
    ZEF::EntityManager* manager = GetGlobalEntityManager();
    EntityBiomeMaterials materials(nullptr, 7);
    materials.LoadFromEntityFile(name, manager, &mCells);
    ZEF::Entity* entity = materials.GetEntity();
    ASSERT_NE(entity, nullptr);
    EXPECT_EQ(entity->GetPosition().x, 20.0f);
    EXPECT_EQ(entity->GetPosition().y, 45.0f);
    EXPECT_TRUE(materials.mLoaded);
    // A disabled record is read as well: its flag belongs to the component, not to the biome's list.
    ASSERT_EQ(materials.mMaterials.size(), 2u);
    EXPECT_EQ(materials.mMaterials[0].celldata, mCells.GetCellData(mCells.GetType("rock")));
    EXPECT_EQ(materials.mValueMax, 9.0f);
    manager->DestroyAllEntities();
    std::filesystem::remove(written);
}

TEST_F(BiomeDataSet, GrassThatNamesNoImageLoadsNone)
{
    kuvo::CXmlParser parser;
    parser.ParseText("<Materials><VegetationComponent is_grass=\"1\" tree_material=\"rock\"/></Materials>",
                     "materials.xml");
    EntityBiomeMaterials materials(&mCells, 7);
    materials.Read(*parser.root);
    kuvo::CXmlNode::FreeNode(parser.root);
    ASSERT_EQ(materials.mVegetation.size(), 1u);
    EXPECT_EQ(materials.mVegetation[0]->mTreeData, nullptr);
    EXPECT_EQ(TakeLog().find("Couldn't load"), std::string::npos) << "no image of an empty name is asked for";
}

TEST_F(BiomeDataSet, ChunksOfTheWorldAreGeneratedFromTheBiomesAndQueueTheirInit)
{
    const auto terrain = Build(7, nullptr);
    grid::GridWorld world{nullptr, false, 64, 64, terrain.get(), &mCells};
    // The hills tile (0, 2) is chunk (-4, 0).
    world.RequestChunk(world.GetChunkMap(), -4, 0);
    for (auto& [key, job] : world.GetThreadImpl()->GetChunkStreaming().pending.Jobs()) {
        grid::WaitForChunkJob(*job);
    }
    world.ProcessFinishedChunks();
    const int32_t x0 = -4 * kBiomeTileSize;
    int32_t compared = 0;
    for (int32_t y = 0; y < kBiomeTileSize; y += 7) {
        for (int32_t x = x0; x < x0 + kBiomeTileSize; x += 7) {
            const grid::CellData* expected = terrain->GetCellDataAt(x, y);
            grid::ICell* cell = world.GetChunkMap()->GetCell(x, y);
            // Grass and bushes grow on the generated ground.
            if (cell && cell->GetMaterial() == mCells.GetType("grass")) {
                continue;
            }
            ASSERT_EQ(cell ? cell->GetMaterial() : -1, expected ? expected->type_id : -1) << x << "," << y;
            compared += cell ? 1 : 0;
        }
    }
    EXPECT_GT(compared, 0);
    // The chunk's biome queued its init with the chunk's rectangle.
    GetBiomeSpawnScripts().RunPendingSpawnCalls(1000);
    const auto& calls = *GetBiomeSpawnScripts().GetRecordedCalls();
    const RecordedSpawnCall init{"data/scripts/biomes/hills.lua", "init", x0, 0, 512, 512, false};
    EXPECT_NE(std::find(calls.begin(), calls.end(), init), calls.end());
}
