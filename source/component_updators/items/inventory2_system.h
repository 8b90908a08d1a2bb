#pragma once
// Inventory2System: the holder side of the items. Every frame, for each enabled Inventory2Component, it
// equips the active item (a switch releases the old one and loads the new one's cards), finds the stash
// the holder stands at, counts the active item's reload down and puts the held item in the hand, turned
// towards the aim. A dying holder's items are thrown (a player's are destroyed with it), and its cards
// leave in a backpack, as do the added cards of its default wands; an item moved into a stash leaves the
// hand; an unlock re-places every carried item. Update order 89, after the platforming and before the
// player's shooter. Main thread only.
//
// Game code changes a holder's active item only through SetActiveItem.

#include "component_framework/component_updator.h"
#include "component_framework/message_listener.h"
#include "component_framework/message_types_combat.h"
#include "component_framework/message_types_items.h"
#include "components/items/inventory2_component.h"
#include "gameplay_utils/queries/inventory_queries.h"

#include <cstdint>
#include <string>
#include <vector>

class ItemActionComponent;

inline constexpr const char* kBackpackFile = "data/entities/items/chest_backpack.xml";

class Inventory2System : public ZEF::ComponentUpdator<Inventory2Component, Inventory2System, 0>,
                         public MessageListener<Inventory2Component, Message_Death>,
                         public MessageListener<Inventory2Component, Message_MoveItem>,
                         public MessageListener<Inventory2Component, Message_ItemUnlock>
{
public:
    using ComponentUpdator::ComponentUpdator;
    int32_t GetUpdateOrder() const override { return 89; }
    void UpdateComponent(ZEF::Entity* entity, Inventory2Component* component);
    void OnMessage(ZEF::Entity* entity, Inventory2Component* component, Message_Death* message) override;
    void OnMessage(ZEF::Entity* entity, Inventory2Component* component, Message_MoveItem* message) override;
    void OnMessage(ZEF::Entity* entity, Inventory2Component* component, Message_ItemUnlock* message) override;

private:
    void UpdateActiveStash(ZEF::Entity* entity, Inventory2Component* component);

    // The stash query's results, reused by every holder.
    std::vector<ZEF::Entity*> mStashes;
};

// Equips the active item: an empty hand that was not holstered takes the first quick item with an
// ability; a switch releases the previous item, brings the new one and its descendants to the hand,
// loads its cards into the holder's gun script and, for a player, logs it (and plays "ui/item_equipped"
// with play_sound, unless the hand was empty); the first call re-places every carried item.
void EquipItem(ZEF::EntityManager& manager, ZEF::Entity* holder, Inventory2Component& inventory,
               bool play_sound);
// Puts the item (null: the empty hand) in the holder's hand: arm pose, aim, recoil, pull-back from walls.
void UpdateHeldItem(ZEF::EntityManager& manager, ZEF::Entity* holder, Inventory2Component& inventory,
                    ZEF::Entity* item, float dt);
// The one way to change a holder's active item (null empties the hand; with holster it stays empty until
// an item is set again). Equips at once and places the new item; nothing without an enabled inventory.
void SetActiveItem(ZEF::EntityManager& manager, ZEF::Entity* holder, ZEF::Entity* item, bool holster,
                   bool play_sound);
// An item leaves the holder's hand: a charged wand fires its charge, the hand empties when it held this
// item, the player must pull the trigger again, and the item and its descendants re-place themselves.
// It does not move the item.
void PlaceItemAtShootPos(ZEF::EntityManager& manager, ZEF::Entity* holder, ZEF::Entity* item);

// [SECTION] A dying holder's items

// The backpack's two lists: action ids and their uses (128 each), both joined by commas.
struct BackpackCards
{
    std::string actions;
    std::string uses;
    // Lists the card; one without an action id adds nothing (no comma either) and gives false.
    bool Add(const ItemActionComponent& card);
};

// The card a default wand ("default_digger": "DIGGER", "default_gun": "LIGHT_BULLET") comes with; null
// for any other item name.
const char* DefaultWandAction(const std::string& item_name);
// Lists the wand's cards in child order, leaving the default card out until three cards are listed.
void ListNonDefaultActions(ZEF::EntityManager& manager, ZEF::Entity* wand, const std::string& default_id,
                           BackpackCards& cards);
// What becomes of one carried item when its (non-player) holder dies. A card is listed and stays; a
// default wand that collects lists its added cards; an item removed on death (or when empty) is killed; a
// default wand stays with the holder; anything else is thrown up from the holder. Always true: the walk
// goes on.
bool DropDeadHolderItem(ZEF::EntityManager& manager, ZEF::Entity* holder, ZEF::Entity* item,
                        BackpackCards& cards);
