#pragma once
// Inventory2System, in its least form until the holders of items are built: the first wand under the
// holder's "inventory_quick" child is held; the item-change buttons switch to the next or previous one
// (SetActiveItem); the held wand sits at the holder's "hand" hotspot, turned towards the aim, and only it
// counts its reload down. Switching rebuilds the wand's deck in the holder's gun script. Main thread only.

#include "component_framework/component_updator.h"
#include "components/items/inventory2_component.h"

class Inventory2System : public ZEF::ComponentUpdator<Inventory2Component, Inventory2System, 0>
{
public:
    using ComponentUpdator::ComponentUpdator;
    void UpdateComponent(ZEF::Entity* entity, Inventory2Component* component);
};

// The wands of the holder's quick inventory, in child order.
std::vector<ZEF::Entity*> GetQuickInventoryItems(ZEF::EntityManager& manager, ZEF::Entity* holder);
// Makes the item the held one: only its "enabled_in_hand" components run, and its deck is rebuilt.
void SetActiveItem(ZEF::EntityManager& manager, ZEF::Entity* holder, Inventory2Component& inventory,
                   ZEF::Entity* item);
