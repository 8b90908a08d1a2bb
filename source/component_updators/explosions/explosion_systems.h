#pragma once
// The systems of the explosion room:
// - ExplosionSystem: an ExplosionComponent makes its entity explode once, when it is added (ON_CREATE),
//   after its timer (ON_TIMER) or as it goes away (ON_DEATH, also when the entity is destroyed); the
//   entity is then killed, or only the component removed.
// - ExplodeOnDamageSystem: an ExplodeOnDamageComponent blows its entity up, at most once, when it takes
//   damage or dies (each with its own chance); explosion damage delays it by 4 to 6 frames, so a row of
//   barrels goes off one after another. A cell body that loses enough of its cells can count as a
//   death, and when the entity's own explosion goes off its cell body leaves the world with its cells.
// Main thread only.

#include "component_framework/component_updator.h"
#include "component_framework/message_listener.h"
#include "component_framework/message_types_combat.h"
#include "component_framework/message_types_world.h"
#include "components/explosions/explode_on_damage_component.h"
#include "components/explosions/explosion_component.h"

class ExplosionSystem : public ZEF::ComponentUpdator<ExplosionComponent, ExplosionSystem, 0>
{
public:
    using ComponentUpdator::ComponentUpdator;

    void OnComponentAddedToEntity(ZEF::Entity* entity, ExplosionComponent* component) override;
    void OnComponentRemovingFromEntity(ZEF::Entity* entity, ExplosionComponent* component) override;
    void UpdateComponent(ZEF::Entity* entity, ExplosionComponent* component);

    // The explosion at the entity's position, then the kill or the component's removal (not when it is
    // already being removed).
    static void Explode(ZEF::Entity* entity, ExplosionComponent* component, bool removing);
};

class ExplodeOnDamageSystem
    : public ZEF::ComponentUpdator<ExplodeOnDamageComponent, ExplodeOnDamageSystem, 0>,
      public MessageListener<ExplodeOnDamageComponent, Message_DamageReceived>,
      public MessageListener<ExplodeOnDamageComponent, Message_Death>,
      public MessageListener<ExplodeOnDamageComponent, Message_PhysicsBodyModified>,
      public MessageListener<ExplodeOnDamageComponent, Message_PhysicsBodyDestroyed>,
      public MessageListener<ExplodeOnDamageComponent, Message_Explosion>
{
public:
    using ComponentUpdator::ComponentUpdator;

    void OnMessage(ZEF::Entity* entity, ExplodeOnDamageComponent* component,
                   Message_DamageReceived* message) override;
    void OnMessage(ZEF::Entity* entity, ExplodeOnDamageComponent* component, Message_Death* message) override;
    void OnMessage(ZEF::Entity* entity, ExplodeOnDamageComponent* component,
                   Message_PhysicsBodyModified* message) override;
    void OnMessage(ZEF::Entity* entity, ExplodeOnDamageComponent* component,
                   Message_PhysicsBodyDestroyed* message) override;
    void OnMessage(ZEF::Entity* entity, ExplodeOnDamageComponent* component,
                   Message_Explosion* message) override;

    // The roll of a hit (chance and the hit's damage type bits): explodes once, delayed after explosion
    // damage.
    static void RollExplosion(ZEF::Entity* entity, ExplodeOnDamageComponent* component, float chance,
                              uint32_t type_bits);
};
