// The held item's pose: the arm towards the aim, the item at the hand turned by its own factor, raised by
// its recoil, pulled back while its muzzle would be inside solid cells, and popped in after a switch; a
// throwable item shows the arc of its throw.
// Angles are radians with y pointing down; mirrored poses measure the angle from pi.

#include "component_framework/entity_manager_templates.h"
#include "component_updators/items/inventory2_system.h"
#include "component_updators/items/throw_preview.h"
#include "components/physics/inherit_transform_component.h"
#include "components/player/controls_component.h"
#include "components/sprites/sprite_component.h"
#include "components/wands/ability_component.h"
#include "gameplay_utils/contexts/item_context.h"
#include "gameplay_utils/contexts/physics_context.h"
#include "gameplay_utils/queries/entity_queries.h"
#include "gameplay_utils/queries/hitbox_queries.h"
#include "gameplay_utils/services/inherit_transform.h"
#include "grid/world/grid_world.h"
#include "physics/ray_casts/cell_raytracer.h"

#include <algorithm>
#include <cmath>

namespace {

using Vec2f = kuvo::math::CVector2<float>;

constexpr float kPi = 3.1415927f;
constexpr float kArmDefaultFactor = 0.7f;
constexpr float kStraightUpFacingLeft = 4.712389f;
constexpr float kStraightUpFacingRight = -1.5707964f;
constexpr float kDegreesToRadians = 0.017453292f;
constexpr float kHalfPixel = 0.5f;
constexpr float kMuzzleClearance = 2.0f;   // pixels
constexpr float kPullBackRecovery = 20.0f; // pixels per second
constexpr float kPullBackApproach = 40.0f; // per second
constexpr const char* kArmName = "arm_r";

struct Aim
{
    float angle = 0.0f;
    float sign = 1.0f; // -1 facing left
    bool facing_left = false;
};

// A holder without controls aims straight ahead.
Aim ReadAim(ZEF::EntityManager& manager, ZEF::Entity* holder)
{
    Aim aim;
    const auto* controls = manager.GetFirstComponent<ControlsComponent>(holder);
    const Vec2f a = controls ? controls->mAimingVector : Vec2f(0.0f, 0.0f);
    const float length = std::sqrt(a.x * a.x + a.y * a.y);
    aim.angle = length == 0.0f ? 0.0f : std::atan2(a.y / length, a.x / length);
    aim.facing_left = holder->GetTransform().scale.x < 0.0f;
    aim.sign = aim.facing_left ? -1.0f : 1.0f;
    return aim;
}

float TurnAngle(const Aim& aim, float k)
{
    if (!aim.facing_left) {
        return k * aim.angle;
    }
    return aim.angle > 0.0f ? kPi - (kPi - aim.angle) * k : (aim.angle + kPi) * k + kPi;
}

void PoseArm(ZEF::EntityManager& manager, ZEF::Entity* arm, const char* animation, float angle, float sign)
{
    if (auto* sprite = manager.GetFirstComponent<SpriteComponent>(arm)) {
        sprite->rect_animation = animation;
    }
    arm->SetRotation(kuvo::math::CMat22::FromAngle(angle));
    arm->SetScaleY(sign);
    // The arm follows its holder at once, so that its hand is read where the holder stands now.
    if (auto* inherit = manager.GetFirstComponent<InheritTransformComponent>(arm)) {
        ApplyInheritTransform(&manager, arm, inherit);
    }
}

// The hand: the arm's "hand" hotspot after posing it, else the holder's, else its hit-box centre.
Vec2f FindHand(ZEF::EntityManager& manager, ZEF::Entity* holder, const Aim& aim,
               const AbilityComponent* ability)
{
    Vec2f hand;
    bool found = false;
    if (ZEF::Entity* arm = ZEF::FindChildEntityByName(holder, kArmName)) {
        const float factor = ability ? ability->rotate_hand_amount : kArmDefaultFactor;
        PoseArm(manager, arm, aim.angle > 0.0f ? "down" : "default", TurnAngle(aim, factor), aim.sign);
        GetEntityHotspotPosition(hand, arm, "hand", &manager, &found);
    } else {
        GetEntityHotspotPosition(hand, holder, "hand", &manager, &found);
    }
    return found ? hand : GetEntityHitboxCenter(&manager, holder);
}

// How far the item must pull back so that its muzzle stays out of solid cells (0 or negative).
float PullBackTarget(const Vec2f& hand, const Vec2f& muzzle)
{
    grid::GridWorld* world = GetPhysicsContext().grid_world;
    if (!world) {
        return 0.0f;
    }
    Vec2f hit;
    if (!CellRaytracer(world->GetChunkMap()).Raytrace(hand, muzzle, hit, true, -1)) {
        return 0.0f;
    }
    const Vec2f d = hit - muzzle;
    return -std::max(std::sqrt(d.x * d.x + d.y * d.y) - kMuzzleClearance, 0.0f);
}

float SmoothPullBack(float value, float target, float dt)
{
    if (target - value > 0.0f) {
        return std::min(value + kPullBackRecovery * dt, target);
    }
    return std::max(value + (target - value) * kPullBackApproach * dt, target);
}

} // namespace

void UpdateHeldItem(ZEF::EntityManager& manager, ZEF::Entity* holder, Inventory2Component& inventory,
                    ZEF::Entity* item, float dt)
{
    const Aim aim = ReadAim(manager, holder);
    if (!item) {
        if (ZEF::Entity* arm = ZEF::FindChildEntityByName(holder, kArmName)) {
            PoseArm(manager, arm, "without_item", 1.5707963705062866f, aim.sign);
        }
        return;
    }
    auto* ability = manager.GetFirstComponentIncludingDisabled<AbilityComponent>(item);
    const bool rotate = ability && ability->rotate_in_hand;
    Vec2f hand = FindHand(manager, holder, aim, ability);
    if (!ability) {
        return;
    }
    float theta = TurnAngle(aim, ability->rotate_in_hand_amount);
    const float recoil = ability->item_recoil_rotation_coeff * ability->mItemRecoil * kDegreesToRadians;
    theta = aim.facing_left ? std::min(theta + recoil, kStraightUpFacingLeft)
                            : std::max(theta - recoil, kStraightUpFacingRight);
    hand.x += holder->GetTransform().scale.x * kHalfPixel;
    hand.y += holder->GetTransform().scale.y * kHalfPixel;
    const Vec2f offset = GetEntityHotspotOffset(item, "shoot_pos", &manager);
    const float c = std::cos(theta);
    const float n = std::sin(theta);
    const Vec2f o(offset.x, offset.y * aim.sign);
    const Vec2f muzzle = hand + Vec2f(c * o.x - n * o.y, c * o.y + n * o.x);
    inventory.mSmoothedItemXOffset =
        SmoothPullBack(inventory.mSmoothedItemXOffset, PullBackTarget(hand, muzzle), dt);
    const Vec2f along(c, n);
    hand += along * inventory.mSmoothedItemXOffset;
    hand = hand - along * (ability->item_recoil_offset_coeff * ability->mItemRecoil);
    ability->mItemRecoil = std::max(ability->mItemRecoil - ability->item_recoil_recovery_speed * dt, 0.0f);
    ShowThrowPreview(manager, holder, item, *ability, hand, dt);
    item->SetPosition(hand);
    const float frames = static_cast<float>(ItemFrame() - inventory.mLastItemSwitchFrame);
    const float pop_in =
        std::max(std::min(frames / GetItemContext().tunables.item_switch_item_tween_time_frames, 1.0f), 0.0f);
    item->SetScaleX(pop_in * inventory.mIntroEquipItemLerp);
    item->SetScaleY(rotate ? aim.sign : 1.0f);
    item->SetRotation(kuvo::math::CMat22::FromAngle(rotate ? theta : 0.0f));
}
