// Component buffer speed: adding and removing components, and walking one type's components the way a
// system's pass does, against a plain std::vector of the same components walked in the same run.

#include "component_framework/component.h"
#include "component_framework/component_registration.h"
#include "component_framework/component_buffer.h"
#include "component_framework/entity.h"

#include <benchmark/benchmark.h>
#include <memory>
#include <vector>

namespace {

#define BENCH_BUFFER_COMPONENT_MEMBERS(X) X(float, value, 1.0f, kuvo::meta::Plain(), "")

class BenchBufferComponent : public ZEF::Component
{
    ZEF_INLINE_COMPONENT(BenchBufferComponent, BENCH_BUFFER_COMPONENT_MEMBERS)
};

using Buffer = ZEF::ComponentBuffer<BenchBufferComponent>;

std::vector<std::unique_ptr<ZEF::Entity>> MakeEntities(int count)
{
    std::vector<std::unique_ptr<ZEF::Entity>> entities;
    entities.reserve(count);
    for (int i = 0; i < count; ++i) {
        entities.push_back(std::make_unique<ZEF::Entity>(i + 1));
        entities.back()->mTableIndex = i;
    }
    return entities;
}

// One add and one remove of a component on a buffer that holds 10,000 others; the removed objects are
// deleted in batches, as at the end of a frame.
void BM_ComponentBufferAddRemove(benchmark::State& state)
{
    constexpr int kHeld = 10000;
    auto entities = MakeEntities(kHeld);
    Buffer buffer(nullptr, nullptr);
    std::vector<BenchBufferComponent*> held;
    for (int i = 0; i < kHeld; ++i) {
        held.push_back(new BenchBufferComponent());
        buffer.Add(entities[i].get(), held.back());
    }
    std::vector<BenchBufferComponent*> spares(1024);
    for (BenchBufferComponent*& spare : spares) {
        spare = new BenchBufferComponent();
    }
    std::size_t next = 0;
    for (auto _ : state) {
        BenchBufferComponent* component = spares[next];
        ZEF::Entity* entity = entities[next % kHeld].get();
        buffer.Add(entity, component);
        buffer.Remove(entity, component);
        // Remove defers the deletion; take the object back instead of deleting it, as a pool would.
        ZEF::DeferredComponentDeletes().clear();
        next = (next + 1) % spares.size();
    }
    state.SetItemsProcessed(state.iterations() * 2);
    for (BenchBufferComponent* spare : spares) {
        delete spare;
    }
    for (BenchBufferComponent* component : held) {
        buffer.Remove(nullptr, component);
    }
    ZEF::FlushDeferredComponentDeletes();
}
BENCHMARK(BM_ComponentBufferAddRemove);

constexpr int kWalked = 1000000;

// The system pass: slot 0 to the slot count over mComponents and mEntities, skipping empty slots and
// disabled components. Every tenth component has been removed, as in a buffer in play.
void BM_ComponentBufferIterate(benchmark::State& state)
{
    auto entities = MakeEntities(kWalked);
    Buffer buffer(nullptr, nullptr);
    std::vector<BenchBufferComponent*> components;
    for (int i = 0; i < kWalked; ++i) {
        components.push_back(new BenchBufferComponent());
        buffer.Add(entities[i].get(), components.back());
    }
    for (int i = 0; i < kWalked; i += 10) {
        buffer.Remove(entities[i].get(), components[i]);
    }
    ZEF::FlushDeferredComponentDeletes();
    for (auto _ : state) {
        float sum = 0.0f;
        const std::size_t slot_count = buffer.mComponents.size();
        for (std::size_t slot = 0; slot < slot_count; ++slot) {
            const BenchBufferComponent* component = buffer.mComponents[slot];
            if (!component || !component->mIsEnabled) {
                continue;
            }
            benchmark::DoNotOptimize(buffer.mEntities[slot]);
            sum += component->value;
        }
        benchmark::DoNotOptimize(sum);
    }
    state.SetItemsProcessed(state.iterations() * buffer.SlotCount());
    for (int i = 0; i < kWalked; ++i) {
        if (i % 10 != 0) {
            buffer.RemoveAllOfEntity(entities[i].get());
        }
    }
}
BENCHMARK(BM_ComponentBufferIterate)->Unit(benchmark::kMillisecond);

// The baseline: the same kind of heap components in a plain vector of pointers, no holes, no entities.
void BM_PlainVectorIterate(benchmark::State& state)
{
    std::vector<std::unique_ptr<BenchBufferComponent>> components;
    for (int i = 0; i < kWalked; ++i) {
        components.push_back(std::make_unique<BenchBufferComponent>());
    }
    for (auto _ : state) {
        float sum = 0.0f;
        for (const auto& component : components) {
            if (component->mIsEnabled) {
                sum += component->value;
            }
        }
        benchmark::DoNotOptimize(sum);
    }
    state.SetItemsProcessed(state.iterations() * kWalked);
}
BENCHMARK(BM_PlainVectorIterate)->Unit(benchmark::kMillisecond);

} // namespace
