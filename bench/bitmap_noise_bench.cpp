// A biome map of 512 x 512 pixels read from a colour image whose pixels are all spawn colours, through
// the bound lookup the map loaders hold. One colour throughout asks the lookup once (the map keeps the
// last answer); two colours alternating ask it at every pixel, so the difference is the cost of one
// call through the bound function (the colour and the index in type-erased holders).
#include "procedural_utils/biome/bitmap_noise.h"
#include "procedural_utils/biome/spawn_functions.h"

#include <benchmark/benchmark.h>

namespace {

constexpr int kSide = 512;
constexpr uint32_t kSpawnA = 0xFF00C8FFu;
constexpr uint32_t kSpawnB = 0xFF00FFC8u;

worldgen::WangScriptTable TwoSpawnColors()
{
    worldgen::WangScriptTable table;
    table.color_to_function[kSpawnA] = "spawn_small_enemies";
    table.color_to_function[kSpawnB] = "spawn_items";
    return table;
}

void LoadMap(benchmark::State& state, bool alternate)
{
    const worldgen::TableSpawnFunctions functions(TwoSpawnColors());
    worldgen::ColorImage image(kSide, kSide);
    for (int i = 0; i < kSide * kSide; ++i) {
        image.GetData()[i] = alternate && (i % 2) != 0 ? kSpawnB : kSpawnA;
    }
    for (auto _ : state) {
        worldgen::BitmapNoise map(1);
        map.mColorToScript =
            worldgen::BindColorToScript(&functions, &worldgen::ISpawnFunctions::FindSpawnFunctionByColor);
        map.LoadFromImage(image, true, false);
        benchmark::DoNotOptimize(map.mScripts.GetData());
    }
}

void BM_BitmapNoiseOneSpawnColour512(benchmark::State& state)
{
    LoadMap(state, false);
}

void BM_BitmapNoiseAlternatingSpawnColours512(benchmark::State& state)
{
    LoadMap(state, true);
}

} // namespace

BENCHMARK(BM_BitmapNoiseOneSpawnColour512)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_BitmapNoiseAlternatingSpawnColours512)->Unit(benchmark::kMillisecond);
