// The fog-of-war system's update of one clearing entity, in ns per frame, beside a baseline from the
// same run: its 36 traces alone over the same path-finding chunk (what the rays cost before they touch
// the fog map). The entity stands in a default-fog biome amid a loaded 512 x 512 node chunk with a wall,
// so that half of the rays stop early. One thread.
#include "component_framework/component_buffer.h"
#include "component_framework/entity_manager_templates.h"
#include "component_framework/event_manager.h"
#include "component_updators/sprites/fog_of_war_system.h"
#include "gameplay_utils/contexts/sprite_world_context.h"
#include "grid/files/world_sim.h"
#include "grid/generation/biome.h"
#include "grid/path_finding/path_finding_grid.h"

#include <benchmark/benchmark.h>
#include <cmath>
#include <memory>

namespace {

constexpr float kX = 256.0f;
constexpr float kY = 256.0f;
constexpr float kRadius = 200.0f; // every ray ends inside the chunk

struct FogScene
{
    FogScene()
    {
        InitEntitySystem(false);
        grid.InsertChunk(std::make_unique<grid::PathFindingNodeChunk>(0, 0));
        for (int32_t y = 0; y < 512; y += grid::kPathNodeSize) {
            for (int32_t x = 400; x < 412; x += grid::kPathNodeSize) {
                grid.GetNodeAt(x, y)->terrain_flags.store(grid::kPathSolid | grid::kPathFull);
            }
        }
        SpriteWorldContext& context = GetSpriteWorldContext();
        context = SpriteWorldContext();
        context.world_sim = &sim;
        context.path_grid = &grid;
        context.frame = [this] { return frame; };
        context.biome_at = [this](float, float) -> const Biome* { return &biome; };
        entities = std::make_unique<ZEF::EntityManager>(GetGlobalEventManager());
        system = std::make_unique<FogOfWarRadiusSystem>(GetGlobalEventManager(), entities.get());
        system->InitSelf();
        ZEF::Entity* entity = entities->CreateEntity();
        entity->SetPosition({kX, kY});
        auto* fog = new FogOfWarRadiusComponent();
        fog->radius = kRadius;
        entities->AddComponent(entity, fog, true);
        system->SetComponentBuffer(
            entities->GetComponentBuffer(GetComponentTypeId<FogOfWarRadiusComponent>()));
    }
    ~FogScene()
    {
        entities->DestroyAllEntities();
        ZEF::FlushDeferredComponentDeletes();
        GetSpriteWorldContext() = SpriteWorldContext();
    }
    grid::WorldSim sim{0, 64, 64}; // world x and y -1024 .. 1023
    grid::PathFindingGrid grid;
    Biome biome;
    int32_t frame = 0;
    std::unique_ptr<ZEF::EntityManager> entities;
    std::unique_ptr<FogOfWarRadiusSystem> system;
};

void BM_FogOfWarRadiusSystemUpdate(benchmark::State& state)
{
    FogScene scene;
    for (auto _ : state) {
        scene.system->Update(1.0f / 60.0f);
        ++scene.frame;
    }
}
BENCHMARK(BM_FogOfWarRadiusSystemUpdate)->Unit(benchmark::kMicrosecond);

void BM_FogOfWarRayTracesBaseline(benchmark::State& state)
{
    FogScene scene;
    for (auto _ : state) {
        float angle = 0.0f;
        for (int ray = 0; ray < 36; ++ray) {
            grid::PathFindingRay trace;
            trace.x0 = static_cast<int32_t>(kX);
            trace.y0 = static_cast<int32_t>(kY);
            trace.x1 = static_cast<int32_t>(std::cos(angle) * kRadius + kX);
            trace.y1 = static_cast<int32_t>(std::sin(angle) * kRadius + kY);
            benchmark::DoNotOptimize(scene.grid.FindPath(trace));
            angle += 0.17453294f;
        }
    }
}
BENCHMARK(BM_FogOfWarRayTracesBaseline)->Unit(benchmark::kMicrosecond);

} // namespace
