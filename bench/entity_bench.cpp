// Entities built from a template with ten components and destroyed again; typed component lookup.
// Each figure has a plain baseline measured in the same run.

#include "component_framework/component.h"
#include "component_framework/component_registration.h"
#include "component_framework/entity_manager_templates.h"
#include "component_framework/entityserializer/entity_loading.h"
#include "component_framework/entityserializer/entity_template.h"
#include "component_framework/event_manager.h"

#include <benchmark/benchmark.h>
#include <memory>
#include <vector>

// Times an entity's whole life and a typed component lookup against loops that use the same
// component types without an entity or a manager. EntityBenchWorld holds the event manager, the
// entity manager and one filled template. The create and lookup benchmarks each build their own
// world before the timed loop, so setup stays out of the figures. The baselines work on plain heap
// objects and smart pointers.
#define BENCH_BODY_COMPONENT_MEMBERS(X)                                                                      \
    X(float, mass, 1.0f, kuvo::meta::Plain(), "")                                                            \
    X(int, layer, 0, kuvo::meta::Plain(), "")                                                                \
    X(std::string, image, "body.png", kuvo::meta::Plain(), "")

class BenchBodyComponent : public ZEF::Component
{
    ZEF_INLINE_COMPONENT(BenchBodyComponent, BENCH_BODY_COMPONENT_MEMBERS)
};
ZEF_REGISTER_COMPONENT(BenchBodyComponent);

#define BENCH_TAIL_COMPONENT_MEMBERS(X) X(int, value, 0, kuvo::meta::Plain(), "")

class BenchTailComponent : public ZEF::Component
{
    ZEF_INLINE_COMPONENT(BenchTailComponent, BENCH_TAIL_COMPONENT_MEMBERS)
};
ZEF_REGISTER_COMPONENT(BenchTailComponent);

namespace {

struct EntityBenchWorld
{
    // Fills the template with raw component prototypes once; the benchmarks then instantiate from
    // it as often as they need.
    EntityBenchWorld()
    {
        InitEntitySystem(false);
        mManager = std::make_unique<ZEF::EntityManager>(&mEvents);
        // Even indices give a body and odd ones a tail, so the ten components alternate, five of
        // each. The first tail, the one the lookup asks for, sits at index 1.
        for (int i = 0; i < 10; ++i) {
            // The cast gives both arms of the conditional a common type; two unrelated derived
            // pointers would not compile.
            mTemplate.mComponents.push_back(i % 2 == 0
                                                ? static_cast<ZEF::Component*>(new BenchBodyComponent())
                                                : new BenchTailComponent());
        }
        mTemplate.mTags.push_back("bench_tag");
    }

    // Must stay declared before mManager, which is given its address: members die in reverse
    // order, so the event manager outlives the entity manager.
    ZEF::EventManager mEvents;
    std::unique_ptr<ZEF::EntityManager> mManager;
    EntityTemplate mTemplate{"bench"};
};

void BM_EntityFromTemplateCreateDestroy(benchmark::State& state)
{
    EntityBenchWorld world;
    for (auto _ : state) {
        ZEF::Entity* entity = world.mManager->CreateEntity();
        InstantiateEntityTemplate(world.mTemplate, entity, world.mManager.get(), true);
        // Destroying inside the loop puts the teardown in the figure and keeps entities from
        // piling up over the iterations.
        world.mManager->DestroyEntity(entity);
    }
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_EntityFromTemplateCreateDestroy);

// Baseline: ten heap objects of the same sizes made, copied into and freed.
void BM_EntityBaselineTenHeapObjects(benchmark::State& state)
{
    BenchBodyComponent body_source;
    BenchTailComponent tail_source;
    for (auto _ : state) {
        std::vector<std::unique_ptr<ZEF::Component>> objects;
        // Reserving leaves one allocation for the vector itself and keeps regrowth out of the
        // baseline. The objects are freed at the end of the loop body, still inside the timing.
        objects.reserve(10);
        for (int i = 0; i < 10; ++i) {
            if (i % 2 == 0) {
                auto* body = new BenchBodyComponent();
                body->CopyFrom(&body_source);
                objects.emplace_back(body);
            } else {
                auto* tail = new BenchTailComponent();
                tail->CopyFrom(&tail_source);
                objects.emplace_back(tail);
            }
        }
        benchmark::DoNotOptimize(objects.data());
    }
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_EntityBaselineTenHeapObjects);

void BM_TypedComponentLookup(benchmark::State& state)
{
    EntityBenchWorld world;
    std::vector<ZEF::Entity*> entities;
    // A thousand entities of ten components make 10000 components, 5000 of them tails.
    for (int i = 0; i < 1000; ++i) {
        ZEF::Entity* entity = world.mManager->CreateEntity();
        InstantiateEntityTemplate(world.mTemplate, entity, world.mManager.get(), true);
        entities.push_back(entity);
    }
    std::size_t next = 0;
    for (auto _ : state) {
        benchmark::DoNotOptimize(world.mManager->GetFirstComponent<BenchTailComponent>(entities[next]));
        // Steps through the entities in order and wraps without a division: after index 999, next
        // + 1 equals 1000 and the walk restarts at 0.
        next = next + 1 == entities.size() ? 0 : next + 1;
    }
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_TypedComponentLookup);

// Baseline: the same pointer read straight from a vector.
void BM_TypedComponentLookupBaselineVector(benchmark::State& state)
{
    std::vector<std::unique_ptr<BenchTailComponent>> components;
    for (int i = 0; i < 1000; ++i) {
        components.push_back(std::make_unique<BenchTailComponent>());
    }
    std::size_t next = 0;
    for (auto _ : state) {
        benchmark::DoNotOptimize(components[next].get());
        next = next + 1 == components.size() ? 0 : next + 1;
    }
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_TypedComponentLookupBaselineVector);

} // namespace
