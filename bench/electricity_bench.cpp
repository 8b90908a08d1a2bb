// Electricity and the gold queue in a 512 x 512 pool of water: one frame of 100 bolts walking through
// it, and one 128 x 128 block of the gold queue turned to gold, each beside one frame of the cell
// world's own update of the same pool, the baseline. Every timed frame gets a fresh pool, made outside
// the timing; everything runs on the calling thread.
#include "bench_data_set.h"
#include "component_framework/component_buffer.h"
#include "component_framework/component_registry.h"
#include "component_framework/entity_manager_templates.h"
#include "component_framework/event_manager.h"
#include "component_updators/electricity/electricity_system.h"
#include "component_updators/material_interaction/gold_conversion_queue.h"
#include "gameplay_utils/contexts/physics_context.h"
#include "grid/world/grid_world.h"
#include "utils/random/random.h"

#include <benchmark/benchmark.h>
#include <memory>

namespace {

// Each iteration builds a water pool, and for the bolts an entity manager with its system, while
// the clock is paused, times a single call, then tears everything down paused again. Pool
// publishes its grid through the global physics context, so one Pool may live at a time and it has
// to exist before the timed call. Bolts are made after the pool and released before it.
constexpr int kSide = 512;
constexpr int kBolts = 100;

struct Pool
{
    Pool()
    {
        grid = std::make_unique<grid::GridWorld>(nullptr, false, kSide, kSide, nullptr, &Materials());
        AddChunksOverSquare(*grid, kSide);
        GetPhysicsContext() = PhysicsContext();
        GetPhysicsContext().grid_world = grid.get();
        const int32_t water = Materials().GetType("water");
        for (int y = 0; y < kSide; ++y) {
            for (int x = 0; x < kSide; ++x) {
                grid->CreateCell(x, y, water, true);
            }
        }
    }
    ~Pool()
    {
        grid.reset();
        // The context holds a bare pointer to the grid, so it is replaced here to leave no pointer
        // to a freed world.
        GetPhysicsContext() = PhysicsContext();
    }
    std::unique_ptr<grid::GridWorld> grid;
};

struct Bolts
{
    Bolts()
    {
        InitEntitySystem(false);
        entities = std::make_unique<ZEF::EntityManager>(GetGlobalEventManager());
        system = std::make_unique<ElectricitySystem>(GetGlobalEventManager(), entities.get());
        system->InitSelf();
        for (int i = 0; i < kBolts; ++i) {
            ZEF::Entity* bolt = entities->CreateEntity();
            // Ten columns by ten rows, 40 cells apart: bolt 37 stands at (56 + 7 * 40, 56 + 3 *
            // 40) = (336, 176). The last is at (416, 416), inside the pool.
            bolt->SetPosition(
                {static_cast<float>(56 + (i % 10) * 40), static_cast<float>(56 + (i / 10) * 40)});
            entities->AddComponent(bolt, new ElectricityComponent(), true);
        }
        system->SetComponentBuffer(entities->GetComponentBuffer(GetComponentTypeId<ElectricityComponent>()));
    }
    ~Bolts()
    {
        entities->DestroyAllEntities();
        ZEF::FlushDeferredComponentDeletes();
    }
    std::unique_ptr<ZEF::EntityManager> entities;
    // Declared after the manager whose pointer it was given, so it is destroyed first.
    std::unique_ptr<ElectricitySystem> system;
};

void BM_HundredBoltsOneFrameInA512Pool(benchmark::State& state)
{
    // Seeded once, outside the loop, so the generator's state carries over from one iteration to
    // the next.
    SetFastRandSeed(7);
    for (auto _ : state) {
        state.PauseTiming();
        auto pool = std::make_unique<Pool>();
        auto bolts = std::make_unique<Bolts>();
        state.ResumeTiming();
        bolts->system->Update(1.0f / 60.0f);
        state.PauseTiming();
        // Released by hand while paused; left to the end of the scope, the destructors would run
        // after ResumeTiming and be counted.
        bolts.reset();
        pool.reset();
        state.ResumeTiming();
    }
}
// The count is fixed because the untimed setup fills 512 * 512 = 262144 cells per iteration, which
// a count chosen from the timed part alone would ignore.
BENCHMARK(BM_HundredBoltsOneFrameInA512Pool)->Unit(benchmark::kMillisecond)->Iterations(20);

void BM_OneGoldBlockInA512Pool(benchmark::State& state)
{
    for (auto _ : state) {
        state.PauseTiming();
        auto pool = std::make_unique<Pool>();
        // Replaces whatever the global queue held with one entry. As a corner, 192 = (512 - 128) /
        // 2 centres the block.
        GetGoldConversionQueue().assign(1, {192, 192});
        state.ResumeTiming();
        ConvertNextGoldBlock(pool->grid.get());
        state.PauseTiming();
        pool.reset();
        state.ResumeTiming();
    }
}
BENCHMARK(BM_OneGoldBlockInA512Pool)->Unit(benchmark::kMillisecond)->Iterations(20);

void BM_CellWorldFrameOfA512Pool(benchmark::State& state)
{
    for (auto _ : state) {
        state.PauseTiming();
        auto pool = std::make_unique<Pool>();
        state.ResumeTiming();
        pool->grid->Update(1.0f / 60.0f);
        state.PauseTiming();
        pool.reset();
        state.ResumeTiming();
    }
}
BENCHMARK(BM_CellWorldFrameOfA512Pool)->Unit(benchmark::kMillisecond)->Iterations(20);

} // namespace
