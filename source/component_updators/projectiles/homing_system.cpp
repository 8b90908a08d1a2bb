/*
 * Steers a projectile by rewriting its VelocityComponent: the update picks a target, and a free
 * function computes the new velocity from the target's hit box centre. Without a target, or with
 * one out of reach, the velocity is left as it is.
 */
#include "component_updators/projectiles/homing_system.h"

#include "component_framework/entity_manager_templates.h"
#include "components/physics/velocity_component.h"
#include "components/projectiles/projectile_component.h"
#include "gameplay_utils/queries/hitbox_queries.h"

#include <cmath>

kuvo::math::CVector2<float> HomingVelocity(const HomingComponent& homing,
                                           const kuvo::math::CVector2<float>& position,
                                           const kuvo::math::CVector2<float>& velocity,
                                           const kuvo::math::CVector2<float>& target_center, float dt)
{
    const float dx = target_center.x - position.x;
    const float dy = target_center.y - position.y;
    const float dist =
        static_cast<float>(std::sqrt(static_cast<double>(dx) * dx + static_cast<double>(dy) * dy));
    // A detect_distance of zero also returns here, so the division below never has a zero divisor.
    if (!(homing.detect_distance > dist)) {
        return velocity;
    }
    float f = 1.0f - dist / homing.detect_distance;
    f = f < 0.0f ? 0.0f : f;
    // The multiplier applies once per update and is not scaled by dt, so its effect over time
    // depends on the update rate.
    float vx = velocity.x * homing.homing_velocity_multiplier;
    float vy = velocity.y * homing.homing_velocity_multiplier;
    // The offset is not normalised, so distance counts as well as f: with a reach of 100, the
    // product of the two is 18.75 at distance 25, 25 at 50 and 18.75 again at 75.
    vx += ((dx * dt) * homing.homing_targeting_coeff) * f;
    vy += ((dy * dt) * homing.homing_targeting_coeff) * f;
    return {vx, vy};
}

void HomingSystem::UpdateComponent(ZEF::Entity* entity, HomingComponent* component)
{
    auto* projectile = mEntityManager->GetFirstComponent<ProjectileComponent>(entity);
    auto* velocity = mEntityManager->GetFirstComponent<VelocityComponent>(entity);
    if (!projectile || !velocity) {
        return;
    }
    const kuvo::math::CVector2<float> p = entity->GetPosition();
    const float d = component->detect_distance;
    ZEF::Entity* shooter = EntityRegistry::GetEntity(projectile->mWhoShot);
    ZEF::Entity* target = EntityRegistry::GetEntity(component->mPredefinedTarget);
    // A predefined target that no longer resolves falls through to the other choices. With
    // target_who_shot set and the shooter gone there is no tag search, and the projectile flies on
    // unsteered.
    if (!target) {
        target = component->target_who_shot
                     ? shooter
                     : mEntityManager->GetClosestWithTagInBox(p, component->target_tag, {p.x - d, p.y - d},
                                                              {p.x + d, p.y + d}, shooter);
    }
    if (!target) {
        return;
    }
    // The search area is a square but the reach is a circle: with a reach of 100, a centre 80
    // across and 80 down is about 113 away and changes nothing.
    velocity->mVelocity = HomingVelocity(*component, p, velocity->mVelocity,
                                         GetEntityHitboxCenter(mEntityManager, target), mDeltaTime);
}
