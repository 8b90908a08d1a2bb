/*
 * Carries out what the impacts of cell bodies ask for, each method passing its work on to the
 * entity loader, the explosion factory or the world's body hooks.
 */
#include "component_updators/explosions/impact_effects.h"

#include "component_framework/entity_manager.h"
#include "component_framework/entity_manager_templates.h"
#include "component_framework/entityserializer/entity_loading.h"
#include "component_updators/explosions/explosion_factory.h"
#include "components/electricity/electricity_component.h"
#include "grid/world/grid_world.h"

void GameImpactEffects::SpawnCrack(const char* file, float x, float y, float dir_x, float dir_y)
{
    ZEF::Entity* crack = LoadEntity(file, &mEntities, {x, y});
    // The direction is set only after loading, and only if the file loaded and holds an
    // electricity component; otherwise the crack goes without one.
    if (auto* electricity = crack ? mEntities.GetFirstComponent<ElectricityComponent>(crack) : nullptr) {
        electricity->mAvgDir = {dir_x, dir_y};
    }
}

void GameImpactEffects::Explode(const ConfigExplosion& settings, float x, float y)
{
    DoExplosion(settings, {x, y});
}

void GameImpactEffects::ConvertBody(b2Body* body, int32_t material)
{
    // A null body is ignored.
    if (body) {
        mWorld.GetBodyHooks()->ConvertBodyToCells(body, material);
    }
}
