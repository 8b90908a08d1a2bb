// The world simulation map's frame: refreshing the sky light of the 32 columns around the camera over
// a world tree with ground in every chunk of the strip. Baseline of the run: writing the same 2048 x 32
// floats of the grid with a constant, the least any refresh must do.
#include "grid/files/sky_light.h"
#include "grid/files/world_sim.h"
#include "grid/files/world_tree.h"

#include <benchmark/benchmark.h>
#include <vector>

namespace {

void FillStrip(grid::WorldTree& tree)
{
    for (int32_t y = -65536; y < 65536; y += 512) {
        for (int32_t x = -512; x < 1536; x += 512) {
            grid::WorldTreeChunk512* chunk = tree.CreateChunk(grid::WorldTree::SlotAt(x, y));
            for (std::size_t i = 0; i < chunk->bytes.size(); ++i) {
                chunk->bytes[i] = static_cast<uint8_t>(y > 0 ? (i * 7 + static_cast<std::size_t>(x)) % 3 : 0);
            }
        }
    }
}

void BM_WorldSimUpdate(benchmark::State& state)
{
    grid::WorldTree tree;
    FillStrip(tree);
    grid::WorldSim sim(0, 8, 8);
    int32_t frame = 0;
    for (auto _ : state) {
        sim.Update(tree, 10.0f, ++frame);
        benchmark::DoNotOptimize(sim.mSkyLight.GetValue(1030, 1500));
    }
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_WorldSimUpdate);

void BM_SkyLightStripFillBaseline(benchmark::State& state)
{
    std::vector<float> grid(static_cast<std::size_t>(grid::SkyLightGrid::kSize) * grid::SkyLightGrid::kSize);
    float value = 0.0f;
    for (auto _ : state) {
        value += 1.0f;
        for (int32_t row = 0; row < grid::SkyLightGrid::kSize; ++row) {
            float* line = grid.data() + static_cast<std::size_t>(row) * grid::SkyLightGrid::kSize + 1016;
            for (int32_t c = 0; c < 32; ++c) {
                line[c] = value;
            }
        }
        benchmark::ClobberMemory();
    }
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_SkyLightStripFillBaseline);

} // namespace
