// The side effects of one damage step: the critical hit, the hit's sounds and number, the blood
// decision, the push or flinch, and the blood itself.

#include "component_framework/entity.h"
#include "component_framework/entity_manager_templates.h"
#include "component_framework/entityserializer/entity_loading.h"
#include "component_updators/damage/damage_step.h"
#include "components/creatures/animal_ai_component.h"
#include "components/creatures/boss_dragon_component.h"
#include "components/creatures/physics_ai_component.h"
#include "components/creatures/worm_component.h"
#include "components/damage/damage_model_component.h"
#include "components/player/character_data_component.h"
#include "components/world_props/world_state_component.h"
#include "gameplay_utils/contexts/damage_context.h"
#include "gameplay_utils/contexts/physics_context.h"
#include "gameplay_utils/queries/entity_queries.h"
#include "gameplay_utils/services/entity_gamepad.h"
#include "gameplay_utils/services/inherit_transform.h"
#include "grid/cells/cell_factory.h"
#include "grid/cells/serialize_material.h"
#include "grid/particles/grid_particles.h"
#include "grid/world/grid_world.h"

#include <algorithm>
#include <cmath>

namespace {

constexpr const char* kCriticalHitEffect = "data/entities/particles/critical_hit.xml";
constexpr float kHitRumbleStrength = 1.0f;
constexpr float kHitRumbleSeconds = 0.05f;
// Hurts that come every frame or do not hurt: no rumble.
constexpr uint32_t kQuietRumbleBits =
    damage_bits::kFire | damage_bits::kDrowning | damage_bits::kHealing | damage_bits::kWater;

using Vec2 = kuvo::math::CVector2<float>;

// Any one of these four components is enough. An entity with none of them takes the same hit
// unscaled, since ApplyCriticalHit returns before it touches the amount.
bool CanTakeCriticalHits(ZEF::EntityManager* manager, ZEF::Entity* entity)
{
    return manager->GetFirstComponent<AnimalAIComponent>(entity) ||
           manager->GetFirstComponent<PhysicsAIComponent>(entity) ||
           manager->GetFirstComponent<WormComponent>(entity) ||
           manager->GetFirstComponent<BossDragonComponent>(entity);
}

float ImpulseLength(const Vec2& v)
{
    return std::sqrt(v.x * v.x + v.y * v.y);
}

// A zero vector comes back as zero instead of being divided by its length, so a hit without an
// impulse yields no direction rather than NaN.
Vec2 UnitOf(const Vec2& v)
{
    const float length = ImpulseLength(v);
    return length > 0.0f ? Vec2(v.x / length, v.y / length) : Vec2(0.0f, 0.0f);
}

// The tests run in order and the first match wins, so a hit with both the explosion and melee bits
// sounds like an explosion. Types with no entry, such as fire or drill, return null and the caller
// plays nothing.
const char* HitSound(const Damage& damage, uint32_t bits)
{
    if (bits & damage_bits::kExplosion) {
        // An explosion of radius 3.9 gets the projectile sound, one of radius 4 the explosion
        // sound.
        return damage.explosion_radius >= 4.0f ? "damage/explosion" : "damage/projectile";
    }
    if (bits & (damage_bits::kProjectile | damage_bits::kSlice)) {
        return "damage/projectile";
    }
    if (bits & damage_bits::kMelee) {
        return "damage/melee";
    }
    if (bits & damage_bits::kPhysicsHit) {
        return "damage/physics_hit";
    }
    return nullptr;
}

void ShowDamageNumber(ZEF::Entity* entity, const std::string& description, const HitState& hit)
{
    DamageContext& context = GetDamageContext();
    if (!context.show_damage_number || !context.report_damage || !context.report_damage()) {
        return;
    }
    // The random threshold spans one shown hit point, so small hits show a 1 in proportion to
    // their size; see DamageNumberValue.
    const int32_t number =
        DamageNumberValue(hit.amount, context.random.RandomFloat(0.0f, 1.0f / GUI_HP_MULTIPLIER));
    if (number <= 0 || hit.amount <= 0.0f) {
        return;
    }
    DamageNumber shown;
    const bool typed = context.tunables.report_damage_type;
    shown.text = typed ? description + " " + std::to_string(number) : std::to_string(number);
    if (typed) {
        // This is an exact comparison, not a bit test: electricity combined with another type is
        // shown in red. Without typed reports the colour stays at DamageNumber's own default,
        // unless the critical branch below sets it.
        const bool electric = hit.type_bits == damage_bits::kElectricity;
        shown.r = electric ? 0.0f : 1.0f;
        shown.g = 0.0f;
        shown.b = electric ? 1.0f : 0.0f;
    }
    if (hit.critical) {
        shown.text += " - CRIT";
        shown.r = 1.0f;
        shown.g = 0.0f;
        shown.b = 0.0f;
        shown.critical = true;
    }
    const float offset = context.tunables.ui_damage_indicator_random_offset;
    // dy is drawn before dx; swapping the two lines would give each axis the other's draw from the
    // shared random source.
    const float dy = context.random.RandomFloat(-offset, offset);
    const float dx = context.random.RandomFloat(-offset, offset);
    shown.position = Vec2(entity->GetPosition().x + dx, entity->GetPosition().y + dy);
    context.show_damage_number(shown);
}

} // namespace

// Rounds half away from zero: 2.5 shown points become 3 and -2.5 become -3. An amount that rounds
// to 0 shows 1 if it exceeds random_below. With a threshold drawn evenly over one shown point, a
// hit of 0.3 points therefore shows a number about three times in ten.
int32_t DamageNumberValue(float amount, float random_below)
{
    const float shown = amount * GUI_HP_MULTIPLIER;
    const int32_t n =
        static_cast<int32_t>(shown >= 0.0f ? std::floor(shown + 0.5f) : std::floor(shown - 0.5f));
    if (n == 0) {
        return amount > random_below ? 1 : 0;
    }
    return n;
}

// Rolls for a critical hit and, on success, scales hit.amount, marks the hit and spawns the
// effect. It must run before the feedback and the fatal test in TakeDamageStep, as both read the
// amount it leaves.
void ApplyCriticalHit(ZEF::Entity* entity, const DamageModelComponent& model, const Damage& damage,
                      HitState& hit)
{
    const int32_t chance = damage.damage_critical.chance;
    if (chance <= 0 || GetDamageContext().random.RandomRange(1, 100) > chance) {
        return;
    }
    // A chance above 100 cannot make the roll more certain, so the surplus raises the multiplier:
    // chance 150 with multiplier 5 gives 1.5 * 5 = 7.5.
    const float m = chance <= 100
                        ? damage.damage_critical.damage_multiplier
                        : static_cast<float>(chance) / 100.0f * damage.damage_critical.damage_multiplier;
    // Resistance shrinks only the part above 1, so it cannot push a critical hit below normal
    // damage. With m = 7.5 and resistance 0.5 the factor is 6.5 * 0.5 + 1 = 4.25.
    const float resisted = (m - 1.0f) * (1.0f - model.critical_damage_resistance) + 1.0f;
    if (resisted <= 1.0f || model.critical_damage_resistance >= 1.0f ||
        !CanTakeCriticalHits(DamageEntities(), entity)) {
        return;
    }
    hit.amount *= resisted;
    hit.critical = true;
    // The amount is already scaled here, so a failed load costs only the visual effect.
    ZEF::Entity* effect = LoadEntity(kCriticalHitEffect, DamageEntities(), damage.position);
    if (!effect) {
        return;
    }
    const Vec2 u = UnitOf(damage.ragdoll_impulse);
    const float a = ImpulseLength(damage.ragdoll_impulse) > 0.0f ? std::atan2(u.y, u.x) : 0.0f;
    // The y component is mirrored and then forced to be no greater than 0: impulses (3, 4) and (3,
    // -4) both end as (0.6, -0.8). A missing impulse uses angle 0.
    Vec2 direction(std::cos(a), -std::sin(a));
    if (direction.y > 0.0f) {
        direction.y = -direction.y;
    }
    effect->SetRotationAngle(std::atan2(direction.y, direction.x));
}

void PlayDamageFeedback(ZEF::Entity* entity, const std::string& description, const Damage& damage,
                        const HitState& hit)
{
    DamageContext& context = GetDamageContext();
    // A frozen body shattered by melee carries the ice bit by now, so its melee sound is dropped
    // here; ShatterFrozen has already played its own event.
    const bool sounds = damage.play_damage_sounds && !(hit.type_bits & damage_bits::kIce) &&
                        damage.ragdoll_fx != RAGDOLL_FX::CONVERT_TO_MATERIAL &&
                        damage.ragdoll_fx != RAGDOLL_FX::DISINTEGRATED;
    const char* sound = sounds ? HitSound(damage, hit.type_bits) : nullptr;
    if (sound && context.play_entity_event) {
        context.play_entity_event(entity, sound);
    }
    // The poison tick does not depend on play_damage_sounds or on the ragdoll effect.
    if ((hit.type_bits & (damage_bits::kPoison | damage_bits::kRadioactive)) && context.play_event_at) {
        context.play_event_at("game_effect/poison/tick", entity->GetPosition().x, entity->GetPosition().y);
    }
    ShowDamageNumber(entity, description, hit);
    // The amount is not tested, so a hit that invincibility reduced to 0 still rumbles.
    if (IsPlayerEntity(entity) && !(hit.type_bits & kQuietRumbleBits)) {
        VibrateGamepad(DamageEntities(), entity, kHitRumbleStrength, kHitRumbleSeconds);
    }
}

// Fills hit.blood, hit.gore and hit.blood_material. It needs the final amount and hit.frozen, so
// it runs after the invincibility check: healing, blocked hits and frozen bodies do not bleed.
void DecideBlood(const DamageModelComponent& model, const Damage& damage, HitState& hit)
{
    hit.blood = damage.ragdoll_fx != RAGDOLL_FX::NONE && hit.amount > 0.0f &&
                damage.blood_count_multiplier > 0.0f && !hit.frozen;
    ZEF::EntityManager* manager = DamageEntities();
    ZEF::Entity* world_state = GetWorldStateEntity(manager);
    auto* state = world_state ? manager->GetFirstComponent<WorldStateComponent>(world_state) : nullptr;
    const int32_t frame = DamageGameFrame();
    hit.gore = state ? state->gore_multiplier.Get(frame) : 1;
    const CellFactory* materials = grid::GetMaterialRegistry();
    hit.blood_material = 0;
    if (hit.blood && !model.blood_material.empty() && materials) {
        // The clamp turns a negative lookup result into 0, which SprayBloodCells treats as no
        // material.
        hit.blood_material = std::max(0, materials->GetType(model.blood_material));
    }
    // True on the frame the gore multiplier was changed and the one after: changed at 99, it holds
    // at 100 but not at 101. Widening to 64 bits keeps the subtraction from overflowing when the
    // stored frame is very low.
    const bool gore_boosted =
        state && static_cast<int64_t>(frame) - state->gore_multiplier.mModificationFrame <= 1;
    if (gore_boosted && !model.blood_spray_material.empty() && materials) {
        hit.blood_material = std::max(0, materials->GetType(model.blood_spray_material));
    }
}

// A hit either pushes or flinches, not both. A fatal hit, or one weaker than the model's minimum
// knockback, falls through to the flinch.
void PushOrFlinch(ZEF::Entity* entity, DamageModelComponent& model, const Damage& damage, const HitState& hit,
                  bool fatal)
{
    if (!fatal && hit.push && std::fabs(damage.knockback_force) >= model.minimum_knockback_force) {
        // Velocity is the impulse's direction times the force, divided by mass when there is a
        // nonzero one: impulse (3, 4), force 20 and mass 2 give (6, 8). The impulse's length plays
        // no part, and a negative force reverses the push.
        Vec2 velocity = UnitOf(damage.ragdoll_impulse);
        velocity.x *= damage.knockback_force;
        velocity.y *= damage.knockback_force;
        auto* data = DamageEntities()->GetFirstComponent<CharacterDataComponent>(entity);
        if (data && data->mass != 0.0f) {
            velocity.x /= data->mass;
            velocity.y /= data->mass;
        }
        ApplyKnockback(entity, model, velocity.x, velocity.y, hit.amount > 0.0f);
        return;
    }
    // Exact comparison: a hit that is purely fire causes no flinch, while fire combined with
    // another type does.
    if (hit.amount > 0.0f && hit.type_bits != damage_bits::kFire) {
        const bool flash = !(hit.type_bits & (damage_bits::kMaterial | damage_bits::kDrowning));
        PlayHurtReaction(entity, model, flash, hit.critical);
    }
}

void SprayBlood(ZEF::Entity* entity, const DamageModelComponent& model, const Damage& damage,
                const HitState& hit)
{
    SprayBloodCells(model, damage, hit);
    ZEF::Entity* blood = SpawnBloodSprite(
        (hit.type_bits & damage_bits::kExplosion) ? model.blood_sprite_large : model.blood_sprite_directional,
        damage);
    // The blood stays where it struck the creature's body, moving with it.
    if (blood) {
        BindToTaggedSprite(DamageEntities(), blood, entity, "character");
    }
}

// Throws the blood as grid particles from around the hit position. It does nothing without a
// material above 0 or without a particle system.
void SprayBloodCells(const DamageModelComponent& model, const Damage& damage, const HitState& hit)
{
    grid::GridWorld* world = GetPhysicsContext().grid_world;
    if (hit.blood_material <= 0 || !world || !world->GetGridParticles()) {
        return;
    }
    DamageContext& context = GetDamageContext();
    const DamageTunables& tunables = context.tunables;
    const float drawn = context.random.RandomFloat(static_cast<float>(tunables.damage_blood_amount_min),
                                                   static_cast<float>(tunables.damage_blood_amount_max));
    // The cast truncates after blood_count_multiplier and before gore: a draw of 10 with
    // blood_multiplier 1.5 and count multiplier 2 gives (15 + 0.5) * 2 = 31, and gore 3 makes it
    // 93.
    const int32_t count =
        static_cast<int32_t>((drawn * model.blood_multiplier + 0.5f) * damage.blood_count_multiplier) *
        hit.gore;
    Vec2 d(damage.ragdoll_impulse.x * damage.blood_velocity_multiplier,
           damage.ragdoll_impulse.y * damage.blood_velocity_multiplier);
    for (int32_t i = 0; i < count; ++i) {
        const float turn = context.random.RandomFloat(-0.6f, 0.6f);
        // Each turn starts from the previous particle's direction, so the spray can wander further
        // than 0.6 radians from the impulse. Rotation keeps the length of d, so a stronger impulse
        // throws faster blood, at 10 to 25 times d.
        d = Vec2(d.x * std::cos(turn) - d.y * std::sin(turn), d.x * std::sin(turn) + d.y * std::cos(turn));
        const float speed = 20.0f * context.random.RandomFloat(0.5f, 1.25f);
        const float oy = context.random.RandomFloat(-1.5f, 1.5f);
        const float ox = context.random.RandomFloat(-1.5f, 1.5f);
        world->GetGridParticles()->CreateParticle(hit.blood_material, damage.position.x + ox,
                                                  damage.position.y + oy, d.x * speed, d.y * speed, true, 0,
                                                  false);
    }
}
