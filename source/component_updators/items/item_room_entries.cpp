/*
 * Implements the IItemEntries interface by forwarding each call to a free function of the item
 * code. Callers reach it through ItemRoomEntries and so need only the interface, not the headers
 * included here.
 */
#include "component_updators/items/item_room_entries.h"

#include "component_updators/items/action_cards.h"
#include "component_updators/items/inventory2_system.h"
#include "component_updators/items/item_pick_upper_system.h"
#include "component_updators/items/item_placement.h"

namespace {

// Holds no data of its own; what a call changes belongs to the entities passed in. The calls carry
// a leading "::" because most members share their name with the free function they forward to:
// without it the name would find the member and the call would recurse without end.
class ItemRoomEntriesImpl final : public IItemEntries
{
public:
    void SetActiveItem(ZEF::EntityManager& manager, ZEF::Entity* holder, ZEF::Entity* item, bool holster,
                       bool play_sound) override
    {
        ::SetActiveItem(manager, holder, item, holster, play_sound);
    }
    void UpdateHeldItem(ZEF::EntityManager& manager, ZEF::Entity* holder, Inventory2Component& inventory,
                        ZEF::Entity* item, float dt) override
    {
        ::UpdateHeldItem(manager, holder, inventory, item, dt);
    }
    void SortQuickInventory(ZEF::EntityManager& manager, ZEF::Entity* holder) override
    {
        // If the holder has no such child, the lookup result is null and the sort returns without
        // doing anything.
        SortChildrenBySlot(manager, ZEF::FindChildEntityByName(holder, kQuickInventoryName));
    }
    bool DropAllItems(ZEF::EntityManager& manager, ZEF::Entity* holder) override
    {
        return ::DropAllItems(manager, holder);
    }
    ZEF::Entity* LoadItemActionEntity(ZEF::EntityManager& manager, const std::string& action_id,
                                      const kuvo::math::CVector2<float>& position) override
    {
        return ::LoadItemActionEntity(manager, action_id, position);
    }
    ZEF::Entity* GetEntityByItemUid(uint32_t uid) override { return ::GetEntityByItemUid(uid); }
    as::Sprite* ShowUsedUpActionIcon(ZEF::EntityManager& manager, ZEF::Entity* card) override
    {
        return ::ShowUsedUpActionIcon(manager, card);
    }
    void InitItemActionEntity(ZEF::EntityManager& manager, ZEF::Entity* holder, ZEF::Entity* wand) override
    {
        ::InitItemActionEntity(manager, holder, wand);
    }
    void AddCardToHolderDeck(ZEF::EntityManager& manager, ZEF::Entity* holder,
                             const std::string& action_id) override
    {
        ::AddCardToHolderDeck(manager, holder, action_id);
    }
};

} // namespace

IItemEntries& ItemRoomEntries()
{
    // One shared instance, made on the first call and alive until the program ends, so callers may
    // keep the reference.
    static ItemRoomEntriesImpl entries;
    return entries;
}
