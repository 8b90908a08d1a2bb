// Milliseconds per carved 512 x 512 cave image with the default cave settings, one thread, beside a
// baseline that only makes and fills the solid map of the same size.
#include "procedural_utils/caves/cave_carver.h"
#include "utils/random/seeded_random.h"

#include <benchmark/benchmark.h>

namespace {

constexpr int kSide = 512;

worldgen::BitmapNoise SolidMap(uint32_t seed)
{
    worldgen::BitmapNoise map(static_cast<int32_t>(seed));
    map.ResizeValues(kSide, kSide);
    map.FillValues(1.0f);
    return map;
}

void BM_CaveBaselineSolidMap(benchmark::State& state)
{
    for (auto _ : state) {
        worldgen::BitmapNoise map = SolidMap(7);
        benchmark::DoNotOptimize(map.mValues.GetData());
    }
}

void BM_CarvedCaveImage512(benchmark::State& state)
{
    CavesSetup setup;
    setup.do_beginning_paths = true;
    setup.do_beginning_down = true;
    uint32_t seed = 1;
    for (auto _ : state) {
        worldgen::BitmapNoise map = SolidMap(seed);
        kuvo::RandomGenerator generator = MakeSeededGenerator(seed++);
        worldgen::CarveBitmapCaves(generator, setup, map);
        benchmark::DoNotOptimize(map.mValues.GetData());
    }
}

} // namespace

BENCHMARK(BM_CaveBaselineSolidMap)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_CarvedCaveImage512)->Unit(benchmark::kMillisecond);
