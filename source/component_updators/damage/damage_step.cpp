/*
 * Turns a damage record or a single typed amount into lost hit points, reactions and possibly
 * death. TakeDamage splits a record into its types and InflictDamage builds a record around one
 * amount; both end in TakeDamageStep, once per type. A HitState carries the amount, type bits and
 * decisions from stage to stage, so the stages depend on their order. Messages go out on the way:
 * some let receivers change the damage beforehand, the last reports the result before hit points
 * are changed.
 */
#include "component_updators/damage/damage_step.h"

#include "component_framework/entity.h"
#include "component_framework/entity_manager_templates.h"
#include "component_framework/entityserializer/entity_loading.h"
#include "component_framework/message_types_combat.h"
#include "component_updators/damage/damage_model_system.h"
#include "components/damage/damage_model_component.h"
#include "components/electricity/electricity_component.h"
#include "components/explosions/game_effect_component.h"
#include "gameplay_utils/contexts/damage_context.h"
#include "gameplay_utils/entries/explosion_entries.h"
#include "gameplay_utils/queries/entity_queries.h"
#include "gameplay_utils/queries/game_effect_queries.h"
#include "utils/logger/logger.h"
#include "utils/string/string_utils.h"

#include <algorithm>
#include <cmath>

namespace {

constexpr const char* kElectrifiedRagdollPart = "data/entities/props/physics_ragdoll_part_electrified.xml";
constexpr const char* kCrackFile = "data/entities/misc/crack.xml";
constexpr int32_t kShatterCracks = 5;
constexpr float kElectrocutionFramesPerDamage = 300.0f;
constexpr int32_t kElectrocutionFramesMax = 180;

// Ties a field of ConfigDamagesByType to its type bit and its description key. The same row reads
// the amount from a record and the multiplier from a model, as both use that struct.
struct TypedAmount
{
    float ConfigDamagesByType::*member;
    uint32_t bit;
    const char* key;
};

// The order in which a record's amounts are applied.
constexpr TypedAmount kApplyOrder[] = {
    {&ConfigDamagesByType::projectile, damage_bits::kProjectile, "$damage_projectile"},
    {&ConfigDamagesByType::electricity, damage_bits::kElectricity, "$damage_electricity"},
    {&ConfigDamagesByType::explosion, damage_bits::kExplosion, "$damage_explosion"},
    {&ConfigDamagesByType::fire, damage_bits::kFire, "$damage_fire"},
    {&ConfigDamagesByType::melee, damage_bits::kMelee, "$damage_melee"},
    {&ConfigDamagesByType::drill, damage_bits::kDrill, "$damage_drill"},
    {&ConfigDamagesByType::slice, damage_bits::kSlice, "$damage_slice"},
    {&ConfigDamagesByType::ice, damage_bits::kIce, "$damage_ice"},
    {&ConfigDamagesByType::healing, damage_bits::kHealing, "$damage_healing"},
    {&ConfigDamagesByType::physics_hit, damage_bits::kPhysicsHit, "$damage_physicshit"},
    {&ConfigDamagesByType::radioactive, damage_bits::kRadioactive, "$damage_radioactive"},
    {&ConfigDamagesByType::poison, damage_bits::kPoison, "$damage_poison"},
};

// A melee hit on a frozen body shatters it: all its hit points, cracks through it, the ice bit.
void ShatterFrozen(const DamageModelComponent& model, const Damage& damage, HitState& hit)
{
    // Taking exactly the remaining hit points makes the later fatal test, amount >= hp, come out
    // true, unless invincibility sets the amount to 0 afterwards.
    hit.amount = model.hp;
    DamageContext& context = GetDamageContext();
    const float length = std::sqrt(damage.ragdoll_impulse.x * damage.ragdoll_impulse.x +
                                   damage.ragdoll_impulse.y * damage.ragdoll_impulse.y);
    // The cracks' average direction follows the impulse at a fixed length of 5: impulse (3, 4)
    // gives (3, 4) and (6, 8) gives the same. No impulse gives a zero direction.
    const kuvo::math::CVector2<float> towards =
        length > 0.0f ? kuvo::math::CVector2<float>(damage.ragdoll_impulse.x / length * 5.0f,
                                                    damage.ragdoll_impulse.y / length * 5.0f)
                      : kuvo::math::CVector2<float>(0.0f, 0.0f);
    for (int32_t i = 0; i < kShatterCracks; ++i) {
        const float dy = context.random.RandomFloat(-3.0f, 3.0f);
        const float dx = context.random.RandomFloat(-3.0f, 3.0f);
        ZEF::Entity* crack =
            LoadEntity(kCrackFile, DamageEntities(),
                       kuvo::math::CVector2<float>(damage.position.x + dx, damage.position.y + dy));
        // A crack that fails to load or has no ElectricityComponent is passed over; the shattering
        // goes on without it.
        auto* arc = crack ? DamageEntities()->GetFirstComponent<ElectricityComponent>(crack) : nullptr;
        if (arc) {
            arc->mAvgDir = towards;
        }
    }
    if (context.play_event_at) {
        context.play_event_at("game_effect/frozen/damage", damage.position.x, damage.position.y);
    }
    // Only the hit's bits change, not the caller's type_bits, so TakeDamageStep still sees melee
    // when it decides on the push, while feedback, messages and the death see melee and ice.
    hit.type_bits |= damage_bits::kIce;
}

// Current that hurts holds the entity in an electrocution of 300 frames per unit of damage, at most 180;
// an effect already running longer keeps its frames. The effect may decline to load (by the entity's
// electricity multiplier); the hit never pushes either way.
void Electrocute(ZEF::Entity* entity, HitState& hit)
{
    // 0.25 damage gives 75 frames; 1.0 would give 300 and is held to 180.
    const int32_t frames =
        std::min(static_cast<int32_t>(hit.amount * kElectrocutionFramesPerDamage), kElectrocutionFramesMax);
    if (GameEffectComponent* effect = GetOrLoadGameEffect(entity, GAME_EFFECT::ELECTROCUTION)) {
        effect->frames = std::max(effect->frames, frames);
    }
    // Has to come after TakeDamageStep sets hit.push, or a hit combining electricity with, say, a
    // projectile would push after all.
    hit.push = false;
}

// Receivers get a pointer to the caller's own record, so what they change in it applies to the
// hit. The pointer is good only during the send, since the record is a local variable of the
// caller.
void WarnResponsible(ZEF::EntityManager* manager, ZEF::Entity* responsible, Damage& damage)
{
    if (!responsible) {
        return;
    }
    Message_DamageAboutToBeApplied message;
    message.damage = &damage;
    message.times_handled = 0;
    manager->SendMessageToEntityAndChildren(responsible, &message);
}

// Hit points with the two life-saving effects; then the death when they reach 0.
void ApplyHitPoints(ZEF::Entity* entity, DamageModelComponent& model, const std::string& description,
                    const Damage& damage, const HitState& hit)
{
    ZEF::EntityManager* manager = DamageEntities();
    const float one_shown = 1.0f / GUI_HP_MULTIPLIER;
    const float hp_after = model.hp - hit.amount;
    GameEffectComponent* grace = GetGameEffectComponent(manager, entity, GAME_EFFECT::SAVING_GRACE);
    // Respawn is looked up only when there is no saving grace, so the two cannot both act on one
    // hit.
    GameEffectComponent* respawn =
        grace ? nullptr : GetGameEffectComponent(manager, entity, GAME_EFFECT::RESPAWN);
    // Grace needs more than one shown hit point beforehand. It leaves the entity at exactly one,
    // so the next deadly hit kills unless there was healing in between.
    if (grace && hp_after <= 0.0f && model.hp > one_shown) {
        if (GetDamageContext().game_log) {
            GetDamageContext().game_log("$log_gamefx_savinggrace");
        }
        // Respawn restores 100 shown hit points, and its counter lets each effect do so once.
        model.hp = one_shown;
    } else if (respawn && hp_after <= 0.0f && respawn->mCounter == 0) {
        if (GetDamageContext().game_log_important) {
            GetDamageContext().game_log_important("$log_gamefx_respawn", "$logdesc_gamefx_respawn");
        }
        model.hp = 100.0f / GUI_HP_MULTIPLIER;
        respawn->mCounter += 1;
    } else {
        model.hp = hp_after;
    }
    // Caps both healing and the respawn value: with hp 3, max_hp 4 and an amount of -2, hp would
    // be 5 and becomes 4.
    model.hp = std::min(model.hp, model.max_hp);
    if (model.hp > 0.0f) {
        return;
    }
    // The ragdoll changes go into a copy, as they concern only the death and the caller's record
    // is const.
    Damage last = damage;
    if (hit.type_bits & damage_bits::kElectricity) {
        last.ragdoll_fx = RAGDOLL_FX::CUSTOM_RAGDOLL_ENTITY;
        last.ragdoll_custom_entity_file = kElectrifiedRagdollPart;
    }
    if (last.damage_critical.mSucceeded) {
        last.ragdoll_impulse.x *= GetDamageContext().tunables.ragdoll_critical_hit_force_multiplier;
    }
    DamageModelSystem::KillMe(entity, &model, description, hit.type_bits, last);
}

} // namespace

// Finds the multiplier whose bit equals type_bits exactly. Combined bits, or a type absent from
// the table such as drowning, return null, and the caller then leaves the amount unscaled. The
// pointer leads into the passed struct and must not outlive it.
const float* DamageMultiplierFor(const ConfigDamagesByType& multipliers, uint32_t type_bits)
{
    for (const TypedAmount& typed : kApplyOrder) {
        if (typed.bit == type_bits) {
            return &(multipliers.*typed.member);
        }
    }
    return nullptr;
}

namespace {

// The hit's game-effect files go onto the entity once per hit, at the first amount that gets through: a
// hit of two types would otherwise carry each effect twice. An effect the entity has already is taken
// again rather than doubled: a shot has attached its own effects before its damage arrives here, and
// rapid fire of a burning touch would otherwise pile up an effect entity a hit.
void AttachHitGameEffects(ZEF::EntityManager& manager, ZEF::Entity* entity, const Damage& damage,
                          bool& attached)
{
    if (attached || damage.damage_game_effect_entities.empty()) {
        return;
    }
    // Set before the loading, so a file that fails is not tried again for the hit's next type.
    attached = true;
    for (const std::string& file : kuvo::Split(",", damage.damage_game_effect_entities)) {
        // Skips empty pieces, such as the one between two neighbouring commas.
        if (!file.empty()) {
            ExplosionEntries().AttachGameEffectEntity(manager, entity, file, damage.entity_thats_responsible,
                                                      damage.responsible_herd_id, nullptr, true);
        }
    }
}

// Declared early because TakeDamage and TakeDamage_Impl call it before its definition. The caller
// owns effects_attached and shares it between all steps of one hit.
void TakeDamageStep(ZEF::Entity* entity, DamageModelComponent* model, float amount,
                    const std::string& description, uint32_t type_bits, const Damage& damage,
                    bool& effects_attached);

} // namespace

void TakeDamage(const Damage& source)
{
    // A working copy, because the warning below lets the responsible entity's receivers alter the
    // record while the source is const.
    Damage damage = source;
    ZEF::EntityManager* manager = DamageEntities();
    if (!damage.target || !manager) {
        return;
    }
    auto* model = manager->GetFirstComponent<DamageModelComponent>(damage.target);
    if (!model) {
        return;
    }
    // Sent once per record and before any amount is read, so changes made by receivers count for
    // every type.
    WarnResponsible(manager, EntityRegistry::GetEntity(damage.entity_thats_responsible), damage);
    bool effects_attached = false;
    for (const TypedAmount& typed : kApplyOrder) {
        const float amount = damage.damage_by_type.*typed.member;
        // Healing takes part only when negative, the other types only when positive. Hit points
        // are reduced by the amount, so healing of -0.4 raises them by 0.4 before multipliers.
        const bool takes_part = typed.bit == damage_bits::kHealing ? amount < 0.0f : amount > 0.0f;
        if (takes_part) {
            TakeDamageStep(damage.target, model, amount, typed.key, typed.bit, damage, effects_attached);
        }
    }
}

// Wraps a single amount in a record for callers that have none. The amount is passed beside the
// record and not in damage_by_type, so receivers warned here can change the impulse or the
// knockback but not the amount.
void InflictDamage(ZEF::Entity* target, DamageModelComponent* model, float amount, uint32_t type_bits,
                   const std::string& description, RAGDOLL_FX::Enum ragdoll_fx,
                   const kuvo::math::CVector2<float>& impulse, ZEF::Entity* responsible,
                   const kuvo::math::CVector2<float>& position, float knockback_force)
{
    Damage damage;
    damage.target = target;
    damage.ragdoll_impulse = impulse;
    damage.ragdoll_fx = ragdoll_fx;
    damage.position = position;
    damage.knockback_force = knockback_force;
    damage.entity_thats_responsible = responsible ? EntityRegistry::AddEntity(responsible) : 0u;
    WarnResponsible(DamageEntities(), responsible, damage);
    TakeDamage_Impl(target, model, amount, description, type_bits, damage);
}

// Runs one step with its own effects flag. It does not warn the responsible entity; InflictDamage
// does that before calling.
void TakeDamage_Impl(ZEF::Entity* entity, DamageModelComponent* model, float amount,
                     const std::string& description, uint32_t type_bits, const Damage& damage)
{
    bool effects_attached = false;
    TakeDamageStep(entity, model, amount, description, type_bits, damage, effects_attached);
}

namespace {

// Carries one amount through the whole sequence: warning, multiplier, exemptions, critical hit,
// freezing, invincibility, feedback, blood, report, reaction and hit points. Moving a stage
// changes what later ones read from hit.
void TakeDamageStep(ZEF::Entity* entity, DamageModelComponent* model, float amount,
                    const std::string& description, uint32_t type_bits, const Damage& damage,
                    bool& effects_attached)
{
    if (!model) {
        logger_error << "TakeDamage_Impl() - DamageModelComponent couldn't be found\n";
        return;
    }
    ZEF::EntityManager* manager = DamageEntities();
    Message_DamageAboutToBeReceived warning;
    warning.damage = amount;
    warning.damage_type_bit_field = static_cast<int>(type_bits);
    warning.position = damage.position;
    warning.entity_thats_responsible = damage.entity_thats_responsible;
    warning.entity_type_id = damage.entity_type_id;
    manager->SendMessageToEntityAndChildren(entity, &warning);
    HitState hit;
    // Read back from the message, so receivers on the entity or its children may raise, lower or
    // cancel the damage. The model's multiplier applies to what they leave.
    hit.amount = warning.damage;
    hit.type_bits = type_bits;
    if (const float* multiplier = DamageMultiplierFor(model->damage_multipliers, type_bits)) {
        hit.amount *= *multiplier;
    }
    const int32_t frame = DamageGameFrame();
    // The resistance includes its last frame and covers players only.
    if ((type_bits & damage_bits::kElectricity) && frame <= model->mLastElectricityResistanceFrame &&
        IsPlayerEntity(entity)) {
        return;
    }
    // An amount of 0 at this point, for example from a multiplier of 0, ends the step without
    // sound, message or mLastDamageFrame.
    if (hit.amount == 0.0f || entity->mKillState > 0) {
        return;
    }
    ApplyCriticalHit(entity, *model, damage, hit);
    AttachHitGameEffects(*manager, entity, damage, effects_attached);
    hit.frozen = GetGameEffectComponent(manager, entity, GAME_EFFECT::FROZEN) != nullptr;
    if (hit.frozen && (type_bits & damage_bits::kMelee)) {
        ShatterFrozen(*model, damage, hit);
    }
    hit.push = (type_bits & (damage_bits::kMelee | damage_bits::kProjectile | damage_bits::kExplosion)) != 0;
    // Comes after the critical hit and the shattering so that it overrides both. Unlike the zero
    // test above it does not end the step: feedback, the report and a push still follow. Any
    // nonzero count blocks, and healing is blocked too.
    if (model->invincibility_frames != 0) {
        hit.amount = 0.0f;
    }
    PlayDamageFeedback(entity, description, damage, hit);
    if ((hit.type_bits & damage_bits::kElectricity) && hit.amount > 0.0f) {
        Electrocute(entity, hit);
    }
    DecideBlood(*model, damage, hit);
    // Judged before the life-saving effects, so is_fatal can be true for a hit that saving grace
    // or respawn lets the entity survive.
    const bool fatal = hit.amount >= model->hp;
    Message_DamageReceived received;
    received.damage = hit.amount;
    received.damage_type_bit_field = static_cast<int>(hit.type_bits);
    received.damage_message = description;
    received.is_fatal = fatal;
    received.position = damage.position;
    received.entity_thats_responsible = damage.entity_thats_responsible;
    received.entity_type_id = damage.entity_type_id;
    received.damage_causes_gore_fx = hit.blood;
    received.gore_material_type = hit.blood_material;
    // Sent before ApplyHitPoints, so receivers still find the hit points from before the hit.
    manager->SendMessage(entity, &received);
    PushOrFlinch(entity, *model, damage, hit, fatal);
    if (hit.blood) {
        SprayBlood(entity, *model, damage, hit);
    }
    model->mLastDamageFrame = frame;
    // A model already below 0 is left alone and does not die a second time through here.
    if (model->hp >= 0.0f) {
        ApplyHitPoints(entity, *model, description, damage, hit);
    }
}

} // namespace
