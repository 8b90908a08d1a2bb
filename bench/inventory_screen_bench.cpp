// One frame of a player's inventory interface with the screen open (four wands of ten cards each and a
// full inventory of 64 cards: the wand boxes, the grids and the HUD), beside the same frame with the
// screen closed (the HUD alone); each frame's draw queue is sorted and emptied, not drawn.
#include "bench_gui_text.h"
#include "component_framework/entity_manager_templates.h"
#include "component_framework/event_manager.h"
#include "component_updators/items/item_placement.h"
#include "components/items/inventory2_component.h"
#include "components/items/inventory_gui_component.h"
#include "components/items/item_action_component.h"
#include "components/items/item_component.h"
#include "components/wands/ability_component.h"
#include "game_utils/actionscript/sprite.h"
#include "game_utils/font/font.h"
#include "game_utils/font/text_sprite.h"
#include "support/data_set_root.h"
#include "ui/gui_environment.h"
#include "ui/imgui_context.h"
#include "ui/imgui_draw_queue.h"
#include "ui/imgui_text.h"
#include "ui/inventory/inventory_gui_frame.h"
#include "ui/inventory/inventory_gui_system.h"

#include <benchmark/benchmark.h>
#include <filesystem>
#include <memory>
#include <string>

namespace {

// Builds a player with a stocked inventory in code and times the interface system's frame with the
// screen open or closed. InventoryBench registers sized sprites for the image files, creates the
// entities and drives the system by hand. InventoryFrame sets the open flag, runs one frame
// untimed and then times the rest, so both benchmarks differ in that flag alone.
constexpr int kWands = 4;
constexpr int kCardsPerWand = 10;
constexpr int kFullSide = 8;
constexpr const char* kWandImage = "data/entities/items/wand_bolt.png";

// The player built in code, its interface images stood in for by sized sprites without textures.
struct InventoryBench
{
    InventoryBench()
    {
        GetGuiEnvironment().read_input = [this]() { return input; };
        UseBenchTextSprites();
        // The path is relative, and the root member is constructed before this body runs.
        // generic_string writes forward slashes on every platform, so the keys match names such as
        // the card sprite's in Card.
        for (const auto& file : std::filesystem::recursive_directory_iterator("data/ui_gfx")) {
            StandIn(file.path().generic_string());
        }
        // Registered by itself because it lies outside the directory walked above.
        StandIn(kWandImage);
        InitEntitySystem(false);
        manager = std::make_unique<ZEF::EntityManager>(GetGlobalEventManager());
        system = std::make_unique<InventoryGuiSystem>(GetGlobalEventManager(), manager.get());
        system->InitSelf();
        player = manager->CreateEntity();
        auto* inventory = new Inventory2Component();
        manager->AddComponent(player, inventory, true);
        gui = new InventoryGuiComponent();
        manager->AddComponent(player, gui, true);
        system->SetComponentBuffer(manager->GetComponentBuffer(GetComponentTypeId<InventoryGuiComponent>()));
        // The system is told of the component by hand, once it has the buffer; the destructor
        // makes the matching removal call.
        system->OnComponentAddedToEntity(player, gui);
        ZEF::Entity* quick = player->AddChild(Named(kQuickInventoryName));
        ZEF::Entity* full = player->AddChild(Named(kFullInventoryName));
        for (int w = 0; w < kWands; ++w) {
            ZEF::Entity* wand = quick->AddChild(Named("wand"));
            manager->AddComponent(wand, new ItemComponent(), true);
            auto* ability = new AbilityComponent();
            ability->use_gun_script = true;
            // Equal to the number of cards added below, so each wand is exactly full.
            ability->gun_config.deck_capacity = kCardsPerWand;
            ability->sprite_file = kWandImage;
            manager->AddComponent(wand, ability, true);
            for (int c = 0; c < kCardsPerWand; ++c) {
                Card(wand, c, 0);
            }
        }
        // Fills the 8 x 8 grid row by row: card 10 goes to column 2, row 1, and card 63 to column
        // 7, row 7. With the wands' 40 cards that makes 104.
        for (int c = 0; c < kFullSide * kFullSide; ++c) {
            Card(full, c % kFullSide, c / kFullSide);
        }
    }
    // The removal call comes first, while player and gui are still alive. The entities and their
    // deferred deletes follow, then the system, and then the manager it points to. The global
    // frame, hooks, text cache and images are cleared last, so the next benchmark starts fresh.
    ~InventoryBench()
    {
        system->OnComponentRemovingFromEntity(player, gui);
        manager->DestroyAllEntities();
        ZEF::FlushDeferredComponentDeletes();
        system.reset();
        manager.reset();
        GetInventoryGuiFrame() = InventoryGuiFrame{};
        GetGuiEnvironment() = GuiEnvironment{};
        SetImGuiTextSpriteFactory(nullptr);
        GetImGuiTextCache().clear();
        ClearGuiImages();
    }
    static void StandIn(const std::string& file)
    {
        auto sprite = std::make_unique<as::Sprite>();
        sprite->texture_size = {16.0f, 16.0f};
        SetGuiImage(file, std::move(sprite));
    }
    ZEF::Entity* Named(const std::string& name)
    {
        ZEF::Entity* entity = manager->CreateEntity();
        entity->mName = name;
        return entity;
    }
    // Puts one card in a container at the given slot. Wand cards use row 0 with x from 0 to 9.
    void Card(ZEF::Entity* container, int x, int y)
    {
        ZEF::Entity* card = container->AddChild(Named("card"));
        auto* item = new ItemComponent();
        item->inventory_slot = {x, y};
        item->ui_sprite = "data/ui_gfx/gun_actions/digger.png";
        manager->AddComponent(card, item, true);
        auto* action = new ItemActionComponent();
        action->action_id = "DIGGER";
        manager->AddComponent(card, action, true);
    }
    // Both frame counters advance together, then the system's three update steps run in order for
    // the single player. The flush empties the queue, so commands do not build up from frame to
    // frame.
    void Frame()
    {
        input.frame += 1;
        GetGuiEnvironment().game_frame += 1;
        system->PreUpdate();
        system->UpdateComponent(player, gui);
        system->PostUpdate();
        ImGuiDrawQueueFlush(nullptr, false);
    }

    // Declared first, so it is constructed before the other members and destroyed after them.
    DataSetRoot root;
    GuiPlatformInput input;
    std::unique_ptr<ZEF::EntityManager> manager;
    std::unique_ptr<InventoryGuiSystem> system;
    // Plain pointers to objects handed to the manager; they dangle once the destructor has
    // destroyed the entities.
    ZEF::Entity* player = nullptr;
    InventoryGuiComponent* gui = nullptr;
};

void InventoryFrame(benchmark::State& state, bool open)
{
    InventoryBench bench;
    bench.gui->mActive = open;
    // This untimed frame takes the work done only on first use out of the figure.
    bench.Frame();
    for (auto _ : state) {
        bench.Frame();
    }
}

void BM_InventoryFrameScreenClosed(benchmark::State& state)
{
    InventoryFrame(state, false);
}
BENCHMARK(BM_InventoryFrameScreenClosed);

void BM_InventoryFrameScreenOpenFourFullWandsAndFullInventory(benchmark::State& state)
{
    InventoryFrame(state, true);
}
BENCHMARK(BM_InventoryFrameScreenOpenFourFullWandsAndFullInventory);

} // namespace
