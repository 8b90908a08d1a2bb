// Nanoseconds per sample of each GENERAL_NOISE kind through the dispatcher, one thread, beside a
// baseline that walks the same points and sums them without any noise.
#include "procedural_utils/noise/noise_kinds.h"

#include <benchmark/benchmark.h>

namespace {

// Both benchmarks walk this same square, 64 * 64 = 4096 samples an iteration, so the baseline's
// time per item can be subtracted from a kind's.
constexpr int kSide = 64;

void BM_NoiseBaselinePointWalk(benchmark::State& state)
{
    for (auto _ : state) {
        float sum = 0.0f;
        for (int y = 0; y < kSide; ++y) {
            for (int x = 0; x < kSide; ++x) {
                const float px = static_cast<float>(x) * 0.173f;
                // Forces each coordinate to be really computed, so the compiler cannot fold or
                // vectorise the walk away; the noise loop does the same to keep the two
                // comparable.
                benchmark::DoNotOptimize(px);
                sum += px + static_cast<float>(y) * 0.131f;
            }
        }
        benchmark::DoNotOptimize(sum);
    }
    state.SetItemsProcessed(state.iterations() * kSide * kSide);
}

void BM_GeneralNoiseKind(benchmark::State& state)
{
    const auto kind = static_cast<int32_t>(state.range(0));
    state.SetLabel(worldgen::GeneralNoiseToString(kind));
    for (auto _ : state) {
        float sum = 0.0f;
        for (int y = 0; y < kSide; ++y) {
            for (int x = 0; x < kSide; ++x) {
                // The fractional steps take x from 0 to 63 * 0.173 = 10.899 and y to 8.253, so
                // samples fall at varied places between whole numbers.
                const float px = static_cast<float>(x) * 0.173f;
                benchmark::DoNotOptimize(px);
                sum += worldgen::GetNoise(kind, px, static_cast<float>(y) * 0.131f);
            }
        }
        benchmark::DoNotOptimize(sum);
    }
    state.SetItemsProcessed(state.iterations() * kSide * kSide);
}

} // namespace

BENCHMARK(BM_NoiseBaselinePointWalk);
// DenseRange includes both ends, giving nine runs; a kind numbered above 8 is measured only once
// this bound is raised.
BENCHMARK(BM_GeneralNoiseKind)->DenseRange(0, 8);
