/*
 * Keeps one process-wide record of the inventory being drawn and fills it anew for each entity's
 * update. PrepareInventoryGuiFrame has to run before drawing code reads the record, or pointers
 * from another entity's update would still stand in it. A request for a new active item is stored
 * both as a pointer and as registry ids, so one made late in an update can be found again when the
 * same entity is next prepared.
 */
#include "ui/inventory/inventory_gui_frame.h"

#include "component_framework/entity.h"
#include "component_framework/entity_manager_templates.h"
#include "component_updators/items/inventory2_system.h"
#include "component_updators/items/item_placement.h"
#include "components/items/inventory2_component.h"
#include "components/items/item_component.h"
#include "ui/gui_environment.h"
#include "ui/inventory/inventory_gui_settings.h"

InventoryGuiFrame& GetInventoryGuiFrame()
{
    static InventoryGuiFrame frame;
    return frame;
}

void PrepareInventoryGuiFrame(ZEF::EntityManager& manager, ZEF::Entity* entity)
{
    InventoryGuiFrame& frame = GetInventoryGuiFrame();
    frame.manager = &manager;
    frame.entity = entity;
    frame.wand_changed = false;
    frame.wand_boxes.clear();
    frame.slot_size = GetInventoryGuiSettings().icon_size;
    frame.inventory = manager.GetFirstComponent<Inventory2Component>(entity);
    frame.active_item = frame.inventory ? GetActiveItem(*frame.inventory) : nullptr;
    // Only the entity that made a leftover request takes it over; for another one the owner lookup
    // differs and the request is dropped below.
    const bool carried_over = frame.pending_requested && frame.pending_owner_id != 0 &&
                              EntityRegistry::GetEntity(frame.pending_owner_id) == entity;
    frame.pending_active_item = carried_over ? EntityRegistry::GetEntity(frame.pending_item_id) : nullptr;
    frame.pending_requested = frame.pending_active_item != nullptr;
    frame.pending_owner_id = 0;
    frame.quick = nullptr;
    frame.full = nullptr;
    // When several children carry a name the last one wins.
    if (entity->mChildren) {
        for (ZEF::Entity* child : *entity->mChildren) {
            if (child->mName == kQuickInventoryName) {
                frame.quick = child;
            } else if (child->mName == kFullInventoryName) {
                frame.full = child;
            }
        }
    }
    frame.can_edit = GetGuiEnvironment().debug_enabled;
}

ZEF::Entity* CarriedItem(const ImGuiWidget* widget)
{
    const InventoryGuiFrame& frame = GetInventoryGuiFrame();
    const auto found = frame.carried.find(widget);
    if (found == frame.carried.end()) {
        return nullptr;
    }
    // The recorded id can outlive its item, so a failed lookup and an item already marked killed
    // both count as carrying nothing.
    ZEF::Entity* item = EntityRegistry::GetEntity(found->second);
    return item && !item->IsKilled() ? item : nullptr;
}

uint64_t ItemWidgetId(ZEF::EntityManager& manager, ZEF::Entity* item)
{
    // Disabled components are searched too, so an item keeps the same id while its component is
    // switched off.
    const auto* component = manager.GetFirstComponentIncludingDisabled<ItemComponent>(item);
    return static_cast<uint64_t>(reinterpret_cast<uintptr_t>(component));
}

void RequestActiveItem(ZEF::Entity* item)
{
    InventoryGuiFrame& frame = GetInventoryGuiFrame();
    frame.pending_active_item = item;
    frame.pending_requested = true;
    frame.pending_owner_id = EntityRegistry::AddEntity(frame.entity);
    frame.pending_item_id = EntityRegistry::AddEntity(item);
}
