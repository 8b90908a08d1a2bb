// 1,000 bolts in a cell world of rock walls: one game frame of the projectile system (march, walls,
// bounces, cracks, deaths; a dead bolt is replaced between frames, outside the timing, so the count
// holds) beside one update of that world's cells as the bolts crack them, the frame's other big pass,
// in the same run.
#include "bench_data_set.h"
#include "component_framework/component_registry.h"
#include "component_framework/entity_manager.h"
#include "component_framework/entity_manager_templates.h"
#include "component_framework/event_manager.h"
#include "component_updators/projectiles/projectile_system.h"
#include "components/physics/velocity_component.h"
#include "gameplay_utils/contexts/physics_context.h"
#include "grid/world/grid_world.h"
#include "utils/random/random.h"

#include <benchmark/benchmark.h>
#include <cmath>
#include <memory>

namespace {

constexpr int kProjectileSide = 1024;
constexpr int kBolts = 1000;
constexpr int kWallEvery = 128; // pixels between the walls
constexpr int kWallWidth = 8;

struct BoltWorld
{
    BoltWorld()
    {
        UseDataSetRoot();
        world = std::make_unique<grid::GridWorld>(nullptr, false, kProjectileSide, kProjectileSide, nullptr,
                                                  &Materials());
        AddChunksOverSquare(*world, kProjectileSide);
        const int rock = Materials().GetType("rock");
        for (int y = 0; y < kProjectileSide; ++y) {
            for (int x = 0; x < kProjectileSide; ++x) {
                if (x % kWallEvery < kWallWidth || y % kWallEvery < kWallWidth) {
                    world->CreateCell(x, y, rock, true);
                }
            }
        }
        GetPhysicsContext() = PhysicsContext();
        GetPhysicsContext().grid_world = world.get();
        GetPhysicsContext().game_frame = &frame;
        InitEntitySystem(false);
        entities = std::make_unique<ZEF::EntityManager>(GetGlobalEventManager());
        system = std::make_unique<ProjectileSystem>(GetGlobalEventManager(), entities.get());
        system->InitSelf();
        for (int i = 0; i < kBolts; ++i) {
            AddBolt();
        }
        system->SetComponentBuffer(entities->GetComponentBuffer(GetComponentTypeId<ProjectileComponent>()));
    }
    ~BoltWorld()
    {
        entities->DestroyAllEntities();
        ZEF::FlushDeferredComponentDeletes();
        system.reset();
        entities.reset();
        GetPhysicsContext() = PhysicsContext();
        world.reset();
    }
    // A bolt inside a random room, flying a random way at 600 pixels a second.
    void AddBolt()
    {
        ZEF::Entity* bolt = entities->CreateEntity();
        const float room_x =
            static_cast<float>(RandomInRange(0, kProjectileSide / kWallEvery - 1) * kWallEvery);
        const float room_y =
            static_cast<float>(RandomInRange(0, kProjectileSide / kWallEvery - 1) * kWallEvery);
        bolt->SetPosition({room_x + RandomFloat(16.0f, 112.0f), room_y + RandomFloat(16.0f, 112.0f)});
        auto* velocity = new VelocityComponent();
        const float angle = RandomFloat(0.0f, 6.2831853f);
        velocity->mVelocity = {600.0f * std::cos(angle), 600.0f * std::sin(angle)};
        velocity->gravity_y = 0.0f;
        entities->AddComponent(bolt, velocity, true);
        auto* projectile = new ProjectileComponent();
        projectile->bounces_left = 2;
        projectile->on_death_gfx_leave_sprite = false;
        entities->AddComponent(bolt, projectile, true);
    }
    // The projectile pass of one frame; returns the bolts it flew.
    int64_t Pass()
    {
        frame += 1;
        const int64_t flying = static_cast<int64_t>(system->GetComponentBuffer()->Count());
        system->Update(1.0f / 60.0f);
        ZEF::FlushDeferredComponentDeletes();
        return flying;
    }
    // The bolts that died replaced, so that the count holds.
    void Refill()
    {
        const int alive = static_cast<int>(system->GetComponentBuffer()->Count());
        for (int i = alive; i < kBolts; ++i) {
            AddBolt();
        }
    }

    int32_t frame = 0;
    std::unique_ptr<grid::GridWorld> world;
    std::unique_ptr<ZEF::EntityManager> entities;
    std::unique_ptr<ProjectileSystem> system;
};

// The pass alone: the bolts that died are replaced outside the timing. `bolts` is the mean number
// of bolts a pass flew.
void BM_ProjectilePassOf1000Bolts(benchmark::State& state)
{
    BoltWorld bolts;
    int64_t flown = 0;
    for (auto _ : state) {
        flown += bolts.Pass();
        state.PauseTiming();
        bolts.Refill();
        state.ResumeTiming();
    }
    state.counters["bolts"] = static_cast<double>(flown) / static_cast<double>(state.iterations());
}
BENCHMARK(BM_ProjectilePassOf1000Bolts)->Unit(benchmark::kMillisecond)->Iterations(300);

// The baseline: the cell update of the same world over the same number of frames, the bolts flying
// (and cracking the walls) outside the timing, so that the cells update as they do beside the pass.
void BM_CellUpdateOfTheBoltWorld(benchmark::State& state)
{
    BoltWorld bolts;
    for (auto _ : state) {
        state.PauseTiming();
        bolts.Pass();
        bolts.Refill();
        state.ResumeTiming();
        bolts.world->Update(1.0f / 60.0f);
    }
}
BENCHMARK(BM_CellUpdateOfTheBoltWorld)->Unit(benchmark::kMillisecond)->Iterations(300);

} // namespace
