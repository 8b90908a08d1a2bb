#include "component_updators/items/inventory2_system.h"

#include "component_framework/entity_manager_templates.h"
#include "component_updators/damage/damage_context.h"
#include "component_updators/wands/action_cards.h"
#include "components/player/controls_component.h"
#include "components/wands/ability_component.h"
#include "gameplay_utils/entity_queries.h"

#include <algorithm>
#include <cmath>

namespace {

constexpr const char* kQuickInventory = "inventory_quick";

int32_t IndexOf(const std::vector<ZEF::Entity*>& items, const ZEF::Entity* item)
{
    const auto found = std::find(items.begin(), items.end(), item);
    return found == items.end() ? -1 : static_cast<int32_t>(found - items.begin());
}

// The step the item-change buttons ask for on this frame: +1 next, -1 previous, 0 none.
int32_t SwitchStep(ZEF::EntityManager& manager, ZEF::Entity* holder, int32_t now)
{
    auto* controls = manager.GetFirstComponent<ControlsComponent>(holder);
    if (!controls) {
        return 0;
    }
    if (controls->mButtonDownChangeItemR && controls->mButtonFrameChangeItemR == now) {
        return 1;
    }
    if (controls->mButtonDownChangeItemL && controls->mButtonFrameChangeItemL == now) {
        return -1;
    }
    return 0;
}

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

void SetActiveItem(ZEF::EntityManager& manager, ZEF::Entity* holder, Inventory2Component& inventory,
                   ZEF::Entity* item)
{
    for (ZEF::Entity* other : GetQuickInventoryItems(manager, holder)) {
        ZEF::ForEachEntityInHierarchy(other, [&](ZEF::Entity* e) {
            manager.SetComponentsWithTagEnabled(e, "enabled_in_hand", other == item);
        });
    }
    inventory.mActiveItem = item;
    inventory.mActualActiveItem = item;
    inventory.mLastItemSwitchFrame = DamageGameFrame();
    InitItemActionEntity(manager, holder, item);
}

void Inventory2System::UpdateComponent(ZEF::Entity* entity, Inventory2Component* component)
{
    const std::vector<ZEF::Entity*> items = GetQuickInventoryItems(*mEntityManager, entity);
    if (items.empty()) {
        component->mActiveItem = nullptr;
        return;
    }
    int32_t index = IndexOf(items, component->mActiveItem);
    const int32_t step = SwitchStep(*mEntityManager, entity, DamageGameFrame());
    if (index < 0 || step != 0) {
        const int32_t count = static_cast<int32_t>(items.size());
        index = index < 0 ? 0 : ((index + step) % count + count) % count;
        SetActiveItem(*mEntityManager, entity, *component, items[index]);
    }
    ZEF::Entity* held = items[index];
    HoldInHand(*mEntityManager, entity, held);
    auto* ability = mEntityManager->GetFirstComponentIncludingDisabled<AbilityComponent>(held);
    if (ability && ability->mReloadFramesLeft > 0) {
        ability->mReloadFramesLeft -= 1;
    }
}
