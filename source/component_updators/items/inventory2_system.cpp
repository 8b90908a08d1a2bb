#include "component_updators/items/inventory2_system.h"

#include "component_framework/entity_manager_templates.h"
#include "component_updators/wands/action_cards.h"
#include "components/player/controls_component.h"
#include "components/wands/ability_component.h"
#include "gameplay_utils/entity_queries.h"

#include <algorithm>
#include <cmath>

namespace {

constexpr const char* kQuickInventory = "inventory_quick";

void HoldInHand(ZEF::EntityManager& manager, ZEF::Entity* holder, ZEF::Entity* item)
{
    kuvo::math::CVector2<float> hand;
    GetEntityHotspotPosition(hand, holder, "hand", &manager);
    item->SetPosition(hand);
    auto* controls = manager.GetFirstComponent<ControlsComponent>(holder);
    if (!controls) {
        return;
    }
    const float dx = controls->mMousePosition.x - hand.x;
    const float dy = controls->mMousePosition.y - hand.y;
    if (dx == 0.0f && dy == 0.0f) {
        return;
    }
    item->mTransform.rotation = kuvo::math::CMat22::FromAngle(std::atan2(dy, dx));
    item->mTransform.scale.y = dx < 0.0f ? -1.0f : 1.0f;
}

} // namespace

std::vector<ZEF::Entity*> GetQuickInventoryItems(ZEF::EntityManager& manager, ZEF::Entity* holder)
{
    std::vector<ZEF::Entity*> items;
    ZEF::Entity* quick = ZEF::FindChildEntityByName(holder, kQuickInventory);
    if (!quick || !quick->mChildren) {
        return items;
    }
    for (ZEF::Entity* child : *quick->mChildren) {
        if (!child->IsKilled() && manager.GetFirstComponentIncludingDisabled<AbilityComponent>(child)) {
            items.push_back(child);
        }
    }
    return items;
}

void EquipHeldItem(ZEF::EntityManager& manager, ZEF::Entity* holder, ZEF::Entity* item)
{
    for (ZEF::Entity* other : GetQuickInventoryItems(manager, holder)) {
        ZEF::ForEachEntityInHierarchy(other, [&](ZEF::Entity* e) {
            manager.SetComponentsWithTagEnabled(e, "enabled_in_hand", other == item);
        });
    }
    InitItemActionEntity(manager, holder, item);
}

void Inventory2System::UpdateComponent(ZEF::Entity* entity, Inventory2Component* component)
{
    const std::vector<ZEF::Entity*> items = GetQuickInventoryItems(*mEntityManager, entity);
    ZEF::Entity* held = component->mActiveItem;
    if (std::find(items.begin(), items.end(), held) == items.end()) {
        return;
    }
    int32_t& equipped = mHeldItems[entity->mId];
    if (equipped != held->mId) {
        equipped = held->mId;
        EquipHeldItem(*mEntityManager, entity, held);
    }
    HoldInHand(*mEntityManager, entity, held);
    auto* ability = mEntityManager->GetFirstComponentIncludingDisabled<AbilityComponent>(held);
    if (ability && ability->mReloadFramesLeft > 0) {
        ability->mReloadFramesLeft -= 1;
    }
}
