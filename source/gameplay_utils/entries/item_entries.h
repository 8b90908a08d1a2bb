#pragma once
// IItemEntries: how the other rooms move items and cards. An item moves among the item room's
// containers by that room's rules (the hand, the placement of its components, the cards in the holder's
// gun script), so that room implements this and the game's system registration installs it before any
// system runs. A call before that is our own bug and stops. Main thread only.

#include "gameplay_utils/entries/room_entries.h"
#include "utils/math/vector2.h"

#include <cstdint>
#include <string>

class Inventory2Component;
namespace as {
class Sprite;
}
namespace ZEF {
class Entity;
class EntityManager;
} // namespace ZEF

class IItemEntries
{
public:
    virtual ~IItemEntries() = default;
    // The one way to change a holder's active item (null empties the hand; with holster it stays empty
    // until an item is set again).
    virtual void SetActiveItem(ZEF::EntityManager& manager, ZEF::Entity* holder, ZEF::Entity* item,
                               bool holster, bool play_sound) = 0;
    // Puts the item (null: the empty hand) in the holder's hand: arm pose, aim, recoil, pull-back from walls.
    virtual void UpdateHeldItem(ZEF::EntityManager& manager, ZEF::Entity* holder,
                                Inventory2Component& inventory, ZEF::Entity* item, float dt) = 0;
    // Brings the holder's quick inventory into its slot order (wands first, then by slot).
    virtual void SortQuickInventory(ZEF::EntityManager& manager, ZEF::Entity* holder) = 0;
    // Throws every item out of the holder's two containers.
    virtual bool DropAllItems(ZEF::EntityManager& manager, ZEF::Entity* holder) = 0;
    // A card of the action loaded at the position; null when it does not load.
    virtual ZEF::Entity* LoadItemActionEntity(ZEF::EntityManager& manager, const std::string& action_id,
                                              const kuvo::math::CVector2<float>& position) = 0;
    virtual ZEF::Entity* GetEntityByItemUid(uint32_t uid) = 0;
    // The used-up card's rising icon; null when the card has uses left or nothing is shown.
    virtual as::Sprite* ShowUsedUpActionIcon(ZEF::EntityManager& manager, ZEF::Entity* card) = 0;
    // The wand's deck anew in the holder's gun script.
    virtual void InitItemActionEntity(ZEF::EntityManager& manager, ZEF::Entity* holder,
                                      ZEF::Entity* wand) = 0;
    // A card of the action, with unlimited uses, added to the deck of the holder's enabled gun.
    virtual void AddCardToHolderDeck(ZEF::EntityManager& manager, ZEF::Entity* holder,
                                     const std::string& action_id) = 0;
};

inline void SetItemEntries(IItemEntries* entries)
{
    RoomEntries<IItemEntries>::Set(entries);
}
// The installed entries; stops when none is installed.
inline IItemEntries& ItemEntries()
{
    return RoomEntries<IItemEntries>::Get();
}
