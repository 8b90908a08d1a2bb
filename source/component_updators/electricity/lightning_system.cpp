/*
 * Each frame this joins a projectile's previous and present positions with a traced bolt, so
 * blocking cells between the two are noticed even when it moves many cells at once. The remembered
 * position is seeded when the component is added and moved on after each frame the projectile
 * survives.
 */
#include "component_updators/electricity/lightning_system.h"

#include "component_framework/entity_manager_templates.h"
#include "component_updators/electricity/lightning.h"
#include "components/projectiles/projectile_component.h"
#include "gameplay_utils/entries/explosion_entries.h"
#include "utils/logger/logger.h"

namespace {

// Bolts a lightning projectile's explosion leaves in the cells where it goes off.
constexpr int32_t kProjectileBolts = 5;

} // namespace

void LightningSystem::OnComponentAddedToEntity(ZEF::Entity* entity, LightningComponent* lightning)
{
    lightning->mExPosition = entity->GetPosition();
}

void LightningSystem::UpdateComponent(ZEF::Entity* entity, LightningComponent* lightning)
{
    if (!lightning->is_projectile) {
        return;
    }
    ProjectileComponent* projectile = mEntityManager->GetFirstComponent<ProjectileComponent>(entity);
    if (!projectile) {
        logger_error << "Projectile Component is lacking in LightningSystem\n";
        return;
    }
    // Set before the trace, since both explosion routes below read this config.
    lightning->config_explosion.electricity_count = kProjectileBolts;
    const kuvo::math::CVector2<float> p = entity->GetPosition();
    if (StrikeLightningBetween(lightning, lightning->mExPosition, p)) {
        entity->Kill();
        lightning->mExPosition = p;
        return;
    }
    // Reached only when the bolt struck nothing, so a strike in the last frame does not cause a
    // second explosion here.
    if (projectile->lifetime == 1) {
        ExplosionEntries().DoExplosion(lightning->config_explosion, p);
        entity->Kill();
        return;
    }
    lightning->mExPosition = p;
}
