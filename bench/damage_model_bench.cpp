// The damage model's pass for 500 creatures standing on cells (a third of them in water, a third in
// acid, the rest on sand), each nudged by a cell every frame so that none skips its gather: one game
// frame of DamageModelSystem (the gather as jobs, then the walk), on a pool of one worker beside a pool
// of every hardware thread, in the same run.
#include "bench_data_set.h"
#include "component_framework/component_registry.h"
#include "component_framework/entity_manager.h"
#include "component_framework/entity_manager_templates.h"
#include "component_framework/event_manager.h"
#include "component_updators/damage/damage_model_system.h"
#include "components/damage/damage_model_component.h"
#include "components/player/character_data_component.h"
#include "gameplay_utils/contexts/damage_context.h"
#include "gameplay_utils/contexts/physics_context.h"
#include "grid/cells/cell.h"
#include "grid/cells/cell_factory.h"
#include "grid/cells/serialize_material.h"
#include "grid/world/grid_world.h"
#include "utils/jobs/job_queue.h"
#include "zoru/fileio/disk_file_device.h"
#include "zoru/fileio/file_system.h"
#include "zoru/image_file.h"

#include <algorithm>
#include <benchmark/benchmark.h>
#include <filesystem>
#include <memory>
#include <thread>

namespace {

constexpr int kDamageWorldSide = 1024;
constexpr int kCreatures = 500;
constexpr int kGroundY = 1000;

// The world, the creatures and the damage system of one run, with a job pool of the requested
// size. The contexts and the system hold pointers to its members, so it must stay where it was
// built.
struct Creatures
{
    explicit Creatures(unsigned workers) : pool(workers, 4096)
    {
        world = std::make_unique<grid::GridWorld>(nullptr, false, kDamageWorldSide, kDamageWorldSide, nullptr,
                                                  &Materials());
        AddChunksOverSquare(*world, kDamageWorldSide);
        const char* grounds[3] = {"water", "acid", "sand"};
        for (int y = kGroundY - 14; y < kGroundY + 6; ++y) {
            for (int x = 0; x < kDamageWorldSide; ++x) {
                // Bands of 340 columns: x 0 to 339 is water, 340 to 679 acid, 680 to 1019 sand,
                // and the last four columns wrap round to water.
                const int kind = (x / 340) % 3;
                // The liquids fill all rows from 986 to 1005, but sand starts at row 1000. A
                // creature at y 999 is thus immersed in the liquid bands and stands on top of the
                // sand.
                if (y >= kGroundY || kind < 2) {
                    world->CreateCell(x, y, Materials().GetType(grounds[kind]), true);
                }
            }
        }
        GetPhysicsContext() = PhysicsContext();
        GetPhysicsContext().grid_world = world.get();
        GetPhysicsContext().game_frame = &frame;
        GetDamageContext() = DamageContext();
        InitEntitySystem(false);
        entities = std::make_unique<ZEF::EntityManager>(GetGlobalEventManager());
        system = std::make_unique<DamageModelSystem>(GetGlobalEventManager(), entities.get());
        system->InitSelf();
        // The system only borrows the pool, so the destructor releases the system before stopping
        // the pool.
        system->mUpdateJobPool = &pool;
        for (int i = 0; i < kCreatures; ++i) {
            // x runs 10.5, 12.5 and so on to 1008.5, which puts 165 creatures in water, 170 in
            // acid and 165 on sand.
            AddCreature(static_cast<float>(10 + i * 2) + 0.5f);
        }
        system->SetComponentBuffer(entities->GetComponentBuffer(GetComponentTypeId<DamageModelComponent>()));
    }
    // The entities go while the system is still there, the system before the manager it was given,
    // and the world after the contexts that point to it.
    ~Creatures()
    {
        entities->DestroyAllEntities();
        system.reset();
        entities.reset();
        GetPhysicsContext() = PhysicsContext();
        GetDamageContext() = DamageContext();
        world.reset();
        pool.StopAndWait();
    }
    void AddCreature(float x)
    {
        ZEF::Entity* entity = entities->CreateEntity();
        entity->SetPosition({x, static_cast<float>(kGroundY - 1)});
        auto* model = new DamageModelComponent();
        // Endless hit points: the pass keeps its work from the first frame to the last.
        model->hp = 1.0e9f;
        model->max_hp = 1.0e9f;
        // Two entries in each list, acid and lava against 0.001 and 0.002; of these materials only
        // acid is placed in this world.
        model->materials_that_damage = "acid,lava";
        model->materials_how_much_damage = "0.001,0.002";
        entities->AddComponent(entity, model, true);
        auto* data = new CharacterDataComponent();
        // Set by hand, as no movement system runs here to work it out.
        data->is_on_ground = true;
        entities->AddComponent(entity, data, true);
        creatures.push_back(entity);
    }
    void Frame()
    {
        frame += 1;
        // Odd frames step left and even ones right, so a creature at 10.5 goes to 9.5 and back.
        // These halves are exact in a float, so positions don't drift however many frames run.
        const float step = (frame % 2 == 0) ? 1.0f : -1.0f;
        for (ZEF::Entity* entity : creatures) {
            entity->SetPosition({entity->GetPosition().x + step, entity->GetPosition().y});
        }
        system->Update(1.0f / 60.0f);
    }

    int32_t frame = 0;
    JobQueue pool;
    std::unique_ptr<grid::GridWorld> world;
    std::unique_ptr<ZEF::EntityManager> entities;
    std::unique_ptr<DamageModelSystem> system;
    // Plain pointers for the nudge in Frame; the entity manager owns the entities.
    std::vector<ZEF::Entity*> creatures;
};

void BM_DamageModelPass(benchmark::State& state)
{
    Creatures creatures(static_cast<unsigned>(state.range(0)));
    // Untimed warm-up. The count is even, so the timed frames begin with the creatures at their
    // starting places.
    for (int i = 0; i < 30; ++i) {
        creatures.Frame();
    }
    for (auto _ : state) {
        creatures.Frame();
    }
    state.counters["creatures"] = kCreatures;
    state.counters["workers"] = static_cast<double>(state.range(0));
}
// hardware_concurrency may return 0 when the number is unknown, hence the minimum of 1. Real time
// is used because work done on the pool's threads doesn't show in the main thread's CPU time.
BENCHMARK(BM_DamageModelPass)
    ->Arg(1)
    ->Arg(static_cast<int64_t>(std::max(1u, std::thread::hardware_concurrency())))
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime()
    ->Iterations(300);

} // namespace
