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
