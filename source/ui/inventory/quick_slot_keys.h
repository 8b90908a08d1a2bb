#pragma once
// What an item's slot widget takes besides its image: the keys that click it in the quick inventory and
// the tint of a flask's contents.

#include <cstdint>

namespace ZEF {
class Entity;
class EntityManager;
} // namespace ZEF

// The key bound to the quick slot `index` (0 to 3): of the wand slots for a wand, of the item slots for
// anything else; -1 for any other index.
int32_t GetQuickSlotKeyPrimary(ZEF::EntityManager& manager, ZEF::Entity* item, int32_t index);
int32_t GetQuickSlotKeySecondary(ZEF::EntityManager& manager, ZEF::Entity* item, int32_t index);
// The colour of the item's dominant material (0xAABBGGRR, opaque); opaque white without a material
// inventory.
uint32_t GetItemMaterialColor(ZEF::EntityManager& manager, ZEF::Entity* item);
