/*
 * Applies lasting changes to a wand entity by editing its components and those of its children,
 * which serve as its cards. Each effect first tests whether it can apply and returns false before
 * changing anything if not. The effects that edit cards or the deck end in RefreshAlchemyWand,
 * which must run after the edit and brings slots, capacity and order back in line. Animating the
 * wand instead hands it to a newly loaded ghost through the item pick-up code.
 */
#include "component_updators/items/wand_alchemy.h"

#include "component_framework/entity_manager_templates.h"
#include "component_framework/entityserializer/entity_loading.h"
#include "component_updators/items/item_pick_upper_system.h"
#include "component_updators/items/item_placement.h"
#include "components/items/item_component.h"
#include "components/wands/ability_component.h"
#include "utils/random/random.h"

#include <algorithm>
#include <vector>

namespace {

constexpr const char* kWandGhostFile = "data/entities/base_wand_ghost.xml";

bool IsWand(ZEF::EntityManager& manager, ZEF::Entity* entity)
{
    const auto* ability = manager.GetFirstComponentIncludingDisabled<AbilityComponent>(entity);
    return ability && ability->use_gun_script;
}

// The list is a pointer that may be null, so a missing list and an empty one both count as no
// children.
bool HasChildren(const ZEF::Entity* entity)
{
    return entity->mChildren && !entity->mChildren->empty();
}

} // namespace

bool AlchemyMakeAlwaysCast(ZEF::EntityManager& manager, ZEF::Entity* wand)
{
    if (!HasChildren(wand)) {
        return false;
    }
    const int last = static_cast<int>(wand->mChildren->size()) - 1;
    ZEF::Entity* chosen = (*wand->mChildren)[static_cast<size_t>(RandomInRange(0, last))];
    if (auto* item = manager.GetFirstComponentIncludingDisabled<ItemComponent>(chosen)) {
        item->permanently_attached = true;
    }
    // The chosen card is passed on so that it keeps its slot while the others are renumbered
    // around it.
    RefreshAlchemyWand(manager, wand, chosen);
    return true;
}

bool AlchemyRemoveShuffle(ZEF::EntityManager& manager, ZEF::Entity* wand)
{
    if (auto* ability = manager.GetFirstComponentIncludingDisabled<AbilityComponent>(wand)) {
        ability->gun_config.shuffle_deck_when_empty = false;
    }
    // With no card to keep, every card gets a new slot number.
    RefreshAlchemyWand(manager, wand, nullptr);
    return true;
}

bool AlchemyAnimateWand(ZEF::EntityManager& manager, ZEF::Entity* wand)
{
    if (wand->mParent) {
        return false;
    }
    ZEF::Entity* ghost = LoadEntity(kWandGhostFile, &manager, wand->GetPosition());
    // Tested before the pick-up, so a failed load leaves the wand as it was.
    if (!ghost) {
        return false;
    }
    int32_t flags = 0;
    PickUpItem(manager, ghost, wand, flags, false);
    return true;
}

bool AlchemyAnimateWandAlt(ZEF::EntityManager& /*manager*/, ZEF::Entity* /*wand*/)
{
    return false;
}

bool AlchemyIncreaseUsesRemaining(ZEF::EntityManager& manager, ZEF::Entity* wand)
{
    if (!wand->mChildren) {
        return false;
    }
    // Eligible cards are gathered first, so the random pick cannot land on a child that has no
    // uses to double.
    std::vector<ItemComponent*> cards;
    for (ZEF::Entity* child : *wand->mChildren) {
        auto* item = manager.GetFirstComponentIncludingDisabled<ItemComponent>(child);
        // Negative counts are left out because doubling would corrupt them: -1 would become -2.
        if (item && item->uses_remaining > -1 && !item->permanently_attached) {
            cards.push_back(item);
        }
    }
    if (cards.empty()) {
        return false;
    }
    ItemComponent* chosen = cards[static_cast<size_t>(RandomInRange(0, static_cast<int>(cards.size()) - 1))];
    chosen->uses_remaining *= 2;
    RefreshAlchemyWand(manager, wand, nullptr);
    return true;
}

void RefreshAlchemyWand(ZEF::EntityManager& manager, ZEF::Entity* wand, ZEF::Entity* keep_slot)
{
    if (auto* item = manager.GetFirstComponentIncludingDisabled<ItemComponent>(wand)) {
        item->is_frozen = true;
    }
    if (!wand->mChildren) {
        return;
    }
    // Counts only the cards renumbered: of three cards with the second kept, the first gets slot 0
    // and the third slot 1. A child without an item part uses up no number.
    int n = 0;
    for (ZEF::Entity* child : *wand->mChildren) {
        auto* item = manager.GetFirstComponentIncludingDisabled<ItemComponent>(child);
        if (!item) {
            continue;
        }
        item->is_frozen = true;
        if (child != keep_slot) {
            item->inventory_slot = kuvo::math::CVector2<int>(0, n++);
        }
    }
    if (auto* ability = manager.GetFirstComponentIncludingDisabled<AbilityComponent>(wand)) {
        // Counts every child, the kept card and children without an item part included.
        ability->gun_config.deck_capacity = static_cast<int>(wand->mChildren->size());
    }
    // Must come last, since it orders the children by the slots assigned above.
    SortChildrenBySlot(manager, wand);
}

