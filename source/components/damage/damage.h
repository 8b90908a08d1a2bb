#pragma once
// Damage: the plain record of one hit, filled by whoever deals it (projectile, explosion, bite, body
// collision, area) and handed to TakeDamage. The amounts of a fresh record are all 0, unlike a fresh
// ConfigDamagesByType (whose 1.0 suits the multiplier role). `target` is borrowed; everything else is
// owned by value, so copying a record copies both texts and both nested records.
//
// Damage type bits name one kind of damage in the damage messages and the damage step.

#include "components/common/config_damages_by_type.h"
#include "grid/cells/config_damage_critical.h"
#include "reflection/enum_tables.h"
#include "utils/math/vector2.h"

#include <cstdint>
#include <string>

namespace ZEF {
class Entity;
}

namespace damage_bits {
inline constexpr uint32_t kMelee = 0x1;
inline constexpr uint32_t kProjectile = 0x2;
inline constexpr uint32_t kExplosion = 0x4;
inline constexpr uint32_t kNearby = 0x8; // always with melee
inline constexpr uint32_t kFire = 0x10;
inline constexpr uint32_t kMaterial = 0x20;
inline constexpr uint32_t kFall = 0x40;
inline constexpr uint32_t kElectricity = 0x80;
inline constexpr uint32_t kDrowning = 0x100;
inline constexpr uint32_t kDrill = 0x400;
inline constexpr uint32_t kSlice = 0x800;
inline constexpr uint32_t kIce = 0x1000;
inline constexpr uint32_t kHealing = 0x2000;
inline constexpr uint32_t kPhysicsHit = 0x4000;
inline constexpr uint32_t kRadioactive = 0x8000;
inline constexpr uint32_t kPoison = 0x10000;
inline constexpr uint32_t kWater = 0x20000;
} // namespace damage_bits

struct Damage
{
    ZEF::Entity* target = nullptr;
    ConfigDamagesByType damage_by_type = ZeroDamagesByType();
    kuvo::math::CVector2<float> ragdoll_impulse;
    kuvo::math::CVector2<float> position;
    float knockback_force = 0.0f;
    uint32_t entity_thats_responsible = 0;
    uint32_t entity_type_id = 0;
    int32_t responsible_herd_id = -1;
    RAGDOLL_FX::Enum ragdoll_fx = RAGDOLL_FX::NORMAL;
    int32_t ragdoll_material = 0;
    std::string ragdoll_custom_entity_file;
    std::string damage_game_effect_entities;
    // Melee attackers note their side and strength here; the damage step does not read it.
    float random_factor = 0.0f;
    float blood_velocity_multiplier = 1.0f;
    float blood_count_multiplier = 1.0f;
    uint32_t physicsbody_died_when_hitting_this = 0;
    bool play_damage_sounds = true;
    ConfigDamageCritical damage_critical;
    float explosion_radius = 0.0f;
};
