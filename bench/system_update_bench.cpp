// One frame of the system loop: 10,000 entities with one component of each of five types, five systems
// with a little arithmetic per component, all passes serial against all passes as parallel batches.

#include "component_framework/component.h"
#include "component_framework/component_registration.h"
#include "component_framework/component_updator.h"
#include "component_framework/entity_manager.h"
#include "component_framework/event_manager.h"
#include "component_framework/update_loop.h"
#include "utils/jobs/job_queue.h"

#include <benchmark/benchmark.h>
#include <cmath>
#include <memory>
#include <thread>
#include <vector>

// Measures a frame in which five systems each update 10,000 components, once serially and once in
// parallel. The macros stamp out five component types that hold the same single float, and
// BenchSystem gives each type a system with a fixed piece of arithmetic. BenchWorld fills the
// entity manager, binds every system to the buffer of its own type and runs the systems one after
// another in Frame. The benchmarks differ in the flag and the job pool that Bind hands on.
#define SYSTEM_BENCH_COMPONENT_MEMBERS(X) X(float, value, 1.0f, kuvo::meta::Plain(), "")

// Defines a class and registers it in one step. Distinct types give every system a component
// buffer of its own. The final semicolon comes from the place of use.
#define SYSTEM_BENCH_COMPONENT(NAME)                                                                         \
    class NAME : public ZEF::Component                                                                       \
    {                                                                                                        \
        ZEF_INLINE_COMPONENT(NAME, SYSTEM_BENCH_COMPONENT_MEMBERS)                                           \
    };                                                                                                       \
    ZEF_REGISTER_COMPONENT(NAME)

SYSTEM_BENCH_COMPONENT(SystemBenchAComponent);
SYSTEM_BENCH_COMPONENT(SystemBenchBComponent);
SYSTEM_BENCH_COMPONENT(SystemBenchCComponent);
SYSTEM_BENCH_COMPONENT(SystemBenchDComponent);
SYSTEM_BENCH_COMPONENT(SystemBenchEComponent);

namespace {

// Passes itself to its base as a template argument, so the base can call UpdateComponent without a
// virtual call; that is why UpdateComponent has no override while UseParallelUpdate does.
template <typename C> class BenchSystem : public ZEF::ComponentUpdator<C, BenchSystem<C>, 0>
{
public:
    BenchSystem(ZEF::EventManager* events, ZEF::EntityManager* entities)
        : ZEF::ComponentUpdator<C, BenchSystem<C>, 0>(events, entities)
    {
    }
    // The slot count is ignored, so the flag alone decides and no size threshold can turn a
    // parallel run into a serial one.
    bool UseParallelUpdate(int32_t /*slot_count*/) override { return mParallel; }

    void UpdateComponent(ZEF::Entity* /*entity*/, C* component)
    {
        float value = component->value;
        for (int i = 0; i < 16; ++i) {
            // Every step needs the result of the one before. From 1.0 the first step gives 0.999 +
            // 0.00084 = 0.99984, so the value shrinks slowly and stays finite however long the
            // run. Nothing but the component itself is written, which lets batches run side by
            // side.
            value = value * 0.999f + std::sin(value) * 0.001f;
        }
        component->value = value;
    }

    bool mParallel = false;
};

struct BenchWorld
{
    explicit BenchWorld(bool parallel, JobQueue* pool = nullptr) : entities(&events)
    {
        for (int i = 0; i < 10000; ++i) {
            ZEF::Entity* entity = entities.CreateEntity();
            entities.AddComponent(entity, new SystemBenchAComponent(), false);
            entities.AddComponent(entity, new SystemBenchBComponent(), false);
            entities.AddComponent(entity, new SystemBenchCComponent(), false);
            entities.AddComponent(entity, new SystemBenchDComponent(), false);
            entities.AddComponent(entity, new SystemBenchEComponent(), false);
        }
        Bind(a, parallel, pool);
        Bind(b, parallel, pool);
        Bind(c, parallel, pool);
        Bind(d, parallel, pool);
        Bind(e, parallel, pool);
    }
    template <typename S> void Bind(S& system, bool parallel, JobQueue* pool)
    {
        system.InitSelf();
        system.mParallel = parallel;
        system.mUpdateJobPool = pool;
        system.SetComponentBuffer(entities.GetComponentBuffer(system.GetComponentTypeId()));
    }
    void Frame()
    {
        a.Update(1.0f / 60.0f);
        b.Update(1.0f / 60.0f);
        c.Update(1.0f / 60.0f);
        d.Update(1.0f / 60.0f);
        e.Update(1.0f / 60.0f);
    }

    // The order of these members matters: entities takes the address of events and the systems
    // take both, so they are built later and destroyed earlier.
    ZEF::EventManager events;
    ZEF::EntityManager entities;
    BenchSystem<SystemBenchAComponent> a{&events, &entities};
    BenchSystem<SystemBenchBComponent> b{&events, &entities};
    BenchSystem<SystemBenchCComponent> c{&events, &entities};
    BenchSystem<SystemBenchDComponent> d{&events, &entities};
    BenchSystem<SystemBenchEComponent> e{&events, &entities};
};

void BM_SystemFrameSerial(benchmark::State& state)
{
    BenchWorld world(false);
    for (auto _ : state) {
        world.Frame();
    }
    // 10,000 entities times five components are 50,000 updates per frame.
    state.SetItemsProcessed(state.iterations() * 50000);
}
BENCHMARK(BM_SystemFrameSerial)->Unit(benchmark::kMillisecond);

void BM_SystemFrameParallel(benchmark::State& state)
{
    const unsigned hardware = std::thread::hardware_concurrency();
    // Leaves one hardware thread for the caller: 8 threads give 7 workers. hardware_concurrency
    // may return 0, which gives 1 worker. The pool is declared before world, so it outlives the
    // systems that point to it.
    JobQueue pool(hardware > 1 ? hardware - 1 : 1, 1024);
    BenchWorld world(true, &pool);
    for (auto _ : state) {
        world.Frame();
    }
    state.SetItemsProcessed(state.iterations() * 50000);
}
// Wall time, because the CPU time of the calling thread would leave out work done by the pool.
BENCHMARK(BM_SystemFrameParallel)->Unit(benchmark::kMillisecond)->UseRealTime();

} // namespace
