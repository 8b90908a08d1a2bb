#pragma once
// The values that the phases of one explosion share: the settings, the centre, the radius and the stain
// ring, the rays, the material ids and the explosion's own lists. Each explosion owns its lists, so a
// nested explosion started from a damage handler cannot change the entity list of the one around it.
// Main thread only; lives for one DoExplosionNow.

#include "component_updators/explosions/explosion_rays.h"
#include "component_updators/explosions/explosion_sprites.h"
#include "grid/cells/config_explosion.h"
#include "utils/math/vector2.h"

#include <cstdint>
#include <vector>

class b2Body;
namespace grid {
class GridWorld;
}
namespace ZEF {
class Entity;
class EntityManager;
} // namespace ZEF

struct ExplosionRun
{
    ExplosionRun(const ConfigExplosion& settings, const kuvo::math::CVector2<float>& at)
        : config(settings), centre(at)
    {
    }

    const ConfigExplosion& config;
    kuvo::math::CVector2<float> centre;
    std::vector<double>* digger_counts = nullptr;
    grid::GridWorld* world = nullptr;
    ZEF::EntityManager* entities = nullptr;
    float radius = 0.0f;       // r
    float outer_radius = 0.0f; // R: the stain ring reaches from r to R
    int32_t angle_jitter = 0;  // shifts the stain pattern, 0..180
    int32_t create_material = -1;
    int32_t spark_material = -1;
    int32_t dirt_material = -1;
    ExplosionRays rays;
    ExplosionSpriteRays sprite_rays; // only with pixel_sprites_enabled
    std::vector<ZEF::Entity*> hit_entities;
    std::vector<b2Body*> hit_bodies;
};

// The darkening of the stain ring by ray: 360 values filled on the first explosion of the run.
const float* ExplosionStainNoise();
// The share by which a cell at squared distance d2 on ray j (reach L) is darkened.
float ExplosionStainFactor(const ExplosionRun& run, int32_t ray, float d2, float reach);

// The phases of DoExplosionNow that act on the world (explosion_hole.cpp, explosion_hits.cpp).
void CarveExplosionHole(ExplosionRun& run);
void DamageExplosionEntities(ExplosionRun& run);
void PushExplosionBodies(ExplosionRun& run);
