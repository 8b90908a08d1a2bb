// Placing a 512 x 512 pixel scene with bodies on the main thread (wood blocks pinned by joint pixels
// in sand, with air pockets), beside writing the same cells straight into the world one by one.
#include "grid/cells/cell_data.h"
#include "grid/cells/cell_factory.h"
#include "grid/world/grid_world.h"
#include "physics/cell_bodies/cell_body_world.h"
#include "procedural_utils/biome/biome_terrain.h"
#include "procedural_utils/pixel_scenes/pixel_scene_placement.h"
#include "utils/xml/xml_file_io.h"

#include <benchmark/benchmark.h>
#include <memory>

namespace {

constexpr int32_t kSide = 512;

CellFactory& SceneMaterials()
{
    static CellFactory* factory = [] {
        kuvo::SetXmlFileIO(nullptr);
        auto* f = new CellFactory();
        f->LoadMaterials(std::string(TOLVEK_DATA_DIR) + "/materials.xml");
        return f;
    }();
    return *factory;
}

uint32_t WangColor(const char* material)
{
    return SceneMaterials().GetCellData(material)->wang_color | 0xFF000000u;
}

// Sand everywhere, a 24 x 24 wood block every 64 cells with a joint pixel in its middle, and a
// transparent pocket beside each block.
std::shared_ptr<const worldgen::SceneImage> SceneImage()
{
    auto image = std::make_shared<worldgen::SceneImage>(kSide, kSide);
    const uint32_t sand = WangColor("sand");
    const uint32_t wood = WangColor("wood");
    for (int32_t y = 0; y < kSide; ++y) {
        for (int32_t x = 0; x < kSide; ++x) {
            const int32_t bx = x % 64;
            const int32_t by = y % 64;
            uint32_t pixel = sand;
            if (bx >= 8 && bx < 32 && by >= 8 && by < 32) {
                pixel = bx == 20 && by == 20 ? 0xFFEE00EEu : wood;
            } else if (bx >= 40 && bx < 56 && by >= 8 && by < 24) {
                pixel = 0;
            }
            image->GetData()[x + y * kSide] = pixel;
        }
    }
    return image;
}

struct SceneWorld
{
    SceneWorld()
    {
        biome.noise_biome_edges = false;
        terrain.SetBiomeMap({&biome}, 1, 1, 0.0, 0.0);
        world.GetChunkMap()->SetChunk(ChunkCoord(0, 0), new GridChunk(kSide, kSide));
        bodies = std::make_unique<grid::CellBodyWorld>(world);
    }
    ~SceneWorld() { bodies.reset(); }

    Biome biome;
    worldgen::BiomeTerrain terrain{5};
    grid::GridWorld world{nullptr, false, kSide, kSide, nullptr, &SceneMaterials()};
    std::unique_ptr<grid::CellBodyWorld> bodies;
};

void BM_PixelScenePlace512WithBodies(benchmark::State& state)
{
    worldgen::PixelScene scene;
    scene.material_filename = "data/bench_scene.png";
    scene.mImage = SceneImage();
    for (auto _ : state) {
        state.PauseTiming();
        auto scene_world = std::make_unique<SceneWorld>();
        state.ResumeTiming();
        benchmark::DoNotOptimize(worldgen::LoadPixelScene(scene, scene_world->terrain, &scene_world->world));
        state.PauseTiming();
        scene_world.reset();
        state.ResumeTiming();
    }
}
BENCHMARK(BM_PixelScenePlace512WithBodies)->Unit(benchmark::kMillisecond);

// Baseline: the same number of cells created directly, one material per cell, no bodies.
void BM_PixelSceneBaselineCellWrites512(benchmark::State& state)
{
    const int32_t sand = SceneMaterials().GetType("sand");
    for (auto _ : state) {
        state.PauseTiming();
        auto scene_world = std::make_unique<SceneWorld>();
        state.ResumeTiming();
        for (int32_t y = 0; y < kSide; ++y) {
            for (int32_t x = 0; x < kSide; ++x) {
                benchmark::DoNotOptimize(scene_world->world.CreateCell(x, y, sand, true));
            }
        }
        state.PauseTiming();
        scene_world.reset();
        state.ResumeTiming();
    }
}
BENCHMARK(BM_PixelSceneBaselineCellWrites512)->Unit(benchmark::kMillisecond);

} // namespace
