/*
 * Looks up the two keys bound to an item's quick slot in one settings table, and gives a flask's
 * tint, with white in place of a zero colour.
 */
#include "ui/inventory/quick_slot_keys.h"

#include "component_updators/items/item_queries.h"
#include "component_updators/items/potion_system.h"
#include "ui/inventory/inventory_gui_settings.h"

namespace {

constexpr int32_t kSlotsPerRow = 4;

int32_t QuickSlotKey(ZEF::EntityManager& manager, ZEF::Entity* item, int32_t index, int32_t which)
{
    if (index < 0 || index >= kSlotsPerRow) {
        return -1;
    }
    // Rows 0 to 3 hold the keys of items with the ability flag and rows 4 to 7 those of the rest:
    // index 2 reads row 2 or row 6.
    const int32_t row = AbilityFlagOfEntity(manager, item) ? 0 : kSlotsPerRow;
    return GetInventoryGuiSettings().quick_slot_keys[row + index][which];
}

} // namespace

int32_t GetQuickSlotKeyPrimary(ZEF::EntityManager& manager, ZEF::Entity* item, int32_t index)
{
    return QuickSlotKey(manager, item, index, 0);
}

int32_t GetQuickSlotKeySecondary(ZEF::EntityManager& manager, ZEF::Entity* item, int32_t index)
{
    return QuickSlotKey(manager, item, index, 1);
}

uint32_t GetItemMaterialColor(ZEF::EntityManager& manager, ZEF::Entity* item)
{
    const uint32_t colour = GetEntityPotionColor(manager, item);
    return colour != 0 ? colour : 0xffffffffu;
}
