// The item passes of one game frame (ItemSystem spinning and hovering what lies in the world, and
// ItemPickUpperSystem looking for items within reach of a player holding two wands), with 2,000 items
// lying over a stretch of 1,000 pixels around it, beside the same passes with no item lying at all.
// Nothing is in reach, so the frames stay alike.
#include "component_framework/component_registry.h"
#include "component_framework/entity_manager.h"
#include "component_framework/entity_manager_templates.h"
#include "component_framework/event_manager.h"
#include "component_updators/items/item_pick_upper_system.h"
#include "component_updators/items/item_placement.h"
#include "component_updators/items/item_system.h"
#include "components/items/inventory2_component.h"
#include "components/items/item_component.h"
#include "components/items/item_pick_upper_component.h"
#include "gameplay_utils/contexts/item_context.h"
#include "zoru/fileio/file_system.h"

#include <benchmark/benchmark.h>
#include <memory>

namespace {

constexpr float kStretch = 1000.0f; // pixels the lying items spread over
constexpr float kPlayerX = -100.0f; // out of reach of them all

struct LyingItems
{
    explicit LyingItems(int count)
    {
        InitEntitySystem(false);
        // The item system lists the unlocked actions under the save root (a folder that is not there).
        for (zoru::FileSystem* files : {zoru::GetPlatformFileSystem(), zoru::GetFileSystemSingleton()}) {
            if (files) {
                files->SetPathProxy("??SAV", zoru::LOCATION_WORKING_DIR, "bench_items_save");
            }
        }
        GetItemContext() = ItemContext();
        GetItemContext().frame_number = [this]() { return frame; };
        entities = std::make_unique<ZEF::EntityManager>(GetGlobalEventManager());
        items = std::make_unique<ItemSystem>(GetGlobalEventManager(), entities.get());
        items->InitSelf();
        pickers = std::make_unique<ItemPickUpperSystem>(GetGlobalEventManager(), entities.get());
        pickers->InitSelf();
        ZEF::Entity* player = entities->CreateEntity();
        player->SetPosition({kPlayerX, 0.0f});
        entities->AddTag(player, "player_unit");
        entities->AddComponent(player, new Inventory2Component(), true);
        entities->AddComponent(player, new ItemPickUpperComponent(), true);
        for (const char* name : {kQuickInventoryName, kFullInventoryName}) {
            ZEF::Entity* container = entities->CreateEntity();
            container->mName = name;
            player->AddChild(container);
        }
        for (int i = 0; i < count; ++i) {
            ZEF::Entity* item = entities->CreateEntity();
            item->SetPosition({kStretch * static_cast<float>(i) / static_cast<float>(count), 0.0f});
            auto* component = new ItemComponent();
            component->play_hover_animation = i % 2 == 0;
            entities->AddComponent(item, component, true);
        }
        items->SetComponentBuffer(entities->GetComponentBuffer(GetComponentTypeId<ItemComponent>()));
        pickers->SetComponentBuffer(
            entities->GetComponentBuffer(GetComponentTypeId<ItemPickUpperComponent>()));
    }
    ~LyingItems()
    {
        entities->DestroyAllEntities();
        items.reset();
        pickers.reset();
        entities.reset();
        GetItemContext() = ItemContext();
    }
    void Frame()
    {
        frame += 1;
        pickers->Update(1.0f / 60.0f);
        items->Update(1.0f / 60.0f);
    }

    int32_t frame = 0;
    std::unique_ptr<ZEF::EntityManager> entities;
    std::unique_ptr<ItemSystem> items;
    std::unique_ptr<ItemPickUpperSystem> pickers;
};

void BM_ItemAndPickUpPasses(benchmark::State& state)
{
    LyingItems world(static_cast<int>(state.range(0)));
    for (auto _ : state) {
        world.Frame();
    }
    state.counters["lying_items"] = static_cast<double>(state.range(0));
}
BENCHMARK(BM_ItemAndPickUpPasses)->Arg(0)->Arg(2000)->Unit(benchmark::kMicrosecond);

} // namespace
