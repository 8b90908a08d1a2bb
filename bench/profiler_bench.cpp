// One profile scope, begun and ended, as every system does around its pass: on the main thread (clock,
// statistics lookup by name, entry) and on a worker (clock, entry). The baseline is the two clock reads
// alone. A frame starts every 4096 scopes, as the game would empty the records between frames.

#include "zoru/frame_profiler.h"
#include "zoru/iplatform.h"
#include "zoru/profiler_scope.h"

#include <benchmark/benchmark.h>
#include <thread>

namespace {

constexpr int kScopesPerFrame = 4096;

// A system's name: "class " + its component type, longer than a short string.
const char* const kScopeName = "class CharacterPlatformingComponent";

void RunScopes(benchmark::State& state)
{
    GetFrameProfiler().BeginFrame();
    SimpleProfilerScope scope{kScopeName};
    int in_frame = 0;
    for (auto _ : state) {
        scope.Begin();
        scope.End();
        if (++in_frame == kScopesPerFrame) {
            GetFrameProfiler().BeginFrame();
            in_frame = 0;
        }
    }
    scope.mName = nullptr;
    state.SetItemsProcessed(state.iterations());
}

void BM_ProfileScopeBaselineClockReads(benchmark::State& state)
{
    zoru::IPlatform* platform = zoru::IPlatform::Instance();
    for (auto _ : state) {
        benchmark::DoNotOptimize(platform->GetTime());
        benchmark::DoNotOptimize(platform->GetTime());
    }
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_ProfileScopeBaselineClockReads);

void BM_ProfileScopeMainThread(benchmark::State& state)
{
    MarkMainThread();
    RunScopes(state);
}
BENCHMARK(BM_ProfileScopeMainThread);

// The benchmark's thread counts as a worker: another thread is the main thread meanwhile.
void BM_ProfileScopeWorker(benchmark::State& state)
{
    std::thread other([] { MarkMainThread(); });
    other.join();
    RunScopes(state);
    MarkMainThread();
}
BENCHMARK(BM_ProfileScopeWorker);

} // namespace
