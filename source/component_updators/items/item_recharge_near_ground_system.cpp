/*
 * Gives cards high up in the world a use back at a fixed beat and passes the new count to the gun
 * script of the topmost parent.
 */
#include "component_updators/items/item_recharge_near_ground_system.h"

#include "component_framework/entity_manager_templates.h"
#include "components/items/item_component.h"
#include "components/wands/gun_component.h"
#include "gameplay_utils/contexts/item_context.h"
#include "gameplay_utils/hooks/gun_script_host.h"

namespace {

constexpr int32_t kRechargePeriod = 60; // frames
constexpr float kHeightLimit = 200.0f;  // world y; a smaller y is higher up
constexpr int32_t kUseCap = 3;

} // namespace

void ItemRechargeNearGroundSystem::UpdateComponent(ZEF::Entity* entity,
                                                   ItemRechargeNearGroundComponent* /*component*/)
{
    // The shared frame counter makes all cards recharge on the same frames: 60, 120, 180. A y of
    // exactly 200 does not recharge.
    if (ItemFrame() % kRechargePeriod != 0 || !(entity->GetPosition().y < kHeightLimit)) {
        return;
    }
    auto* item = mEntityManager->GetFirstComponentIncludingDisabled<ItemComponent>(entity);
    if (!item) {
        return;
    }
    // Caps the gain, not the count: 2 becomes 3, while 5 stays 5.
    if (item->uses_remaining < kUseCap) {
        item->uses_remaining += 1;
    }
    ZEF::Entity* root = entity;
    while (root->mParent) {
        root = root->mParent;
    }
    // The gun is looked for on the topmost entity only, not on the levels between.
    auto* gun = mEntityManager->GetFirstComponent<GunComponent>(root);
    if (IGunScriptHost* host = GetGunScriptHost(); gun && host) {
        host->ChangeActionUsesRemaining(*gun, static_cast<uint32_t>(item->mItemUid), item->uses_remaining);
    }
}
