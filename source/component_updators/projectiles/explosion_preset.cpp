/*
 * Turns a bare radius into explosion settings through a table of thresholds, applying one row at
 * most. The sprite lifetime, radius and stain radius are overwritten whatever the radius, while
 * damage, ray energy and camera shake are only ever raised, so a record that already asks for more
 * keeps its own values. A separate function maps a plain number to a ragdoll effect.
 */
#include "component_updators/projectiles/explosion_preset.h"

#include "grid/cells/config_explosion.h"

#include <algorithm>

namespace {

struct ExplosionTier
{
    float min_radius;
    const char* sprite;
    float damage;      // raised to at least this; 0: unchanged
    bool sparks;       // sparks switched on and their counts raised
    bool exact_sparks; // the counts set outright
    int32_t sparks_min;
    int32_t sparks_max;
    int32_t ray_energy;
    float camera_shake;
};

// Largest first; below 8 pixels nothing but the radius changes.
constexpr ExplosionTier kTiers[] = {
    {128.0f, "data/particles/explosion_128.xml", 20.0f, true, false, 100, 200, 1200000, 60.0f},
    {64.0f, "data/particles/explosion_128.xml", 15.0f, true, true, 20, 40, 800000, 40.0f},
    {32.0f, "data/particles/explosion_064.xml", 13.0f, true, false, 7, 20, 500000, 30.0f},
    {16.0f, "data/particles/explosion_032.xml", 0.0f, true, false, 5, 10, 200000, 20.0f},
    {12.0f, "data/particles/explosion_012.xml", 0.0f, false, false, 0, 0, 0, 0.0f},
    {8.0f, "data/particles/explosion_008.xml", 0.0f, false, false, 0, 0, 0, 0.0f},
};

void ApplyTier(const ExplosionTier& tier, ConfigExplosion& e)
{
    e.explosion_sprite = tier.sprite;
    if (tier.damage > 0.0f) {
        e.damage = std::max(e.damage, tier.damage);
    }
    // The 12 and 8 rows end here with only the sprite changed; the record's spark settings stay as
    // they were.
    if (!tier.sparks) {
        return;
    }
    e.sparks_enabled = true;
    // In the 64 row a record with counts of 50 and 90 comes down to 20 and 40; in the 32 row it
    // would keep 50 and 90.
    e.sparks_count_min = tier.exact_sparks ? tier.sparks_min : std::max(e.sparks_count_min, tier.sparks_min);
    e.sparks_count_max = tier.exact_sparks ? tier.sparks_max : std::max(e.sparks_count_max, tier.sparks_max);
    e.ray_energy = std::max(e.ray_energy, tier.ray_energy);
    e.camera_shake = std::max(e.camera_shake, tier.camera_shake);
}

} // namespace

void GetExplosionParticleFile(float radius, ConfigExplosion& explosion)
{
    explosion.explosion_sprite_lifetime = 0.0f;
    explosion.explosion_radius = radius;
    explosion.stains_radius = 1.5f * radius;
    // The first row reached wins, so the table's descending order matters: a radius of 40 fails
    // 128 and 64 and stops at 32. Without the break the smaller rows would go on to replace the
    // sprite.
    for (const ExplosionTier& tier : kTiers) {
        if (radius >= tier.min_radius) {
            ApplyTier(tier, explosion);
            break;
        }
    }
    // This threshold is independent of the rows: a radius of 10 takes the sprite of the 8 row and
    // still gets these two settings.
    if (radius >= 10.0f) {
        explosion.create_cell_probability = std::max(explosion.create_cell_probability, 5);
        explosion.shake_vegetation = true;
    }
}

RAGDOLL_FX::Enum ToRagdollFx(int32_t value)
{
    return value >= 1 && value <= 9 ? static_cast<RAGDOLL_FX::Enum>(value) : RAGDOLL_FX::NONE;
}
