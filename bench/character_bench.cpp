// Platforming and collision of 1,000 walking characters on a floor of settled sand: one game frame of
// both passes, on a pool of one worker beside a pool of every hardware thread, in the same run.
#include "bench_data_set.h"
#include "component_framework/component_registry.h"
#include "component_framework/entity_manager.h"
#include "component_framework/entity_manager_templates.h"
#include "component_framework/event_manager.h"
#include "component_updators/player/character_collision_system.h"
#include "component_updators/player/character_platforming_system.h"
#include "components/player/character_collision_component.h"
#include "components/player/character_data_component.h"
#include "components/player/character_platforming_component.h"
#include "components/player/controls_component.h"
#include "gameplay_utils/contexts/physics_context.h"
#include "grid/cells/cell.h"
#include "grid/cells/cell_factory.h"
#include "grid/cells/serialize_material.h"
#include "grid/world/grid_world.h"
#include "physics/ray_casts/cell_raytracer.h"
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

constexpr int kWorldSide = 1024;
constexpr int kCharacters = 1000;
// The floor fills rows 1000 to 1007 and the characters start on row 999, so y grows downwards.
constexpr int kFloorY = 1000;

void SetBox(LensValue<float>& lens, float value)
{
    lens = LensValue<float>{value, value, -1};
}

// Owns the world, the entities and the two systems under test. The constructor wires them together
// by raw pointers, Frame() runs one step, and the destructor takes them apart in an order that
// those pointers dictate.
struct Crowd
{
    explicit Crowd(unsigned workers) : pool(workers, 4096)
    {
        world =
            std::make_unique<grid::GridWorld>(nullptr, false, kWorldSide, kWorldSide, nullptr, &Materials());
        AddChunksOverSquare(*world, kWorldSide);
        for (int y = kFloorY; y < kFloorY + 8; ++y) {
            for (int x = 0; x < kWorldSide; ++x) {
                // The cast is unchecked, so the floor material must be one whose cells are
                // CLiquidCell. A null cell stays null through the cast and is skipped.
                if (auto* cell = static_cast<grid::CLiquidCell*>(
                        world->CreateCell(x, y, Materials().GetType("sand"), true))) {
                    cell->mStatic = true;
                }
            }
        }
        // The context is global and keeps raw pointers to this object's world and frame counter,
        // so it starts from a blank state here and is blanked again before the world goes.
        GetPhysicsContext() = PhysicsContext();
        GetPhysicsContext().grid_world = world.get();
        GetPhysicsContext().game_frame = &frame;
        raytracer = std::make_unique<CellRaytracer>(world->GetChunkMap());
        InitEntitySystem(false);
        entities = std::make_unique<ZEF::EntityManager>(GetGlobalEventManager());
        platforming = std::make_unique<CharacterPlatformingSystem>(GetGlobalEventManager(), entities.get());
        collision = std::make_unique<CharacterCollisionSystem>(GetGlobalEventManager(), entities.get());
        platforming->InitSelf();
        collision->InitSelf();
        platforming->mUpdateJobPool = &pool;
        collision->mUpdateJobPool = &pool;
        collision->mRaytracer = raytracer.get();
        // The lambda holds this, so the Crowd must stay at one address; each call reads the
        // current frame number.
        platforming->mPlatformFrame = [this]() { return frame; };
        for (int i = 0; i < kCharacters; ++i) {
            // Starts run from x = 10 to x = 1009, one cell apart, all on y = 999. Only a character
            // with i = 1000 or more would wrap, to x = 10 and y = 979.
            AddCharacter(static_cast<float>(10 + i % 1000), static_cast<float>(kFloorY - 1 - (i / 1000) * 20),
                         i);
        }
        platforming->SetComponentBuffer(
            entities->GetComponentBuffer(GetComponentTypeId<CharacterPlatformingComponent>()));
        collision->SetComponentBuffer(
            entities->GetComponentBuffer(GetComponentTypeId<CharacterCollisionComponent>()));
    }
    // Entities go while both systems still exist, and the systems go before the manager they point
    // to. The pool stops last, when no system is left to use it.
    ~Crowd()
    {
        entities->DestroyAllEntities();
        platforming.reset();
        collision.reset();
        entities.reset();
        GetPhysicsContext() = PhysicsContext();
        world.reset();
        pool.StopAndWait();
    }
    void AddCharacter(float x, float y, int i)
    {
        ZEF::Entity* entity = entities->CreateEntity();
        entity->SetPosition({x, y});
        auto* data = new CharacterDataComponent();
        data->platforming_type = 2;
        // The box is 4 wide and 11 tall with its bottom at the entity's position: at y = 999 it
        // spans 988 to 999, just above the floor.
        SetBox(data->collision_aabb_min_x, -2.0f);
        SetBox(data->collision_aabb_max_x, 2.0f);
        SetBox(data->collision_aabb_min_y, -11.0f);
        SetBox(data->collision_aabb_max_y, 0.0f);
        entities->AddComponent(entity, data, true);
        auto* controls = new ControlsComponent();
        controls->enabled = false;
        // Even characters hold right and odd ones left, so the crowd splits into two halves of
        // 500.
        controls->mButtonDownRight = i % 2 == 0;
        controls->mButtonDownLeft = i % 2 == 1;
        entities->AddComponent(entity, controls, true);
        auto* platforming_component = new CharacterPlatformingComponent();
        platforming_component->mouse_look = false;
        entities->AddComponent(entity, platforming_component, true);
        entities->AddComponent(entity, new CharacterCollisionComponent(), true);
    }
    void Frame()
    {
        // The counter moves first, so both passes of a step see the same new number, starting from
        // 1.
        frame += 1;
        platforming->Update(1.0f / 60.0f);
        collision->Update(1.0f / 60.0f);
    }

    int32_t frame = 0;
    JobQueue pool;
    std::unique_ptr<grid::GridWorld> world;
    std::unique_ptr<CellRaytracer> raytracer;
    std::unique_ptr<ZEF::EntityManager> entities;
    std::unique_ptr<CharacterPlatformingSystem> platforming;
    std::unique_ptr<CharacterCollisionSystem> collision;
};

void BM_CharacterPlatformingAndCollision(benchmark::State& state)
{
    Crowd crowd(static_cast<unsigned>(state.range(0)));
    // These 30 frames are untimed, so the first measured frame is number 31.
    for (int i = 0; i < 30; ++i) {
        crowd.Frame();
    }
    for (auto _ : state) {
        crowd.Frame();
    }
    state.counters["characters"] = kCharacters;
    state.counters["workers"] = static_cast<double>(state.range(0));
}
// The fixed count makes both pool sizes measure the same frames, 31 to 330. Real time is used
// because the main thread's CPU time would leave out work done on the pool's workers.
BENCHMARK(BM_CharacterPlatformingAndCollision)
    ->Arg(1)
    ->Arg(static_cast<int64_t>(std::max(1u, std::thread::hardware_concurrency())))
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime()
    ->Iterations(300);

} // namespace
