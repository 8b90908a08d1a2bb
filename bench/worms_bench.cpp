// The worms and the dragon: one game frame of 50 rock worms of 20 parts each with their brains (the
// brains' pass and the worms' pass), and one frame of the dragon of 16 parts; beside them the AI
// component's timed-slot refresh over 50 creatures as the baseline, in the same run. The worms report
// nanoseconds per worm, the dragon nanoseconds per frame. The world is 1024 square, rock below y 512,
// with a creature to hunt in the open above it.
#include "bench_data_set.h"
#include "component_framework/entity_manager.h"
#include "component_framework/entity_manager_templates.h"
#include "component_framework/event_manager.h"
#include "component_updators/creatures/ai_system.h"
#include "component_updators/worms/boss_dragon_system.h"
#include "component_updators/worms/worm_ai_system.h"
#include "component_updators/worms/worm_system.h"
#include "components/damage/damage_model_component.h"
#include "components/sprites/sprite_component.h"
#include "game_utils/actionscript/sprite.h"
#include "gameplay_utils/contexts/physics_context.h"
#include "grid/world/grid_world.h"
#include "utils/random/random.h"

#include <benchmark/benchmark.h>
#include <memory>
#include <vector>

namespace {

constexpr int kWormWorldSide = 1024;
constexpr int kWorms = 50;
constexpr int kWormParts = 20;
constexpr int kDragonParts = 16;

struct WormWorld
{
    WormWorld()
    {
        world = std::make_unique<grid::GridWorld>(nullptr, false, kWormWorldSide, kWormWorldSide, nullptr,
                                                  &Materials());
        AddChunksOverSquare(*world, kWormWorldSide);
        const int32_t rock = Materials().GetType("rock");
        for (int y = 512; y < kWormWorldSide; ++y) {
            for (int x = 0; x < kWormWorldSide; ++x) {
                world->CreateCell(x, y, rock, true);
            }
        }
        GetPhysicsContext() = PhysicsContext();
        GetPhysicsContext().grid_world = world.get();
        GetPhysicsContext().game_frame = &frame;
        SeedEngineRandom(29);
        InitEntitySystem(false);
        entities = std::make_unique<ZEF::EntityManager>(GetGlobalEventManager());
        ZEF::Entity* prey = entities->CreateEntity();
        prey->SetPosition({512.0f, 480.0f});
        entities->AddTag(prey, "mortal");
        entities->AddTag(prey, "player_unit");
    }
    ~WormWorld()
    {
        entities->DestroyAllEntities();
        ZEF::FlushDeferredComponentDeletes();
        entities.reset();
        GetPhysicsContext() = PhysicsContext();
        world.reset();
    }
    // An entity with `parts` sprite parts at its place, their sprites owned here.
    ZEF::Entity* Body(float x, float y, int parts)
    {
        ZEF::Entity* e = entities->CreateEntity();
        e->SetPosition({x, y});
        for (int i = 0; i < parts; ++i) {
            auto* sprite = new SpriteComponent();
            sprites.push_back(std::make_unique<as::Sprite>());
            sprite->mSprite = sprites.back().get();
            sprite->mSprite->xform.position = {x - static_cast<float>(i) * 6.0f, y};
            entities->AddComponent(e, sprite, true);
        }
        return e;
    }
    template <typename C> void Hand(ZEF::SystemUpdatorBase& system)
    {
        system.SetComponentBuffer(entities->GetComponentBuffer(GetComponentTypeId<C>()));
    }

    int32_t frame = 0;
    std::unique_ptr<grid::GridWorld> world;
    std::unique_ptr<ZEF::EntityManager> entities;
    std::vector<std::unique_ptr<as::Sprite>> sprites;
};

void Report(benchmark::State& state, int count, const char* name)
{
    state.counters[name] = benchmark::Counter(static_cast<double>(state.iterations()) * count,
                                              benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}

// The baseline: the AI component's timed slots over as many creatures as there are worms.
void BM_WormsBaselineAIComponentSlots50(benchmark::State& state)
{
    WormWorld w;
    AISystem system(GetGlobalEventManager(), w.entities.get());
    system.InitSelf();
    for (int i = 0; i < kWorms; ++i) {
        ZEF::Entity* e = w.entities->CreateEntity();
        e->SetPosition({static_cast<float>(20 * i), 600.0f});
        auto* ai = new AIComponent();
        w.entities->AddComponent(e, ai, true);
        system.OnComponentAddedToEntity(e, ai);
    }
    w.Hand<AIComponent>(system);
    for (auto _ : state) {
        ++w.frame;
        system.Update(1.0f / 60.0f);
    }
    Report(state, kWorms, "ns_per_creature");
}
BENCHMARK(BM_WormsBaselineAIComponentSlots50)->Unit(benchmark::kMicrosecond)->Iterations(2000);

void BM_Worms50Of20Parts(benchmark::State& state)
{
    WormWorld w;
    WormSystem worms(GetGlobalEventManager(), w.entities.get());
    WormAISystem brains(GetGlobalEventManager(), w.entities.get());
    worms.InitSelf();
    brains.InitSelf();
    for (int i = 0; i < kWorms; ++i) {
        ZEF::Entity* e = w.Body(10.0f + static_cast<float>(20 * i),
                                540.0f + static_cast<float>((i * 37) % 400), kWormParts);
        auto* worm = new WormComponent();
        worm->part_distance = 6.0f;
        worm->hitbox_radius = 3.0f;
        worm->target_kill_radius = 8.0f;
        w.entities->AddComponent(e, worm, true);
        auto* brain = new WormAIComponent();
        brain->speed = 1.4f;
        brain->hunt_box_radius = 240.0f;
        w.entities->AddComponent(e, brain, true);
    }
    w.Hand<WormComponent>(worms);
    w.Hand<WormAIComponent>(brains);
    for (auto _ : state) {
        ++w.frame;
        brains.Update(1.0f / 60.0f);
        worms.Update(1.0f / 60.0f);
    }
    Report(state, kWorms, "ns_per_worm");
}
BENCHMARK(BM_Worms50Of20Parts)->Unit(benchmark::kMicrosecond)->Iterations(2000);

void BM_DragonOf16Parts(benchmark::State& state)
{
    WormWorld w;
    BossDragonSystem dragons(GetGlobalEventManager(), w.entities.get());
    dragons.InitSelf();
    ZEF::Entity* e = w.Body(512.0f, 600.0f, kDragonParts);
    auto* boss = new BossDragonComponent();
    boss->hitbox_radius = 5.0f;
    boss->target_kill_radius = 12.0f;
    w.entities->AddComponent(e, boss, true);
    w.Hand<BossDragonComponent>(dragons);
    // The attack phases load projectile files; the bench keeps to the first 120 frames of flight.
    for (auto _ : state) {
        ++w.frame;
        dragons.Update(1.0f / 60.0f);
    }
    Report(state, 1, "ns_per_frame");
}
BENCHMARK(BM_DragonOf16Parts)->Unit(benchmark::kMicrosecond)->Iterations(110);

} // namespace
