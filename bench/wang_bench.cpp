// One herringbone layout of 10 x 10 tiles (100 x 100 layout pixels with our 10-pixel tiles) from the
// shipped template, one thread, beside a baseline that only fills a layout image of the same size.
#include "procedural_utils/wang/wang_tiles.h"

#include <benchmark/benchmark.h>
#include <stb/stb_image.h>

namespace {

constexpr int kLayoutSide = 100;

void BM_WangBaselineFillLayout(benchmark::State& state)
{
    for (auto _ : state) {
        worldgen::ColorImage image(kLayoutSide, kLayoutSide);
        image.Fill(0xFF000000u);
        benchmark::DoNotOptimize(image.GetData());
    }
}

void BM_HerringboneLayout10x10Tiles(benchmark::State& state)
{
    worldgen::WangTemplate tiles;
    int channels = 0;
    unsigned char* pixels =
        stbi_load(TOLVEK_DATA_DIR "/wang_tiles/caves.png", &tiles.width, &tiles.height, &channels, 3);
    if (pixels == nullptr) {
        state.SkipWithError("template missing");
        return;
    }
    tiles.pixels.assign(pixels, pixels + static_cast<size_t>(tiles.width) * tiles.height * 3);
    stbi_image_free(pixels);
    uint32_t seed = 1;
    for (auto _ : state) {
        worldgen::ColorImage image;
        worldgen::GenerateWangImageFromPixels("caves", kLayoutSide, kLayoutSide, image, 4, seed++, tiles);
        benchmark::DoNotOptimize(image.GetData());
    }
}

} // namespace

BENCHMARK(BM_WangBaselineFillLayout)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_HerringboneLayout10x10Tiles)->Unit(benchmark::kMicrosecond);
