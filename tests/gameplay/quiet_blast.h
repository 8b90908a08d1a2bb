#pragma once
// A quiet blast for the explosion tests: no look, no sparks or cracks, nothing created, so that only the
// rays, the hole, the damage and the push act.

#include "grid/cells/config_explosion.h"

inline ConfigExplosion QuietBlast(float radius)
{
    ConfigExplosion c;
    c.explosion_radius = radius;
    c.explosion_sprite.clear();
    c.light_enabled = false;
    c.particle_effect = false;
    c.sparks_enabled = false;
    c.crack_count = 0;
    c.create_cell_probability = 0;
    c.audio_enabled = false;
    c.camera_shake = 0.0f;
    return c;
}
