// One frame of 5,000 moving "mortal" creatures (each with a hit box) over a 2048 x 2048 world, with and
// without 1,000 collision triggers and 200 pressure plates among them. The triggers stay armed (neither
// finish flag set), so each searches its box every frame; the plates check every 10 frames, staggered,
// as the shipped plate does.

#include "bench_data_set.h"
#include "component_framework/entity_manager_templates.h"
#include "component_framework/event_manager.h"
#include "component_updators/world_props/collision_trigger_system.h"
#include "component_updators/world_props/pressure_plate_system.h"
#include "components/projectiles/hitbox_component.h"
#include "gameplay_utils/contexts/physics_context.h"
#include "grid/cells/cell.h"
#include "utils/random/random.h"

#include <benchmark/benchmark.h>
#include <memory>
#include <vector>

namespace {

// Times whole frames of a world in which creatures drift sideways, with or without triggers and
// pressure plates that look for them. PropsWorld lays the ground, creates both prop systems and
// the creatures, and adds the props if asked. Its Frame moves all creatures first and then updates
// the two systems. RunFrames builds that world outside the timed loop for both benchmarks, so the
// difference between their times is the cost of the props.
constexpr int kPropsWorldSide = 2048;
constexpr int kGroundY = 1900;
constexpr int kCreatures = 5000;
constexpr int kTriggers = 1000;
constexpr int kPlates = 200;

// A fixed spread of positions: the same world in every run.
float Spread(int i, int salt, int range)
{
    // Unsigned arithmetic wraps, so large products are well defined, and the result is a whole
    // number from 0 to range - 1. The salt separates the coordinates of one index. Creature 0 gets
    // x from 40503 ^ 1 = 40502, which modulo 2048 is 1590, and y from 81006 ^ 2 = 81004, which
    // modulo 1900 is 1204.
    uint32_t h = static_cast<uint32_t>(i) * 2654435761u + static_cast<uint32_t>(salt) * 40503u;
    h ^= h >> 15;
    return static_cast<float>(h % static_cast<uint32_t>(range));
}

struct PropsWorld
{
    explicit PropsWorld(bool props)
    {
        world =
            std::make_unique<grid::GridWorld>(nullptr, false, kPropsWorldSide, kPropsWorldSide, nullptr, &Materials());
        AddChunksOverSquare(*world, kPropsWorldSide);
        // Four rows, 1900 to 1903. Creatures and triggers get a y below 1900, which puts them
        // above the ground.
        for (int y = kGroundY; y < kGroundY + 4; ++y) {
            for (int x = 0; x < kPropsWorldSide; ++x) {
                // The cast relies on sand being made as a liquid cell; where CreateCell returns
                // null the place is passed over.
                if (auto* cell = static_cast<grid::CLiquidCell*>(
                        world->CreateCell(x, y, Materials().GetType("sand"), true))) {
                    cell->mStatic = true;
                }
            }
        }
        GetPhysicsContext() = PhysicsContext();
        GetPhysicsContext().grid_world = world.get();
        GetPhysicsContext().game_frame = &frame;
        InitEntitySystem(false);
        SetFastRandSeed(21);
        entities = std::make_unique<ZEF::EntityManager>(GetGlobalEventManager());
        triggers = std::make_unique<CollisionTriggerSystem>(GetGlobalEventManager(), entities.get());
        plates = std::make_unique<PressurePlateSystem>(GetGlobalEventManager(), entities.get());
        triggers->InitSelf();
        plates->InitSelf();
        for (int i = 0; i < kCreatures; ++i) {
            AddCreature(Spread(i, 1, kPropsWorldSide), Spread(i, 2, kGroundY));
        }
        // Creature positions come from Spread and not from the random generator, so they are the
        // same with and without props.
        if (props) {
            AddProps();
        }
    }
    ~PropsWorld()
    {
        entities->DestroyAllEntities();
        ZEF::FlushDeferredComponentDeletes();
        // Both systems hold a pointer to the entity manager, so they go first. The context is
        // reset before the world it points to is released.
        triggers.reset();
        plates.reset();
        entities.reset();
        GetPhysicsContext() = PhysicsContext();
        world.reset();
    }
    void AddCreature(float x, float y)
    {
        ZEF::Entity* entity = entities->CreateEntity();
        entity->SetPosition({x, y});
        entities->AddTag(entity, "mortal");
        auto* hitbox = new HitboxComponent();
        entities->AddComponent(entity, hitbox, true);
        // The entity manager owns the entity; the list exists so that Frame can move the creatures
        // without a search.
        creatures.push_back(entity);
    }
    void AddProps()
    {
        for (int i = 0; i < kTriggers; ++i) {
            ZEF::Entity* entity = entities->CreateEntity();
            entity->SetPosition({Spread(i, 3, kPropsWorldSide), Spread(i, 4, kGroundY)});
            auto* trigger = new CollisionTriggerComponent();
            // Keeps a trigger's entity alive after a hit, so the number of triggers does not fall
            // during the run.
            trigger->destroy_this_entity_when_triggered = false;
            entities->AddComponent(entity, trigger, true);
        }
        for (int i = 0; i < kPlates; ++i) {
            ZEF::Entity* entity = entities->CreateEntity();
            // x runs from 8 to 2039, so a box reaching 8 to either side stays between 0 and 2047.
            // With y at the ground row, the box covers the 3 rows above it, 1897 to 1900.
            entity->SetPosition({Spread(i, 5, kPropsWorldSide - 16) + 8.0f, static_cast<float>(kGroundY)});
            auto* plate = new PressurePlateComponent();
            plate->check_every_x_frames = 10;
            plate->aabb_min = {-8.0f, -3.0f};
            plate->aabb_max = {8.0f, 0.0f};
            entities->AddComponent(entity, plate, true);
        }
        // Reached only with props. Without them the two systems are still updated every frame, but
        // no buffer has been bound to them.
        triggers->SetComponentBuffer(
            entities->GetComponentBuffer(GetComponentTypeId<CollisionTriggerComponent>()));
        plates->SetComponentBuffer(
            entities->GetComponentBuffer(GetComponentTypeId<PressurePlateComponent>()));
    }
    // The creatures wander a pixel a frame (wrapping), then the props look for them.
    void Frame()
    {
        ++frame;
        for (ZEF::Entity* creature : creatures) {
            kuvo::math::CVector2<float> at = creature->GetPosition();
            // From 2046 a creature goes to 2047; the next step would reach 2048, so it starts
            // again at 0 and stays inside the world.
            at.x = at.x + 1.0f >= kPropsWorldSide ? 0.0f : at.x + 1.0f;
            creature->SetPosition(at);
        }
        // Runs after the moves, so the props search this frame's positions and not those of the
        // last one.
        triggers->Update(1.0f / 60.0f);
        plates->Update(1.0f / 60.0f);
    }

    int32_t frame = 0;
    std::unique_ptr<grid::GridWorld> world;
    std::unique_ptr<ZEF::EntityManager> entities;
    std::unique_ptr<CollisionTriggerSystem> triggers;
    std::unique_ptr<PressurePlateSystem> plates;
    std::vector<ZEF::Entity*> creatures;
};

void RunFrames(benchmark::State& state, bool props)
{
    // No item count is set, so the reported time is for a whole frame, including the creatures'
    // moves.
    PropsWorld world(props);
    for (auto _ : state) {
        world.Frame();
    }
}

void BM_CreatureFrameWithoutProps(benchmark::State& state)
{
    RunFrames(state, false);
}
BENCHMARK(BM_CreatureFrameWithoutProps)->Unit(benchmark::kMicrosecond);

void BM_CreatureFrameWith1000TriggersAnd200Plates(benchmark::State& state)
{
    RunFrames(state, true);
}
BENCHMARK(BM_CreatureFrameWith1000TriggersAnd200Plates)->Unit(benchmark::kMicrosecond);

} // namespace
