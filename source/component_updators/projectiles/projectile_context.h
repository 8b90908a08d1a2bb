#pragma once
// ProjectileContext: what the projectile systems need of the layers above them and of the rooms not built
// yet: the explosion, the screen shake, the light flash, wall sounds, the tunables of the launch. The game
// fills it at world load; a test fills what it looks at. Unset hooks do nothing. Main thread only.

#include "utils/math/vector2.h"

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

class ConfigExplosion;
namespace ZEF {
class Entity;
}

// One side of a collision sound: the physics audio group, its size and speed terms (before the impact
// sounds scale them by their tunables), and where.
struct ProjectileWallSound
{
    int32_t audio_material = 0;
    float size = 0.0f;
    float speed = 0.0f;
    kuvo::math::CVector2<float> position;
};

struct ProjectileContext
{
    using Vec2 = kuvo::math::CVector2<float>;

    // The explosion of a dying projectile: its entity, the settings, the point, and the per-material counts
    // that the cells it destroys are added to (the shooter's digger store), or null.
    std::function<void(ZEF::Entity*, const ConfigExplosion&, const Vec2&, std::vector<double>* digger_counts)>
        explode;
    std::function<void(float strength, const Vec2& position)> screen_shake;
    // A short light at the point: radius, colour.
    std::function<void(const Vec2& position, float radius, uint32_t r, uint32_t g, uint32_t b)> light_flash;
    // The collision sound of a projectile meeting a wall (the other side of the collision left empty).
    std::function<void(const ProjectileWallSound&)> wall_sound;
    // DAMAGE_CRITICAL_HIT_MULTIPLIER and GAMEEFFECT_CRITICAL_HIT_BOOST_CRIT_EXTRA_CHANCE.
    float critical_hit_multiplier = 5.0f;
    int32_t critical_boost_extra_chance = 33;
    // AUDIO_COLLISION_SIZE_MULTIPLIER and AUDIO_COLLISION_SPEED_MULTIPLIER.
    float audio_collision_size_multiplier = 0.05f;
    float audio_collision_speed_multiplier = 0.01f;
};

ProjectileContext& GetProjectileContext();
