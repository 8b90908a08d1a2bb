#pragma once
// Inventory2System, in its least form until the holders of items are built. The player's own system picks
// the held item (the first of "inventory_quick", the wheel for the next or previous one); this one makes
// the choice felt: when the held item changes, only its "enabled_in_hand" parts run and its deck is
// rebuilt in the holder's gun script; the held item sits at the holder's "hand" hotspot, turned towards
// the aim, and only it counts its reload down. Main thread only.

#include "component_framework/component_updator.h"
#include "components/items/inventory2_component.h"

#include <cstdint>
#include <map>

class Inventory2System : public ZEF::ComponentUpdator<Inventory2Component, Inventory2System, 0>
{
public:
    using ComponentUpdator::ComponentUpdator;
    void UpdateComponent(ZEF::Entity* entity, Inventory2Component* component);

private:
    // Holder id to the id of the item last made the held one.
    std::map<int32_t, int32_t> mHeldItems;
};

// The wands of the holder's quick inventory, in child order.
std::vector<ZEF::Entity*> GetQuickInventoryItems(ZEF::EntityManager& manager, ZEF::Entity* holder);
// Makes the item the held one: only its "enabled_in_hand" components run, and its deck is rebuilt.
void EquipHeldItem(ZEF::EntityManager& manager, ZEF::Entity* holder, ZEF::Entity* item);
