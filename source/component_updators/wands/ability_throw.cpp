// The throw of an ability that is thrown as an item (a flask, a stone): the item itself leaves the hand on
// its last use, and any other use throws a fresh item made from the ability's base item file.

#include "component_framework/entity_manager_templates.h"
#include "component_framework/entityserializer/entity_loading.h"
#include "component_updators/wands/ability_system.h"
#include "components/items/item_component.h"
#include "components/physics/velocity_component.h"
#include "gameplay_utils/contexts/damage_context.h"

namespace {

using Vec2 = kuvo::math::CVector2<float>;

// A thrown copy cannot be caught again at once by the hand that threw it.
constexpr int32_t kThrownCopyPickUpDelay = 15;

ZEF::Entity* ThrowTheItemItself(ZEF::EntityManager& manager, ZEF::Entity* entity, ItemComponent& item,
                                const Vec2& position, const Vec2& velocity)
{
    // A held item may be mirrored upside down; in the world it lies upright.
    entity->SetScaleY(1.0f);
    Message_ThrowItem thrown;
    thrown.mPos = position;
    thrown.mTarget = position + velocity;
    manager.SendMessage(entity, &thrown);
    // The item goes on as a throwable with its one use.
    item.uses_remaining = 1;
    return entity;
}

ZEF::Entity* ThrowACopy(ZEF::EntityManager& manager, const AbilityComponent& ability, const Vec2& position,
                        const Vec2& velocity)
{
    ZEF::Entity* copy = LoadEntity(ability.base_item_file, &manager, position);
    if (!copy) {
        return nullptr;
    }
    if (auto* moving = manager.GetFirstComponent<VelocityComponent>(copy)) {
        moving->mVelocity = velocity;
    }
    if (auto* item = manager.GetFirstComponent<ItemComponent>(copy)) {
        item->next_frame_pickable = DamageGameFrame() + kThrownCopyPickUpDelay;
    }
    return copy;
}

} // namespace

ZEF::Entity* ThrowItem(ZEF::EntityManager& manager, ZEF::Entity* /*holder*/, ZEF::Entity* entity,
                       Vec2 position, Vec2 velocity, const AbilityComponent& ability)
{
    auto* item = manager.GetFirstComponentIncludingDisabled<ItemComponent>(entity);
    if (!item) {
        return nullptr;
    }
    const int32_t uses = item->uses_remaining;
    item->uses_remaining = uses - 1;
    ZEF::Entity* thrown = uses == 1 ? ThrowTheItemItself(manager, entity, *item, position, velocity)
                                    : ThrowACopy(manager, ability, position, velocity);
    if (thrown) {
        Message_ThrowableItemUsed used;
        used.mPos = position;
        used.mTarget = position + velocity;
        manager.SendMessage(thrown, &used);
    }
    return thrown;
}
