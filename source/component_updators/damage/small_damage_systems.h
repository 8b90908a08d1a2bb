#pragma once
// The small systems of the damage room: damage in a box around an entity, bites of nearby entities,
// damage from a body's own hard collisions, lifetimes, death below a speed, and health bars. Main
// thread only.

#include "component_framework/component_updator.h"
#include "component_framework/message_listener.h"
#include "component_framework/message_types_world.h"
#include "components/damage/area_damage_component.h"
#include "components/damage/damage_nearby_entities_component.h"
#include "components/damage/die_if_speed_below_component.h"
#include "components/damage/health_bar_component.h"
#include "components/damage/lifetime_component.h"
#include "components/damage/physics_body_collision_damage_component.h"
#include "reflection/enum_tables.h"

#include <string>
#include <vector>

// Damages every entity of the tag inside the circle (strictly) around the centre but the dealer and
// its herd; any_damaged tells whether one was hit; the result whether one of them is marked killed.
bool ApplyToEntitiesInBox(float radius, float damage, uint32_t type_bits, float knockback_force,
                          const std::string& description, ZEF::Entity* dealer,
                          const kuvo::math::CVector2<float>& centre,
                          const kuvo::math::CVector2<float>& impulse, bool& any_damaged,
                          const std::string& target_tag, RAGDOLL_FX::Enum ragdoll_fx);
// The same over the half-open box [min, max), without the circle.
bool ApplyToEntitiesInAABB(const kuvo::math::CVector2<float>& min, const kuvo::math::CVector2<float>& max,
                           float damage, uint32_t type_bits, float knockback_force,
                           const std::string& description, ZEF::Entity* dealer,
                           const kuvo::math::CVector2<float>& impulse, bool& any_damaged,
                           const std::string& target_tag, RAGDOLL_FX::Enum ragdoll_fx);

class AreaDamageSystem : public ZEF::ComponentUpdator<AreaDamageComponent, AreaDamageSystem, 0>
{
public:
    using ComponentUpdator::ComponentUpdator;
    void UpdateComponent(ZEF::Entity* entity, AreaDamageComponent* component);
};

class DamageNearbyEntitiesSystem
    : public ZEF::ComponentUpdator<DamageNearbyEntitiesComponent, DamageNearbyEntitiesSystem, 0>
{
public:
    using ComponentUpdator::ComponentUpdator;
    void UpdateComponent(ZEF::Entity* entity, DamageNearbyEntitiesComponent* component);
};

class PhysicsBodyCollisionDamageSystem
    : public ZEF::ComponentUpdator<PhysicsBodyCollisionDamageComponent, PhysicsBodyCollisionDamageSystem, 0>,
      public MessageListener<PhysicsBodyCollisionDamageComponent, Message_PhysicsBodyCollision>
{
public:
    using ComponentUpdator::ComponentUpdator;
    void OnMessage(ZEF::Entity* entity, PhysicsBodyCollisionDamageComponent* component,
                   Message_PhysicsBodyCollision* message) override;
};

class LifetimeSystem : public ZEF::ComponentUpdator<LifetimeComponent, LifetimeSystem, 0>
{
public:
    using ComponentUpdator::ComponentUpdator;
    void OnComponentAddedToEntity(ZEF::Entity* entity, LifetimeComponent* component) override;
    void OnEnabledChanged(ZEF::Entity* entity, LifetimeComponent* component) override;
    void UpdateComponent(ZEF::Entity* entity, LifetimeComponent* component);
};

// The blink period of a body whose lifetime has `remaining` frames left (1..179).
int32_t LifetimeBlinkPeriod(int32_t remaining);

class DieIfSpeedBelowSystem : public ZEF::ComponentUpdator<DieIfSpeedBelowComponent, DieIfSpeedBelowSystem, 0>
{
public:
    using ComponentUpdator::ComponentUpdator;
    void OnComponentAddedToEntity(ZEF::Entity* entity, DieIfSpeedBelowComponent* component) override;
    void UpdateComponent(ZEF::Entity* entity, DieIfSpeedBelowComponent* component);
};

class HealthBarSystem : public ZEF::ComponentUpdator<HealthBarComponent, HealthBarSystem, 0>
{
public:
    using ComponentUpdator::ComponentUpdator;
    void OnComponentAddedToEntity(ZEF::Entity* entity, HealthBarComponent* component) override;
    void UpdateComponent(ZEF::Entity* entity, HealthBarComponent* component);
};
