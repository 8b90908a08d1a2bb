#pragma once
// ItemPickUpperSystem: an entity with an ItemPickUpperComponent picks up the items lying near it. Every
// frame it looks at the items within 15 pixels, asks the picker and the item whether the pick-up is
// allowed (a price may refuse it), merges a stackable item into a carried stack of its name, and puts any
// other item into the first of the picker's two containers with room; an item worth money (a gold nugget)
// needs no room but a wallet, into which its own script pays its worth on the pick-up. The player is
// shown a hint line and takes the item with the interaction key (automatic items without one, one a frame); a
// wand's key opens the wand choice screen instead, and a wand or book shows its information box beside it. A
// creature takes an item at once. A kicked picker drops everything. Update order 95. Main thread only.

#include "component_framework/component_updator.h"
#include "component_framework/message_listener.h"
#include "component_framework/message_types_combat.h"
#include "components/items/item_pick_upper_component.h"

#include <cstdint>
#include <functional>
#include <vector>

// Bits of the flags one picker's pick-ups share within a frame.
inline constexpr int32_t kPickUpPromptShown = 1;
inline constexpr int32_t kPickUpAutomaticTaken = 2;

class ItemPickUpperSystem : public ZEF::ComponentUpdator<ItemPickUpperComponent, ItemPickUpperSystem, 0>,
                            public MessageListener<ItemPickUpperComponent, Message_Kick>
{
public:
    using ComponentUpdator::ComponentUpdator;
    int32_t GetUpdateOrder() const override { return 95; }
    void UpdateComponent(ZEF::Entity* entity, ItemPickUpperComponent* component);
    void OnMessage(ZEF::Entity* entity, ItemPickUpperComponent* component, Message_Kick* message) override;

private:
    std::vector<ZEF::Entity*> mNearby;
};

// One item for one picker. forced: the user already confirmed, so a player takes it without a prompt.
// False when the item is no candidate, the picker lacks its containers (a wallet, for an item worth money)
// or there is no room; true when the
// item was taken, stacked, refused by a handler or prompted for.
bool PickUpItem(ZEF::EntityManager& manager, ZEF::Entity* picker, ItemPickUpperComponent& component,
                ZEF::Entity* item, int32_t& flags, bool forced);
// The same for a picker found by its enabled ItemPickUpperComponent; false without one.
bool PickUpItem(ZEF::EntityManager& manager, ZEF::Entity* picker, ZEF::Entity* item, int32_t& flags,
                bool forced);
// The item's information box beside it on the screen for a player whose inventory screen is closed; the
// box's place is kept for the wand choice screen, which opens from there.
void ShowItemStandOverInfoBox(ZEF::EntityManager& manager, ZEF::Entity* picker,
                              ItemPickUpperComponent& component, ZEF::Entity* item);
// Opens the wand choice screen for the wand; the screen takes it when the player confirms.
void OpenWandPickMenu(ZEF::Entity* picker, ZEF::Entity* wand);
// Throws every item out of the holder's two containers; each can be picked up again 101 frames later.
bool DropAllItems(ZEF::EntityManager& manager, ZEF::Entity* holder);
// Gives a creature picker a gun, an inventory of one quick slot and a quick container when it lacks them.
void EnsureNpcInventory(ZEF::EntityManager& manager, ZEF::Entity* entity);
// Calls visit with the child list of each direct child named "inventory_quick" or "inventory_full".
void ForEachInventoryList(ZEF::Entity* entity, const std::function<void(std::vector<ZEF::Entity*>&)>& visit);
// Sorts the holder's two containers (and the cards of every wand in them) by slot.
void SortInventoryItems(ZEF::EntityManager& manager, ZEF::Entity* holder);
