// Equipping, the switch of the active item and the release of an item from the hand.

#include "component_framework/entity_manager_templates.h"
#include "component_framework/message_types_world.h"
#include "component_updators/items/action_cards.h"
#include "component_updators/items/inventory2_system.h"
#include "component_updators/items/item_names.h"
#include "component_updators/items/item_placement.h"
#include "components/player/controls_component.h"
#include "components/player/platform_shooter_player_component.h"
#include "components/sprites/sprite_animator_component.h"
#include "components/wands/ability_component.h"
#include "gameplay_utils/contexts/item_context.h"
#include "gameplay_utils/queries/entity_queries.h"
#include "gameplay_utils/sprites/character_animation.h"

namespace {

constexpr const char* kUiBank = "data/audio/Desktop/ui.snd";
constexpr const char* kEquippedEvent = "ui/item_equipped";
constexpr float kFixedStep = 1.0f / 60.0f;

// Picks the item EquipItem falls back on. The lookup includes disabled components because items
// lying in the inventory have theirs switched off; children already marked as killed are passed
// over.
ZEF::Entity* FirstQuickAbilityItem(ZEF::EntityManager& manager, ZEF::Entity* holder)
{
    ZEF::Entity* quick = ZEF::FindChildEntityByName(holder, kQuickInventoryName);
    if (!quick || !quick->mChildren) {
        return nullptr;
    }
    for (ZEF::Entity* child : *quick->mChildren) {
        if (!child->IsKilled() && manager.GetFirstComponentIncludingDisabled<AbilityComponent>(child)) {
            return child;
        }
    }
    return nullptr;
}

// Works on the item together with its descendants, so that attached parts arrive at the holder and
// wake up with it.
void BringToHand(ZEF::EntityManager& manager, ZEF::Entity* holder, ZEF::Entity* item)
{
    ZEF::ForEachEntityInHierarchy(item, [&](ZEF::Entity* e) {
        e->SetPosition(holder->GetPosition());
        SetItemComponentsEnabled(manager, e, true);
    });
}

void AnnounceEquipped(ZEF::EntityManager& manager, ZEF::Entity* holder, ZEF::Entity* item, bool had_item,
                      bool play_sound)
{
    if (!IsPlayerEntity(holder)) {
        return;
    }
    const std::string name = GetItemDisplayName(manager, item);
    if (!name.empty()) {
        Message_GameLog log;
        log.message = ItemTranslateWithParam("$log_equipped", name);
        manager.SendMessage(holder, &log);
    }
    // The first item a holder takes up is logged but makes no sound; that takes a switch away from
    // an earlier item.
    if (had_item && play_sound) {
        PlayItemEvent(kUiBank, kEquippedEvent, false, 0.0f, 0.0f);
    }
}

// Carries out the change from mActualActiveItem, the item last brought to the hand, to
// mActiveItem, the one now wanted. EquipItem calls it when the two differ.
void SwitchItem(ZEF::EntityManager& manager, ZEF::Entity* holder, Inventory2Component& inventory,
                bool play_sound)
{
    ZEF::Entity* previous = GetActualActiveItem(inventory);
    // An item without a parent has already left the holder, so it is not released a second time.
    if (previous && previous->mParent) {
        PlaceItemAtShootPos(manager, holder, previous);
    }
    ZEF::Entity* item = GetActiveItem(inventory);
    if (item) {
        BringToHand(manager, holder, item);
        InitItemActionEntity(manager, holder, item);
        inventory.mSmoothedItemXOffset = 0.0f;
        if (manager.GetFirstComponent<SpriteAnimatorComponent>(item)) {
            PlayCharacterAnimation(item, "appear", 1, "", -1, "");
        }
        AnnounceEquipped(manager, holder, item, inventory.mActualActiveItem != 0, play_sound);
    }
    // Written last, because the steps above still need the old value: it names the item to release
    // and tells AnnounceEquipped whether there was one.
    inventory.mActualActiveItem = inventory.mActiveItem;
}

} // namespace

// Brings the hand in line with mActiveItem and can be called repeatedly: when nothing has changed
// and the inventory is initialized, it does no further work.
void EquipItem(ZEF::EntityManager& manager, ZEF::Entity* holder, Inventory2Component& inventory,
               bool play_sound)
{
    // An empty hand is filled with the first usable quick item unless it was emptied on purpose,
    // which mItemHolstered records.
    if (!GetActiveItem(inventory) && !inventory.mItemHolstered) {
        inventory.mActiveItem = EntityRegistry::AddEntity(FirstQuickAbilityItem(manager, holder));
    }
    if (inventory.mActualActiveItem != inventory.mActiveItem) {
        SwitchItem(manager, holder, inventory, play_sound);
    }
    // Done once per inventory. SwitchItem touches just the old and the new item, so the others
    // would otherwise keep the enabled state they were loaded with.
    if (!inventory.mInitialized) {
        ForEachInventoryItem(
            holder,
            [&](ZEF::Entity* item) {
                ZEF::ForEachEntityInHierarchy(
                    item, [&](ZEF::Entity* e) { SetItemComponentsEnabled(manager, e, false); });
                return true;
            },
            true);
        inventory.mInitialized = true;
    }
}

void SetActiveItem(ZEF::EntityManager& manager, ZEF::Entity* holder, ZEF::Entity* item, bool holster,
                   bool play_sound)
{
    auto* inventory = manager.GetFirstComponent<Inventory2Component>(holder);
    if (!inventory) {
        return;
    }
    if (item) {
        item->SetPosition(holder->GetPosition());
    }
    const uint32_t id = EntityRegistry::AddEntity(item);
    // Has to compare before mActiveItem is overwritten below. Taking an item into an empty hand or
    // choosing the same one again does not count as a switch; putting an item away does.
    if (inventory->mActiveItem != 0 && inventory->mActiveItem != id) {
        inventory->mLastItemSwitchFrame = ItemFrame();
    }
    // Naming an item clears the holstered state even when holster is true.
    inventory->mItemHolstered = holster && !item;
    inventory->mActiveItem = id;
    EquipItem(manager, holder, *inventory, play_sound);
    // With no item given and no holstering, EquipItem may have put the first quick item into
    // mActiveItem. Writing the id back leaves the request as the caller made it, while
    // mActualActiveItem keeps what was really equipped.
    inventory->mActiveItem = id;
    if (item) {
        // Runs one step of a sixtieth of a second at once, so that the new item is updated in the
        // hand without waiting for the next regular pass.
        UpdateHeldItem(manager, holder, *inventory, item, kFixedStep);
    }
}

// Releases an item from the hand. SwitchItem uses it for the previous item, and it can call back
// into SetActiveItem when the item is still the active one.
void PlaceItemAtShootPos(ZEF::EntityManager& manager, ZEF::Entity* holder, ZEF::Entity* item)
{
    if (!item) {
        return;
    }
    const auto* ability = manager.GetFirstComponent<AbilityComponent>(item);
    const auto* controls = manager.GetFirstComponent<ControlsComponent>(holder);
    // A charge that was built up is spent on release: the item is used from the holder's shoot_pos
    // towards the aim, before it stops being the active item.
    if (ability && ability->mChargeCount > 0 && controls) {
        Message_UseItem use;
        GetEntityHotspotPosition(use.mPos, holder, "shoot_pos", &manager);
        use.mTarget = use.mPos + controls->mAimingVector;
        manager.SendMessage(item, &use);
    }
    const auto* inventory = manager.GetFirstComponent<Inventory2Component>(holder);
    // During a switch mActiveItem already names the new item, so this branch is passed over and
    // the two functions do not call each other without end.
    if (inventory && GetActiveItem(*inventory) == item) {
        if (GetItemContext().detach_held_sound) {
            GetItemContext().detach_held_sound(holder);
        }
        SetActiveItem(manager, holder, nullptr, false, false);
    }
    if (auto* shooter = manager.GetFirstComponent<PlatformShooterPlayerComponent>(holder)) {
        shooter->mRequireTriggerPull = true;
    }
    // Comes last because SetActiveItem above can reach the one-time pass in EquipItem that
    // disables inventory items, which would undo the enabling.
    ZEF::ForEachEntityInHierarchy(item, [&](ZEF::Entity* e) { SetItemComponentsEnabled(manager, e, true); });
}
