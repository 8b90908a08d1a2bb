#pragma once
// The damage step: how a hit reaches an entity's hit points. TakeDamage applies each amount of a record
// as its own step (projectile, electricity, explosion, fire, melee, drill, slice, ice, healing, physics
// hit, radioactive, poison); InflictDamage applies one amount of any type bits; TakeDamage_Impl is the
// step itself: the warning message, the multiplier, the gates, the critical hit, the reactions, the
// message of receipt, the hit points with the two life-saving effects, and the death.
// Main thread only; the records handed in are never changed.

#include "components/damage/damage.h"

#include <cstdint>
#include <string>

class DamageModelComponent;
namespace ZEF {
class EntityManager;
}

void TakeDamage(const Damage& damage);
void InflictDamage(ZEF::Entity* target, DamageModelComponent* model, float amount, uint32_t type_bits,
                   const std::string& description, RAGDOLL_FX::Enum ragdoll_fx,
                   const kuvo::math::CVector2<float>& impulse, ZEF::Entity* responsible,
                   const kuvo::math::CVector2<float>& position, float knockback_force);
void TakeDamage_Impl(ZEF::Entity* entity, DamageModelComponent* model, float amount,
                     const std::string& description, uint32_t type_bits, const Damage& damage);

// The multiplier member of the single typed bit, else null (material, fall, drowning, water and
// combinations are not multiplied).
const float* DamageMultiplierFor(const ConfigDamagesByType& multipliers, uint32_t type_bits);

// [SECTION] Reactions (damage_reactions.cpp)
struct HitState
{
    float amount = 0.0f;
    uint32_t type_bits = 0;
    bool critical = false;
    bool frozen = false;
    bool push = false;
    bool blood = false;
    int32_t blood_material = 0;
    int32_t gore = 1;
};

// The critical roll, the multiplier after the entity's resistance, and the effect at the hit.
void ApplyCriticalHit(ZEF::Entity* entity, const DamageModelComponent& model, const Damage& damage,
                      HitState& hit);
// The hit sound, the poison tick, the floating number, and a hurt player's gamepad rumble.
void PlayDamageFeedback(ZEF::Entity* entity, const std::string& description, const Damage& damage,
                        const HitState& hit);
void DecideBlood(const DamageModelComponent& model, const Damage& damage, HitState& hit);
void PushOrFlinch(ZEF::Entity* entity, DamageModelComponent& model, const Damage& damage, const HitState& hit,
                  bool fatal);
void SprayBlood(ZEF::Entity* entity, const DamageModelComponent& model, const Damage& damage,
                const HitState& hit);
// The flying blood cells of a hit.
void SprayBloodCells(const DamageModelComponent& model, const Damage& damage, const HitState& hit);
// The number a hit shows, already rounded: 0 shows nothing.
int32_t DamageNumberValue(float amount, float random_below);

// [SECTION] Hurt reactions
void ApplyKnockback(ZEF::Entity* entity, DamageModelComponent& model, float vx, float vy, bool flash);
void PlayHurtReaction(ZEF::Entity* entity, DamageModelComponent& model, bool flash, bool second_kind);
// A new entity showing the image at the position; null for an empty file.
ZEF::Entity* SpawnSpriteEntity(const std::string& image_file, ZEF::EntityManager* manager,
                               const kuvo::math::CVector2<float>& position, bool kill_entity_after_finished,
                               const std::string& rect_animation);
// The blood sprite of a hit at its position, turned against its impulse; null for an empty file name.
ZEF::Entity* SpawnBloodSprite(const std::string& file, const Damage& damage);
