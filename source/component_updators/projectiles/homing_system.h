#pragma once
// HomingSystem: bends a projectile's velocity towards its target each frame: a predefined entity, its
// shooter, or the nearest entity with the target tag inside the detection square. The pull grows with
// closeness and vanishes at the edge of reach. Runs before the projectiles move. Main thread only.

#include "component_framework/component_updator.h"
#include "components/projectiles/homing_component.h"

class HomingSystem : public ZEF::ComponentUpdator<HomingComponent, HomingSystem, 0>
{
public:
    using ComponentUpdator::ComponentUpdator;
    void UpdateComponent(ZEF::Entity* entity, HomingComponent* component);
};

// The steered velocity of a projectile at `position` towards a target centre (dt in seconds).
kuvo::math::CVector2<float> HomingVelocity(const HomingComponent& homing,
                                           const kuvo::math::CVector2<float>& position,
                                           const kuvo::math::CVector2<float>& velocity,
                                           const kuvo::math::CVector2<float>& target_center, float dt);
