#include "ui/inventory/inventory_gui_frame.h"

#include "component_framework/entity.h"
#include "component_framework/entity_manager_templates.h"
#include "components/items/item_component.h"

InventoryGuiFrame& GetInventoryGuiFrame()
{
    static InventoryGuiFrame frame;
    return frame;
}

ZEF::Entity* CarriedItem(const ImGuiWidget* widget)
{
    const InventoryGuiFrame& frame = GetInventoryGuiFrame();
    const auto found = frame.carried.find(widget);
    if (found == frame.carried.end()) {
        return nullptr;
    }
    ZEF::Entity* item = EntityRegistry::GetEntity(found->second);
    return item && !item->IsKilled() ? item : nullptr;
}

uint64_t ItemWidgetId(ZEF::EntityManager& manager, ZEF::Entity* item)
{
    const auto* component = manager.GetFirstComponentIncludingDisabled<ItemComponent>(item);
    return static_cast<uint64_t>(reinterpret_cast<uintptr_t>(component));
}
