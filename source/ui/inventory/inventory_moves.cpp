/*
 * Decides whether an inventory item may go to a target, re-parents it and reports the change by
 * message. The rule functions only read components and the shared inventory frame. The moving
 * functions test neither permission nor room, so callers ask CanMoveItemToContainer and weigh the
 * capacity first. A complete move is DetachItemFromContainer, which tells the old container,
 * followed by MoveItemIntoContainer, which tells the new one. The frame must already describe the
 * current player, because the quick and full containers are recognised by comparing pointers with
 * it.
 */
#include "ui/inventory/inventory_moves.h"

#include "component_framework/entity.h"
#include "component_framework/entity_manager_templates.h"
#include "component_framework/message_types_items.h"
#include "component_updators/items/inventory2_system.h"
#include "component_updators/items/item_placement.h"
#include "component_updators/items/item_queries.h"
#include "components/items/book_component.h"
#include "components/items/inventory2_component.h"
#include "components/items/item_action_component.h"
#include "components/items/item_component.h"
#include "components/items/item_stash_component.h"
#include "components/items/material_inventory_component.h"
#include "components/wands/ability_component.h"
#include "gameplay_utils/queries/game_effect_queries.h"
#include "gameplay_utils/tables/gun_action_table.h"
#include "ui/inventory/inventory_gui_frame.h"
#include "ui/inventory/inventory_gui_settings.h"

#include <cctype>

namespace {

constexpr const char* kUnidentifiedImage = "data/ui_gfx/gun_actions/unidentified.png";

bool IsWand(ZEF::EntityManager& manager, ZEF::Entity* entity)
{
    return AbilityFlagOfEntity(manager, entity);
}

std::string Upper(std::string text)
{
    for (char& c : text) {
        // The cast matters: toupper is undefined for negative values other than EOF, and a signed
        // char holds bytes above 127 as negative.
        c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    }
    return text;
}

// A card may enter the quick inventory as an ability of its own while the player has that effect.
bool MayEnterQuickInventory(ZEF::EntityManager& manager, ZEF::Entity* item)
{
    if (!IsCardEntity(manager, item)) {
        return true;
    }
    const InventoryGuiFrame& frame = GetInventoryGuiFrame();
    // All three must hold for a card: a player in the frame, the effect on that player, and an
    // ability on the card itself, which may be disabled.
    return frame.entity &&
           GetGameEffectComponent(&manager, frame.entity, GAME_EFFECT::ABILITY_ACTIONS_MATERIALIZED) &&
           manager.GetFirstComponentIncludingDisabled<AbilityComponent>(item);
}

} // namespace

bool IsWandWithSlots(ZEF::EntityManager& manager, ZEF::Entity* entity)
{
    const auto* ability =
        entity ? manager.GetFirstComponentIncludingDisabled<AbilityComponent>(entity) : nullptr;
    return ability && ability->gun_config.deck_capacity > 0;
}

bool CanBecomeActiveItem(ZEF::EntityManager& manager, ZEF::Entity* entity)
{
    // Tested before the deck and the forced flag, so a stash is refused even if it has either of
    // them.
    if (!entity || manager.GetFirstComponentIncludingDisabled<ItemStashComponent>(entity)) {
        return false;
    }
    if (IsWandWithSlots(manager, entity)) {
        return true;
    }
    const auto* item = manager.GetFirstComponentIncludingDisabled<ItemComponent>(entity);
    return item && item->is_equipable_forced;
}

bool IsCardEntity(ZEF::EntityManager& manager, ZEF::Entity* entity)
{
    return entity && manager.GetFirstComponentIncludingDisabled<ItemActionComponent>(entity);
}

bool CanMoveItemToContainer(ZEF::EntityManager& manager, ZEF::Entity* item, ZEF::Entity* target)
{
    if (!item || !target) {
        return false;
    }
    const InventoryGuiFrame& frame = GetInventoryGuiFrame();
    const bool target_quick = target == frame.quick;
    const bool target_full = target == frame.full;
    // This precedes the same-parent test, so a wand that hangs under something other than the
    // quick inventory cannot be dropped back there either.
    if (IsWand(manager, item)) {
        return target_quick;
    }
    // Standing before the can_edit test, this lets cards be rearranged inside their own wand or
    // the full inventory while wands may not be edited.
    if (item->mParent == target) {
        return true;
    }
    // Without this a stash could be accepted into itself and become its own parent.
    if (item == target) {
        return false;
    }
    const bool target_wand = IsWand(manager, target);
    if ((target_wand || target_full) && !frame.can_edit) {
        return false;
    }
    // A card aimed at a wand is settled here; the quick inventory, flask and stash rules below do
    // not apply to it.
    if (IsCardEntity(manager, item) && target_wand) {
        return !manager.GetFirstComponentIncludingDisabled<BookComponent>(target);
    }
    if (target_quick && !MayEnterQuickInventory(manager, item)) {
        return false;
    }
    const bool flask =
        manager.GetFirstComponentIncludingDisabled<MaterialInventoryComponent>(item) != nullptr;
    if (flask && (target_wand || target_full)) {
        return false;
    }
    // A wand is not in this list, so an item that is neither card nor flask is refused by one,
    // unless that wand also has a stash component.
    return target_quick || target_full ||
           manager.GetFirstComponentIncludingDisabled<ItemStashComponent>(target);
}

int GetEntityResourceValue(ZEF::EntityManager& manager, ZEF::Entity* container)
{
    if (!container) {
        return 0;
    }
    // The order decides when several apply: a gun script's deck size wins over the item's child
    // limit, and the frame's two containers are compared last. A full inventory of 8 by 2 slots,
    // for example, gives 16.
    const auto* ability = manager.GetFirstComponentIncludingDisabled<AbilityComponent>(container);
    if (ability && ability->use_gun_script) {
        return ability->gun_config.deck_capacity;
    }
    if (const auto* item = manager.GetFirstComponentIncludingDisabled<ItemComponent>(container)) {
        return item->max_child_items;
    }
    const InventoryGuiFrame& frame = GetInventoryGuiFrame();
    if (frame.inventory && container == frame.full) {
        return frame.inventory->full_inventory_slots_x * frame.inventory->full_inventory_slots_y;
    }
    if (frame.inventory && container == frame.quick) {
        return frame.inventory->quick_inventory_slots;
    }
    return 0;
}

int GetInventoryCapacity(ZEF::EntityManager& manager, ZEF::Entity* wand)
{
    int capacity = GetEntityResourceValue(manager, wand);
    if (!wand || !wand->mChildren) {
        return capacity;
    }
    // Each permanently attached child takes one from the deck size: a deck of 10 with two of them
    // leaves 8. A null wand has already returned 0.
    for (ZEF::Entity* child : *wand->mChildren) {
        const auto* item = manager.GetFirstComponentIncludingDisabled<ItemComponent>(child);
        if (item && item->permanently_attached) {
            --capacity;
        }
    }
    return capacity;
}

int CountItemChildren(ZEF::EntityManager& manager, ZEF::Entity* container)
{
    int count = 0;
    if (container && container->mChildren) {
        for (ZEF::Entity* child : *container->mChildren) {
            // Permanently attached cards count here, although GetInventoryCapacity takes them off.
            // A deck of 10 with two attached and three loose cards has a count of 5 and a capacity
            // of 8, so comparing the two directly counts the attached cards twice.
            count += manager.GetFirstComponentIncludingDisabled<ItemComponent>(child) ? 1 : 0;
        }
    }
    return count;
}

kuvo::math::CVector2<int> FirstFreeCellForMove(ZEF::EntityManager& manager, ZEF::Entity* container)
{
    kuvo::math::CVector2<int> cell(0, 0);
    if (!container || !container->mChildren) {
        return cell;
    }
    for (ZEF::Entity* child : *container->mChildren) {
        const auto* item = manager.GetFirstComponentIncludingDisabled<ItemComponent>(child);
        if (!item || item->permanently_attached) {
            continue;
        }
        // Each axis steps on its own, and the result depends on the order of the children. Slots
        // (0, 0) then (1, 0) give (1, 1) and then (2, 1); the same slots in reverse give (0, 1)
        // and then (1, 1).
        cell.x += item->inventory_slot.x == cell.x ? 1 : 0;
        cell.y += item->inventory_slot.y == cell.y ? 1 : 0;
    }
    return cell;
}

void NotifyItemMoved(ZEF::EntityManager& manager, ZEF::Entity* container, ZEF::Entity* item)
{
    Message_MoveItem message;
    // The owner is the player in the frame, not one derived from the container, and it is null
    // when the frame has no player.
    message.entity_inventory_owner = GetInventoryGuiFrame().entity;
    message.entity_container = container;
    message.moved_item = item;
    // The container first, then the owner, whose holder rules (a stash) act on it too.
    manager.SendMessage(container, &message);
    if (GetInventoryGuiFrame().entity) {
        manager.SendMessage(GetInventoryGuiFrame().entity, &message);
    }
}

void DetachItemFromContainer(ZEF::EntityManager& manager, ZEF::Entity* item)
{
    if (!item || !item->mParent) {
        return;
    }
    // Sent before the removal, while mParent still names the container being left.
    NotifyItemMoved(manager, item->mParent, item);
    item->RemoveFromParent();
}

void MoveItemIntoContainer(ZEF::EntityManager& manager, ZEF::Entity* container, ZEF::Entity* item)
{
    if (!container || !item) {
        return;
    }
    // Only these two targets take the active item out of the hand; moved into the quick inventory,
    // it stays active. The pending request is cleared too, so that a switch asked for earlier does
    // not outlive the move.
    InventoryGuiFrame& frame = GetInventoryGuiFrame();
    if (frame.entity && item == frame.active_item &&
        (IsWand(manager, container) || container == frame.full)) {
        PlaceItemAtShootPos(manager, frame.entity, item);
        frame.pending_requested = false;
        frame.pending_active_item = nullptr;
    }
    // The old container hears nothing from this function; its message comes from
    // DetachItemFromContainer.
    container->AddChild(item);
    if (IsCardEntity(manager, item)) {
        SetItemComponentsEnabled(manager, item, true);
    }
    // Comes after AddChild, so the item is already a child of the container named in the message.
    NotifyItemMoved(manager, container, item);
}

std::string GetItemUiSprite(ZEF::EntityManager& manager, ZEF::Entity* item)
{
    std::string image;
    if (!item) {
        return image;
    }
    const auto* component = manager.GetFirstComponentIncludingDisabled<ItemComponent>(item);
    const auto* action = manager.GetFirstComponentIncludingDisabled<ItemActionComponent>(item);
    // Membership of the global set counts only while the card_symbol_unlocks setting is on.
    const bool unlocked =
        GetInventoryGuiSettings().card_symbol_unlocks && IsActionItemInGlobalSet(manager, item);
    // An item without an ItemComponent counts as unidentified here, so a card lacking one shows
    // its unidentified picture unless it is unlocked.
    const bool identified = component && IsItemIdentified(*component);
    if (IsWand(manager, item)) {
        image = manager.GetFirstComponentIncludingDisabled<AbilityComponent>(item)->sprite_file;
    }
    if (action) {
        const ConfigGunActionInfo info = GetGunActionInfo(Upper(action->action_id));
        image = (!identified && !unlocked) ? info.action_unidentified_sprite_filename
                                           : info.action_sprite_filename;
    }
    // Later steps overwrite earlier ones: an item's own picture replaces both the wand's sprite
    // and the card's action picture, even for an unidentified card.
    if (component && !component->ui_sprite.empty()) {
        image = component->ui_sprite;
    }
    // Cards are left out because their unidentified picture was chosen from the action table
    // above. For other items this replaces even their own picture.
    if (component && !action && !identified && !unlocked) {
        image = kUnidentifiedImage;
    }
    return image;
}
