/*
 * Carries an item through its life: set up when its component is added, animated each frame,
 * thrown on a message and unregistered when the component goes. Which components run is left to
 * SetItemComponentsEnabled, called here after a throw and after a change of identification.
 * Pick-up delays are absolute frame stamps in next_frame_pickable, and the latest event overwrites
 * the earlier stamp.
 */
#include "component_updators/items/item_system.h"

#include "component_framework/entity_manager_templates.h"
#include "component_updators/items/inventory2_system.h"
#include "component_updators/items/item_placement.h"
#include "component_updators/items/item_registry.h"
#include "components/items/item_action_component.h"
#include "components/physics/physics_body_component.h"
#include "components/physics/velocity_component.h"
#include "components/sprites/sprite_component.h"
#include "components/wands/ability_component.h"
#include "gameplay_utils/contexts/item_context.h"
#include "gameplay_utils/entries/sprite_entries.h"
#include "gameplay_utils/queries/hitbox_queries.h"

#include <cmath>

namespace {

using Vec2f = kuvo::math::CVector2<float>;

// Frames before a new item, and a thrown one, can be picked up.
constexpr int32_t kAddedPickUpDelay = 6;
constexpr int32_t kThrownPickUpDelay = 30;
constexpr float kThrowSpeed = 160.0f; // pixels per second
constexpr float kHoverAngle = -1.5707963705062866f;
constexpr float kHoverAmplitude = 2.0f; // pixels
constexpr float kHoverFrequency = 3.0f; // radians per second
constexpr float kSpinSpeed = 4.0f;      // radians per second
constexpr float kThrownSpriteDepth = -1.0f;

// Reads the angle back from the rotation's first axis, in the range from -pi to pi, so a spinning
// item's angle does not grow without bound.
float AngleOf(const ZEF::Entity& entity)
{
    return std::atan2(entity.GetTransform().rotation.ex.y, entity.GetTransform().rotation.ex.x);
}

} // namespace

ItemSystem::ItemSystem(ZEF::EventManager* event_manager, ZEF::EntityManager* entity_manager)
    : ComponentUpdator(event_manager, entity_manager)
{
    // Filled before this system updates its first item, since the lock tags are judged from the
    // set in memory.
    LoadUnlockedActions();
}

void ItemSystem::OnComponentAddedToEntity(ZEF::Entity* entity, ItemComponent* component)
{
    const auto* ability = mEntityManager->GetFirstComponent<AbilityComponent>(entity);
    if (SpriteComponent* sprite =
            ability ? mEntityManager->GetFirstComponentWithTag<SpriteComponent>(entity, "item") : nullptr) {
        // The file and animation must be set before CreateSprite, which is given this component.
        sprite->image_file = ability->sprite_file;
        sprite->rect_animation = "default";
        SpriteEntries().CreateSprite(entity, sprite);
    }
    InitItemUidAndUses(*mEntityManager, entity);
    // A position of exactly (0, 0) stands for not set; a spawn position given beforehand is kept.
    if (component->spawn_pos.x == 0.0f && component->spawn_pos.y == 0.0f) {
        component->spawn_pos = entity->GetPosition();
    }
    component->next_frame_pickable = ItemFrame() + kAddedPickUpDelay;
}

void ItemSystem::OnComponentRemovingFromEntity(ZEF::Entity* entity, ItemComponent* component)
{
    if (component->mItemUid != 0) {
        UnregisterItemUid(component->mItemUid, entity);
        // Back to the "no number" value, so that the component gets a new number if it is added
        // again.
        component->mItemUid = 0;
    }
}

void ItemSystem::UpdateComponent(ZEF::Entity* entity, ItemComponent* component)
{
    // Hovering wins when both animations are on.
    if (component->play_hover_animation) {
        const float t = static_cast<float>(ItemGameTime());
        entity->SetRotation(kuvo::math::CMat22::FromAngle(kHoverAngle));
        // Computed from the fixed spawn position and not from the current one, so errors do not
        // add up. With a spawn y of 50 the item moves between 48 and 52.
        entity->SetPosition(Vec2f(component->spawn_pos.x,
                                  component->spawn_pos.y + kHoverAmplitude * std::sin(kHoverFrequency * t)));
        // The hover holds the item up: what would make it fall waits until it is thrown.
        if (auto* velocity = mEntityManager->GetFirstComponent<VelocityComponent>(entity)) {
            velocity->mVelocity = Vec2f(0.0f, 0.0f);
        }
    } else if (component->play_spinning_animation) {
        // While it cannot be picked up, the item is held at angle 0 and does not spin. At 60
        // frames per second a step is about 0.067 radians.
        const float angle = component->is_pickable ? AngleOf(*entity) + kSpinSpeed * mDeltaTime : 0.0f;
        entity->SetRotation(kuvo::math::CMat22::FromAngle(angle));
    }
    // mIsIdentified remembers the value last applied, so the whole tree is re-placed only in the
    // frame where is_identified changes.
    if (component->mIsIdentified != component->is_identified) {
        SetItemComponentsEnabled(*mEntityManager, entity, true);
        component->mIsIdentified = component->is_identified;
    }
}

void ItemSystem::OnMessage(ZEF::Entity* entity, ItemComponent* component, Message_ThrowItem* message)
{
    ThrowItem(*mEntityManager, entity, *component, *message);
}

// The order matters: the parent's name and the holder are read while the item is still attached,
// then it is switched off, detached and placed anew. Velocity and sprites are set last, on what
// runs in the world.
void ThrowItem(ZEF::EntityManager& manager, ZEF::Entity* item, ItemComponent& component,
               const Message_ThrowItem& message)
{
    if (item->mParent) {
        // Remembers where the item came from. Any parent other than the quick inventory gives
        // FULL, a wand included; an item without a parent keeps its old preference.
        component.preferred_inventory =
            item->mParent->mName == kQuickInventoryName ? INVENTORY_KIND::QUICK : INVENTORY_KIND::FULL;
    }
    ZEF::Entity* holder = FindItemHolder(manager, item);
    if (holder) {
        PlaceItemAtShootPos(manager, holder, item);
        manager.GetFirstComponent<Inventory2Component>(holder)->mForceRefresh = true;
    }
    item->SetPosition(message.mPos);
    // An item with a physics body starts from the middle of its holder instead of the message
    // position.
    if (holder && manager.GetFirstComponentIncludingDisabled<PhysicsBodyComponent>(item)) {
        item->SetPosition(GetEntityHitboxCenter(&manager, holder));
    }
    // Switches off the whole tree, while the placing below covers the item alone: the cards of a
    // thrown wand stay off.
    ZEF::ForEachEntityInHierarchy(item, [&](ZEF::Entity* e) { manager.SetAllComponentsEnabled(e, false); });
    item->RemoveFromParent();
    // Only after the item has left its parent does FindPlacement see no holder and apply the
    // "enabled_in_world" tags.
    SetItemComponentsEnabled(manager, item, false);
    // Finds enabled components only, which is why it comes after the placing.
    if (auto* velocity = manager.GetFirstComponent<VelocityComponent>(item)) {
        const Vec2f d = message.mTarget - message.mPos;
        const float length = std::sqrt(d.x * d.x + d.y * d.y);
        // Scales the direction to the throw speed: an offset of (30, 40) has length 50 and gives
        // (96, 128), which is 160 long. A target equal to the start gives no speed instead of a
        // division by zero.
        velocity->mVelocity = length > 0.0f ? d * (kThrowSpeed / length) : Vec2f(0.0f, 0.0f);
    }
    ZEF::ComponentIterator<SpriteComponent> sprites = manager.GetComponentIterator<SpriteComponent>(item);
    while (SpriteComponent* sprite = sprites.Next()) {
        SpriteEntries().SetSpriteZIndex(sprite, kThrownSpriteDepth);
    }
    // Cards drop the rotation and scale they had; other items keep their rotation.
    if (manager.GetFirstComponent<ItemActionComponent>(item)) {
        item->SetRotation(kuvo::math::CMat22::FromAngle(0.0f));
        item->SetScale(Vec2f(1.0f, 1.0f));
    }
    // Keeps only the sign, so a mirrored item stays mirrored at full size: -0.7 becomes -1 and 0.3
    // becomes 1.
    item->SetScaleX(item->GetTransform().scale.x < 0.0f ? -1.0f : 1.0f);
    item->SetScaleY(item->GetTransform().scale.y < 0.0f ? -1.0f : 1.0f);
    component.next_frame_pickable = ItemFrame() + kThrownPickUpDelay;
}
