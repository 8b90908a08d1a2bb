// By-name member access on a component of 30 members (what scripts and the entity-file loader use),
// at the first and the last member of the list, beside reading and writing the member directly in the
// same run.

#include "component_framework/component.h"
#include "component_framework/component_registration.h"

#include <benchmark/benchmark.h>
#include <string>

namespace {

// clang-format off
#define BENCH_WIDE_MEMBERS(X)                                                                                \
    X(float, m00, 0.0f, kuvo::meta::Plain(), "")                                                             \
    X(int32_t, m01, 0, kuvo::meta::Plain(), "")                                                              \
    X(bool, m02, false, kuvo::meta::Plain(), "")                                                             \
    X(std::string, m03, "", kuvo::meta::Plain(), "")                                                         \
    X(float, m04, 0.0f, kuvo::meta::Plain(), "")                                                             \
    X(int32_t, m05, 0, kuvo::meta::Plain(), "")                                                              \
    X(bool, m06, false, kuvo::meta::Plain(), "")                                                             \
    X(std::string, m07, "", kuvo::meta::Plain(), "")                                                         \
    X(float, m08, 0.0f, kuvo::meta::Plain(), "")                                                             \
    X(int32_t, m09, 0, kuvo::meta::Plain(), "")                                                              \
    X(bool, m10, false, kuvo::meta::Plain(), "")                                                             \
    X(std::string, m11, "", kuvo::meta::Plain(), "")                                                         \
    X(float, m12, 0.0f, kuvo::meta::Plain(), "")                                                             \
    X(int32_t, m13, 0, kuvo::meta::Plain(), "")                                                              \
    X(bool, m14, false, kuvo::meta::Plain(), "")                                                             \
    X(std::string, m15, "", kuvo::meta::Plain(), "")                                                         \
    X(float, m16, 0.0f, kuvo::meta::Plain(), "")                                                             \
    X(int32_t, m17, 0, kuvo::meta::Plain(), "")                                                              \
    X(bool, m18, false, kuvo::meta::Plain(), "")                                                             \
    X(std::string, m19, "", kuvo::meta::Plain(), "")                                                         \
    X(float, m20, 0.0f, kuvo::meta::Plain(), "")                                                             \
    X(int32_t, m21, 0, kuvo::meta::Plain(), "")                                                              \
    X(bool, m22, false, kuvo::meta::Plain(), "")                                                             \
    X(std::string, m23, "", kuvo::meta::Plain(), "")                                                         \
    X(float, m24, 0.0f, kuvo::meta::Plain(), "")                                                             \
    X(int32_t, m25, 0, kuvo::meta::Plain(), "")                                                              \
    X(bool, m26, false, kuvo::meta::Plain(), "")                                                             \
    X(std::string, m27, "", kuvo::meta::Plain(), "")                                                         \
    X(int32_t, m28, 0, kuvo::meta::Plain(), "")                                                              \
    X(float, m29, 0.0f, kuvo::meta::Plain(), "")
// clang-format on

class BenchWideComponent : public ZEF::Component
{
    // The members cycle through float, int32_t, bool and std::string, except that m28 and m29 swap
    // the expected order so that the list ends on a float. The first and the last member therefore
    // have the same type, and the two timed cases differ only in where the name stands in the
    // list.
    ZEF_INLINE_COMPONENT(BenchWideComponent, BENCH_WIDE_MEMBERS)
};

// Turns the benchmark argument into a member name: 0 gives "m00", anything else "m29". The names
// are plain strings that the compiler can't check against the list, so a change to either end of
// the list has to be repeated here.
const char* MemberName(int64_t which)
{
    return which == 0 ? "m00" : "m29";
}

// Times one lookup by name together with making and destroying the returned value box, since the
// box lives inside the loop.
void BM_ComponentGetValueByName(benchmark::State& state)
{
    BenchWideComponent component;
    // Built once before the loop, so that constructing the string isn't part of the timing.
    const std::string name = MemberName(state.range(0));
    for (auto _ : state) {
        kuvo::CAnyValue value = component.GetValue(name);
        // Keeps the compiler from dropping a result that nothing else reads.
        benchmark::DoNotOptimize(value);
    }
}
// The argument is reported as last:0 for m00 and last:1 for m29.
BENCHMARK(BM_ComponentGetValueByName)->ArgName("last")->Arg(0)->Arg(1);

void BM_ComponentSetValueByName(benchmark::State& state)
{
    BenchWideComponent component;
    const std::string name = MemberName(state.range(0));
    // Boxed once outside the loop, so only the lookup and the write are timed. A float matches the
    // type of both m00 and m29, so neither case needs a conversion between types.
    const kuvo::CAnyValue value(2.5f);
    for (auto _ : state) {
        component.SetValue(name, value);
        // The same 2.5 is written on every pass and never read back here; this makes the compiler
        // treat memory as observed, so the writes stay in the loop.
        benchmark::ClobberMemory();
    }
}
BENCHMARK(BM_ComponentSetValueByName)->ArgName("last")->Arg(0)->Arg(1);

// Baseline: the same member read and written through the class, no name lookup, no value box.
void BM_ComponentMemberDirect(benchmark::State& state)
{
    BenchWideComponent component;
    for (auto _ : state) {
        // One read and one write per pass. The sum can't run to infinity: once a float reaches
        // 67108864 (2 to the 26th) its neighbours are 8 apart, so adding 2.5 rounds back to the
        // same number, at the same cost.
        component.m29 += 2.5f;
        // Forces each sum to be produced; otherwise the additions could be merged or removed.
        benchmark::DoNotOptimize(component.m29);
    }
}
BENCHMARK(BM_ComponentMemberDirect);

} // namespace
