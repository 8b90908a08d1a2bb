// The inventory screen's dark overlay over the world: every pass of the inventory system clears it
// before the enabled components draw it again, so a component disabled while its screen was open
// leaves the world clear.
#include "component_framework/entity_manager.h"
#include "component_framework/event_manager.h"
#include "ui/inventory/inventory_gui_settings.h"
#include "ui/inventory/inventory_gui_system.h"

#include <gtest/gtest.h>

TEST(InventoryGuiOverlay, EachPassClearsTheWorldsOverlayBeforeTheComponentsDrawIt)
{
    ZEF::EventManager events;
    ZEF::EntityManager entities(&events);
    InventoryGuiSettings& settings = GetInventoryGuiSettings();
    const InventoryGuiSettings kept = settings;
    float alpha = 0.5f;
    settings.set_world_overlay_alpha = [&alpha](float a) { alpha = a; };
    InventoryGuiSystem system(&events, &entities);
    system.PreUpdate();
    EXPECT_EQ(alpha, 0.0f);
    settings = kept;
}

// A copied component (an entity copy, a polymorph) carries its original's context pointer; once added it
// draws in a context of its own, so removing either leaves the other's whole.
TEST(InventoryGuiContext, ACopiedComponentGetsAContextOfItsOwn)
{
    ZEF::EventManager events;
    ZEF::EntityManager entities(&events);
    InventoryGuiSystem system(&events, &entities);
    system.InitSelf();
    ZEF::Entity* original = entities.CreateEntity();
    auto* first = new InventoryGuiComponent();
    entities.AddComponent(original, first, true);
    ImGuiContext* own = first->imgui;
    ASSERT_NE(own, nullptr);

    ZEF::Entity* copy = entities.CreateEntity();
    auto* second = new InventoryGuiComponent();
    second->CopyFrom(first);
    EXPECT_EQ(second->imgui, own) << "the copy takes the pointer";
    entities.AddComponent(copy, second, true);
    ASSERT_NE(second->imgui, nullptr);
    EXPECT_NE(second->imgui, own);
    system.OnComponentAddedToEntity(copy, second);
    EXPECT_EQ(second->mAutoDeleters.size(), 1u) << "a second hook makes no second context";

    entities.RemoveComponent(copy, second);
    ZEF::FlushDeferredComponentDeletes();
    EXPECT_EQ(first->imgui, own);
    entities.DestroyAllEntities();
    ZEF::FlushDeferredComponentDeletes();
}
