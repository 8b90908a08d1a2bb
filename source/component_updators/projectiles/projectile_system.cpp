/*
 * Hooks projectile components into the entity framework: the lifetime is set up on adding, each
 * update runs one frame, and removal triggers the closing effects.
 */
#include "component_updators/projectiles/projectile_system.h"

void ProjectileSystem::UpdateComponent(ZEF::Entity* entity, ProjectileComponent* component)
{
    UpdateProjectileFrame(*mEntityManager, entity, component, mDeltaTime);
}

void ProjectileSystem::OnComponentAddedToEntity(ZEF::Entity* /*entity*/, ProjectileComponent* component)
{
    InitProjectileLifetime(component);
}

void ProjectileSystem::OnComponentRemovingFromEntity(ZEF::Entity* entity, ProjectileComponent* component)
{
    OnProjectileRemoved(*mEntityManager, entity, component);
}

void ProjectileSystem::OnMessage(ZEF::Entity* /*entity*/, ProjectileComponent* component,
                                 Message_ThrowItem* message)
{
    // A thrown item's projectile takes the thrower as its shooter, replacing any earlier id.
    component->mWhoShot = message->mWhoThrew;
}
