// The material of every cell of one 512 x 512 chunk from our data set, for each kind of biome, beside a
// baseline of the flat stand-in terrain over the same chunk; and whole chunks per second, on the calling
// thread alone and on every core.
#include "component_updators/world_props/entity_biome_materials.h"
#include "grid/cells/cell_factory.h"
#include "grid/cells/serialize_material.h"
#include "procedural_utils/biome/biome_spawn_scripts.h"
#include "procedural_utils/biome/biome_terrain.h"
#include "utils/jobs/job_queue.h"
#include "utils/logger/logger.h"
#include "zoru/fileio/disk_file_device.h"
#include "zoru/fileio/file_system.h"
#include "zoru/image_file.h"

#include <benchmark/benchmark.h>
#include <filesystem>
#include <thread>

namespace {

using worldgen::BiomeTerrain;
using worldgen::IntPair;
using worldgen::kBiomeTileSize;

// The data set's tiles of each kind (tools/make_biome_map).
constexpr IntPair kTiles[] = {{0, 2}, {3, 3}, {6, 3}};
constexpr int32_t kChunksPerBatch = 16; // two rows of the map

struct World
{
    CellFactory cells;
    std::unique_ptr<BiomeTerrain> terrain;
};

// Built once, from the repository's root (the data set's names are relative to it): the process runs
// there, and the file system reads there first.
World& GetWorld()
{
    static World* world = [] {
        const std::filesystem::path root = std::filesystem::path(TOLVEK_DATA_DIR).parent_path();
        Logger::SetFileName((std::filesystem::temp_directory_path() / "tolvek_biome_bench_log.txt").string());
        std::filesystem::current_path(root);
        zoru::FileSystem* files = zoru::GetImageFileSystem();
        std::vector<zoru::IFileDevice*> devices = files->GetDevices();
        devices.insert(devices.begin(), new zoru::DiskFileDevice(root.string()));
        files->SetDevices(devices);
        auto* w = new World;
        w->cells.LoadMaterials("data/materials.xml");
        grid::SetMaterialRegistry(&w->cells);
        InstallBiomeMaterialsReader();
        worldgen::GetBiomeSpawnScripts().LoadScriptTable("data/scripts/wang_scripts.csv");
        w->terrain = std::make_unique<BiomeTerrain>(7);
        w->terrain->Init(&w->cells, "data/biome/_biomes_all.xml", "", nullptr);
        return w;
    }();
    return *world;
}

// Not inlined, so the baseline pays one virtual call per cell like the real terrain.
__attribute__((noinline)) int64_t FillChunk(ProceduralTerrain& terrain, int32_t x0, int32_t y0)
{
    int64_t solid = 0;
    for (int32_t y = y0; y < y0 + kBiomeTileSize; ++y) {
        for (int32_t x = x0; x < x0 + kBiomeTileSize; ++x) {
            solid += terrain.GetMaterialAt(x, y) != nullptr ? 1 : 0;
        }
    }
    return solid;
}

IntPair ChunkOrigin(const BiomeTerrain& terrain, IntPair tile)
{
    return {static_cast<int32_t>(tile.x * kBiomeTileSize - terrain.GetWangOffsetX()),
            static_cast<int32_t>(tile.y * kBiomeTileSize - terrain.GetWangOffsetY())};
}

void BM_FlatTerrainChunkBaseline(benchmark::State& state)
{
    World& world = GetWorld();
    FlatProceduralTerrain flat(world.cells.GetCellData(world.cells.GetType("rock")), 256);
    ProceduralTerrain* terrain = &flat;
    benchmark::DoNotOptimize(terrain);
    for (auto _ : state) {
        benchmark::DoNotOptimize(FillChunk(*terrain, 0, 0));
    }
}

// Argument: 0 procedural (hills), 1 wang tile (caverns), 2 bitmap (ruins).
void BM_GetCellDataAtChunk(benchmark::State& state)
{
    World& world = GetWorld();
    const IntPair origin = ChunkOrigin(*world.terrain, kTiles[state.range(0)]);
    for (auto _ : state) {
        benchmark::DoNotOptimize(FillChunk(*world.terrain, origin.x, origin.y));
    }
}

// Argument: 0 on the calling thread only, 1 on a job queue of every core but one, plus the caller.
void BM_ChunksGenerated(benchmark::State& state)
{
    World& world = GetWorld();
    const unsigned cores = std::max(1u, std::thread::hardware_concurrency());
    std::unique_ptr<JobQueue> jobs =
        state.range(0) == 0 ? nullptr : std::make_unique<JobQueue>(cores - 1, 64);
    std::vector<int64_t> solid(kChunksPerBatch);
    // Map rows 2 and 3: hills, caverns and the ruins.
    const auto chunk = [&](int32_t i) {
        const IntPair origin = ChunkOrigin(*world.terrain, {i % 8, 2 + i / 8});
        solid[i] = FillChunk(*world.terrain, origin.x, origin.y);
    };
    for (auto _ : state) {
        if (!jobs) {
            for (int32_t i = 0; i < kChunksPerBatch; ++i) {
                chunk(i);
            }
        } else {
            jobs::Job* group = jobs->CreateGroup();
            for (int32_t i = 0; i < kChunksPerBatch; ++i) {
                jobs->AddChildJob(group, [&chunk, i] { chunk(i); });
            }
            jobs->Wait(group);
        }
        benchmark::DoNotOptimize(solid.data());
    }
    state.counters["chunks_per_s"] = benchmark::Counter(static_cast<double>(kChunksPerBatch),
                                                        benchmark::Counter::kIsIterationInvariantRate);
}

} // namespace

BENCHMARK(BM_FlatTerrainChunkBaseline)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_GetCellDataAtChunk)->Arg(0)->Arg(1)->Arg(2)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_ChunksGenerated)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->UseRealTime();
