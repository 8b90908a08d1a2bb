// From a generated chunk to the biome's script: our data set's world streams a chunk of its wang biome,
// and the script's spawn functions run, in its real script state, with the places of the chunk's spawn
// pixels.
#include "component_updators/world_props/entity_biome_materials.h"
#include "grid/cells/cell_factory.h"
#include "grid/cells/serialize_material.h"
#include "grid/streaming/world_chunk_job.h"
#include "grid/streaming/world_streaming.h"
#include "grid/update/grid_world_thread_impl.h"
#include "grid/world/grid_world.h"
#include "lua/lua_manager.h"
#include "lua/spawn_script_host.h"
#include "lua_test_fixture.h"
#include "procedural_utils/biome/biome_spawn_scripts.h"
#include "procedural_utils/biome/biome_terrain.h"
#include "support/data_set_root.h"
#include "support/log_capture.h"

#include <gtest/gtest.h>
#include <memory>
#include <sstream>

using worldgen::GetBiomeSpawnScripts;

namespace {

constexpr char kCavernsScript[] = "data/scripts/biomes/caverns.lua";

class ChunkSpawnFunctionsTest : public LogCapture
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
        InstallSpawnScriptHosts();
    }
    void TearDown() override
    {
        GetBiomeSpawnScripts().Reset();
        GetBiomeSpawnScripts().SetScriptHostFactory({});
        grid::SetMaterialRegistry(nullptr);
        worldgen::SetBiomeMaterialsReader(nullptr);
        mRoot.reset();
        LogCapture::TearDown();
    }

    std::unique_ptr<DataSetRoot> mRoot;
    CellFactory mCells;
};

} // namespace

TEST_F(ChunkSpawnFunctionsTest, AGeneratedChunkRunsItsBiomesSpawnFunctionsWithTheirPlaces)
{
    worldgen::BiomeTerrain terrain(7);
    terrain.Init(&mCells, "data/biome/_biomes_all.xml", "", nullptr);
    // The data set's caverns script spawns nothing yet: its functions are replaced in its own state by
    // ones that say where they were called.
    auto* manager = GetBiomeSpawnScripts().GetOrCreateGameLuaManager(kCavernsScript);
    ASSERT_NE(manager, nullptr);
    auto* state = dynamic_cast<LuaManager*>(manager->GetHost());
    ASSERT_NE(state, nullptr);
    ASSERT_TRUE(RunLuaText(*state,
                           "for _, name in ipairs({'init', 'spawn_small_enemies', 'spawn_items'}) do\n"
                           "  _G[name] = function(x, y) print(name, x, y) end\n"
                           "end\n"));
    // The caverns tile (3, 3) is chunk (-1, 1) (wang offsets 2048 and 1024).
    const int32_t x0 = -512;
    const int32_t y0 = 512;
    std::vector<::BiomeSpawnRecord> expected;
    terrain.GetSpawnRecords(x0, y0, x0 + 512, y0 + 512, expected);
    ASSERT_FALSE(expected.empty());

    grid::GridWorld world{nullptr, false, 64, 64, &terrain, &mCells};
    world.RequestChunk(world.GetChunkMap(), -1, 1);
    for (auto& [key, job] : world.GetThreadImpl()->GetChunkStreaming().pending.Jobs()) {
        grid::WaitForChunkJob(*job);
    }
    TakeLog();
    world.ProcessFinishedChunks();
    ASSERT_EQ(GetBiomeSpawnScripts().GetPendingCount(), static_cast<int32_t>(expected.size()) + 1);
    while (GetBiomeSpawnScripts().RunPendingSpawnCalls() > 0) {
    }
    const std::string log = TakeLog();
    EXPECT_NE(log.find("LUA: init\t-512\t512\t\n"), std::string::npos) << log;
    for (const ::BiomeSpawnRecord& record : expected) {
        EXPECT_FALSE(record.safety_check);
        std::ostringstream line;
        line << "LUA: " << manager->GetSpawnFunctionName(record.function) << "\t" << record.x << "\t"
             << record.y << "\t\n";
        EXPECT_NE(log.find(line.str()), std::string::npos) << line.str() << log;
    }
    EXPECT_EQ(lua_gettop(state->GetState()), 0);
}
