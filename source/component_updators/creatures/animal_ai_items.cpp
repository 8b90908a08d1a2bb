// Carried items: an animal in its default job takes a ranged weapon it carries in hand and fires it at
// its prey through the same use-item message the player's controls send; a used-up item is thrown away.

#include "component_framework/entity_manager_templates.h"
#include "component_framework/message_types_items.h"
#include "component_updators/creatures/animal_ai_system.h"
#include "component_updators/creatures/item_ai_knowledge.h"
#include "components/creatures/item_ai_knowledge_component.h"
#include "components/items/inventory2_component.h"
#include "components/items/item_component.h"
#include "components/player/controls_component.h"
#include "gameplay_utils/entries/item_entries.h"
#include "gameplay_utils/queries/hitbox_queries.h"
#include "gameplay_utils/queries/inventory_queries.h"
#include "gameplay_utils/services/projectile_math.h"
#include "utils/random/random.h"
#include "zoru/iplatform.h"

#include <cmath>

namespace {

using Vec2f = kuvo::math::CVector2<float>;

// Knowledge is learned again from the item's cards once a second.
constexpr int32_t kKnowledgeRefreshFrames = 60;
// A used-up item stays in the hand this long after it was picked up, then flies off up and aside.
constexpr int32_t kThrowAwayGraceFrames = 60;
constexpr float kThrowAwayReach = 80.0f;

struct ItemChoice
{
    ZEF::Entity* item = nullptr;
    ItemAIKnowledgeComponent* knowledge = nullptr;
};

void ThrowAway(ZEF::EntityManager& manager, ZEF::Entity* item)
{
    Message_ThrowItem thrown;
    thrown.mPos = item->GetPosition();
    const float side = RandomInRange(0, 1) == 0 ? kThrowAwayReach : -kThrowAwayReach;
    thrown.mTarget = Vec2f(thrown.mPos.x + side, thrown.mPos.y - kThrowAwayReach);
    manager.SendMessage(item, &thrown);
}

} // namespace

bool AnimalAISystem::TryUseItems(ZEF::Entity* entity, AnimalAIComponent* c)
{
    auto* inventory = mEntityManager->GetFirstComponent<Inventory2Component>(entity);
    auto* controls = mEntityManager->GetFirstComponent<ControlsComponent>(entity);
    if (!inventory || !controls) {
        return false;
    }
    zoru::IPlatform* platform = zoru::IPlatform::Instance();
    const bool refresh = (platform ? platform->GetFrameNum() : 0) % kKnowledgeRefreshFrames == 0;
    ZEF::Entity* prey = EntityRegistry::GetEntity(c->mGreatestPrey);
    const bool prey_alive = prey && prey->mKillState <= 0;
    ItemChoice choice;
    ForEachInventoryItem(
        entity,
        [&](ZEF::Entity* item) {
            if (choice.item) {
                return false;
            }
            ItemAIKnowledgeComponent* knowledge = GetItemAIKnowledge(*mEntityManager, item, refresh);
            if (knowledge && knowledge->is_ranged_weapon && prey_alive) {
                choice = ItemChoice{item, knowledge};
                return false;
            }
            return true;
        },
        true);
    if (!choice.item) {
        return false;
    }
    if (choice.knowledge->is_consumed) {
        const auto* stamp = mEntityManager->GetFirstComponentIncludingDisabled<ItemComponent>(choice.item);
        if (stamp && stamp->mFramePickedUp + kThrowAwayGraceFrames < Frame()) {
            ThrowAway(*mEntityManager, choice.item);
        }
        return true;
    }
    ItemEntries().SetActiveItem(*mEntityManager, entity, choice.item, true, true);
    const Vec2f aim = GetEntityHitboxCenter(mEntityManager, prey);
    const float sx = std::fabs(entity->GetTransform().scale.x);
    entity->SetScaleX(aim.x - entity->GetPosition().x > 0.0f ? sx : -sx);
    const Vec2f held = choice.item->GetPosition();
    const Vec2f d = projectile_math::Unit(aim - held);
    controls->mAimingVector = d;
    Message_UseItem use;
    use.mCharge = true;
    use.mPos = held + d * 2.0f + Vec2f(0.0f, -1.0f);
    use.mTarget = use.mPos + (aim - held);
    mEntityManager->SendMessage(choice.item, &use);
    return true;
}
