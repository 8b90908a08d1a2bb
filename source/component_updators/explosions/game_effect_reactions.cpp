// How game effects answer the messages sent to their owner and its children: attacks made stronger,
// hits blocked, halved or struck back, and projectiles changed as they leave.

#include "component_framework/entity_manager.h"
#include "component_framework/entity_manager_templates.h"
#include "component_framework/entityserializer/entity_loading.h"
#include "component_framework/entityserializer/entity_template.h"
#include "component_updators/explosions/game_effect_system.h"
#include "components/creatures/genome_data_component.h"
#include "components/damage/damage.h"
#include "components/projectiles/projectile_component.h"
#include "components/status/status_effect_data_component.h"
#include "gameplay_utils/contexts/damage_context.h"
#include "gameplay_utils/contexts/explosion_context.h"
#include "gameplay_utils/contexts/physics_context.h"
#include "gameplay_utils/entries/damage_entries.h"
#include "gameplay_utils/queries/game_effect_queries.h"

#include <cmath>

namespace {

// The berserk factor of the first and of the second handling of one attack.
constexpr float kBerserkFactors[] = {2.0f, 1.5f};
// A stain counts as active from this amount.
constexpr float kActiveStainAmount = 0.15f;
constexpr float kCounterKnockback = 100.0f;
constexpr const char* kStrongerShotSparks = "data/entities/particles/tinyspark_red.xml";
constexpr const char* kWeakHoming = "data/entities/misc/homing_weak.xml";
// The trailing comma belongs to the value: the text is appended to a projectile's list of entity
// files, so a second append starts a new entry instead of running into this one.
constexpr const char* kExplodingCorpse = "data/entities/misc/effect_exploding_corpse.xml,";

// The block: the hit is gone, and the rising text says so unless the effect keeps quiet.
void BlockDamage(const GameEffectComponent& c, ZEF::Entity* entity, Message_DamageAboutToBeReceived& message)
{
    // The damage is zeroed before the early return, so an effect that reports nothing still
    // blocks. Handlers that get the same message later see no damage and return at once.
    message.damage = 0.0f;
    const DamageContext& damage = GetDamageContext();
    if (!c.report_block_msg || !damage.show_damage_number) {
        return;
    }
    const GameEffectTunables& t = GetExplosionContext().game_effects;
    grid::GridRandomUtility& random = GetExplosionContext().random;
    DamageNumber text;
    // Without a translate hook the raw key is shown, so the block is still reported.
    text.text = damage.translate ? damage.translate("$log_block_attack") : "$log_block_attack";
    text.r = 1.0f;
    text.g = 1.0f;
    text.b = 0.0f;
    const float r = t.damage_indicator_random_offset;
    text.position = entity->GetPosition() +
                    kuvo::math::CVector2<float>(random.RandomFloat(-r, r), random.RandomFloat(-r, r));
    damage.show_damage_number(text);
}

// An owner without a status component counts as unstained. The limit is inclusive: an amount of
// 0.15 is active, 0.14 is not, and one active stain is enough.
bool HasActiveStain(ZEF::EntityManager& manager, ZEF::Entity* owner)
{
    auto* status = manager.GetFirstComponent<StatusEffectDataComponent>(owner);
    if (!status) {
        return false;
    }
    for (float amount : status->stain_effects) {
        if (amount >= kActiveStainAmount) {
            return true;
        }
    }
    return false;
}

// The melee counter strikes the attacker back, unless the attacker counters too.
void StrikeBack(ZEF::EntityManager& manager, ZEF::Entity* owner,
                const Message_DamageAboutToBeReceived& message)
{
    ZEF::Entity* attacker = EntityRegistry::GetEntity(message.entity_thats_responsible);
    // An attacker that counters too is left alone, since two counters could otherwise keep passing
    // the same hit back and forth. Returning here spares the attacker only; the caller blocks the
    // hit either way.
    if (!owner || !attacker || GetGameEffectComponent(&manager, attacker, GAME_EFFECT::MELEE_COUNTER)) {
        return;
    }
    auto* genome = manager.GetFirstComponent<GenomeDataComponent>(owner);
    const int32_t herd = genome ? genome->herd_id.Get(GetPhysicsContext().GetGameFrame()) : -1;
    kuvo::math::CVector2<float> d = attacker->GetPosition() - owner->GetPosition();
    // Attacker and owner may stand on the same point. The direction then stays zero instead of
    // dividing by zero, and the impulse comes from the facing alone.
    const float length = std::sqrt(d.x * d.x + d.y * d.y);
    d = length > 0.0f ? kuvo::math::CVector2<float>(d.x / length, d.y / length)
                      : kuvo::math::CVector2<float>();
    const float facing = owner->GetTransform().scale.x < 0.0f ? -1.0f : 1.0f;
    grid::GridRandomUtility& random = GetExplosionContext().random;
    Damage hit;
    hit.target = attacker;
    hit.damage_by_type.melee = message.damage;
    // The facing sets the horizontal sign, because the unit vector d shifts each part by at most
    // 1. Facing right with the attacker straight to the right gives (51, 12.5), which the two
    // separate draws scale to 35.7 to 66.3 across and 8.75 to 16.25 along y.
    hit.ragdoll_impulse = {(50.0f * facing + d.x) * random.RandomFloat(0.7f, 1.3f),
                           (12.5f + d.y) * random.RandomFloat(0.7f, 1.3f)};
    hit.position = attacker->GetPosition();
    hit.knockback_force = kCounterKnockback;
    hit.entity_thats_responsible = EntityRegistry::AddEntity(owner);
    hit.entity_type_id = owner->mEntityTypeId;
    hit.responsible_herd_id = herd;
    hit.blood_velocity_multiplier = 0.1f;
    hit.random_factor = random.RandomFloat(0.7f, 1.3f);
    DamageEntries().TakeDamage(hit);
}

void AddComponentsOf(ZEF::EntityManager& manager, ZEF::Entity* entity, const std::string& file)
{
    // A template that cannot be loaded adds nothing, and the projectile flies on without the extra
    // components.
    if (EntityTemplate* components = LoadEntityTemplate(file)) {
        InstantiateTemplateComponents(*components, entity, &manager, true);
    }
}

// Berserk and the damage multiplier make a projectile stronger, at most twice and once respectively.
void StrengthenShot(ZEF::EntityManager& manager, const GameEffectComponent& c, Message_Shot& message,
                    ProjectileComponent& p)
{
    const bool berserk = c.effect == GAME_EFFECT::BERSERK;
    // times_handled travels with the message and is shared by the owner's effects. Two berserk
    // effects give 2.0 * 1.5 = 3 times the damage. A damage multiplier acts only when it comes
    // first, and a berserk after it takes the 1.5. The limit of 2 also keeps the index into
    // kBerserkFactors in range.
    if (message.times_handled >= (berserk ? 2 : 1)) {
        return;
    }
    float m = GetExplosionContext().game_effects.damage_multiplier_coeff;
    if (berserk) {
        // The shot gets the same herd, -1, that SetOwnerHerd gives a berserk owner.
        p.mShooterHerdId = -1;
        m = kBerserkFactors[message.times_handled];
    }
    p.damage *= m;
    // The amounts by type are scaled along with the plain damage, so their proportions to each
    // other stay the same.
    p.damage_by_type.VisitMembers([m](const char*, float& amount, auto) { amount *= m; });
    p.config_explosion.explosion_radius *= m;
    // The rays take the factor's whole part only: a factor of 1.5 leaves them as they were.
    p.config_explosion.ray_energy *= static_cast<int>(m);
    p.config_explosion.damage *= m;
    AddComponentsOf(manager, message.projectile_entity, kStrongerShotSparks);
    ++message.times_handled;
}

} // namespace

void GameEffectSystem::OnMessage(ZEF::Entity* /*entity*/, GameEffectComponent* component,
                                 Message_DamageAboutToBeApplied* message)
{
    // The limit matches the two entries of kBerserkFactors and must change with them. Only the
    // melee part grows: 10 melee becomes 20 with one berserk effect and 30 with two.
    if (component->effect != GAME_EFFECT::BERSERK || !message->damage || message->times_handled >= 2) {
        return;
    }
    message->damage->damage_by_type.melee *= kBerserkFactors[message->times_handled];
    ++message->times_handled;
}

void GameEffectSystem::OnMessage(ZEF::Entity* entity, GameEffectComponent* component,
                                 Message_DamageAboutToBeReceived* message)
{
    // Hits already blocked by another effect stop here, so they neither trigger a teleport nor
    // restart the invisibility cooldown.
    if (message->damage <= 0.0f) {
        return;
    }
    const GameEffectComponent& c = *component;
    const uint32_t bits = static_cast<uint32_t>(message->damage_type_bit_field);
    switch (c.effect) {
    case GAME_EFFECT::MELEE_COUNTER:
        if (bits & damage_bits::kMelee) {
            // The counter has to come before the block: StrikeBack returns message.damage to the
            // attacker, and BlockDamage sets it to zero.
            StrikeBack(*mEntityManager, entity->mParent, *message);
            BlockDamage(c, entity, *message);
        }
        break;
    case GAME_EFFECT::PROTECTION_EXPLOSION:
    case GAME_EFFECT::PROTECTION_MELEE:
    case GAME_EFFECT::PROTECTION_ELECTRICITY: {
        const uint32_t blocked = c.effect == GAME_EFFECT::PROTECTION_EXPLOSION ? damage_bits::kExplosion
                                 : c.effect == GAME_EFFECT::PROTECTION_MELEE   ? damage_bits::kMelee
                                                                               : damage_bits::kElectricity;
        // One shared bit is enough, and the whole hit goes. A hit flagged both melee and explosion
        // is dropped entirely by either protection.
        if (bits & blocked) {
            BlockDamage(c, entity, *message);
        }
        break;
    }
    case GAME_EFFECT::PROTECTION_ALL:
        BlockDamage(c, entity, *message);
        break;
    case GAME_EFFECT::TELEPORTITIS:
        // The multiplier applies to every hit, also during the cooldown; only the jump waits for
        // mCooldown to run out.
        message->damage *= GetExplosionContext().game_effects.teleportitis_damage_multiplier;
        if (component->mCooldown <= 0 && entity->mParent) {
            Teleport(entity->mParent, *component);
            // The cooldown starts after the attempt, whether or not a free spot was found.
            component->mCooldown = GetExplosionContext().game_effects.teleportitis_cooldown_frames;
        }
        break;
    case GAME_EFFECT::STAINLESS_ARMOUR:
        if (entity->mParent) {
            // The armour works only while the owner has no active stain: a hit of 20 then becomes
            // 10, and a second such effect halves it again to 5.
            message->damage *= HasActiveStain(*mEntityManager, entity->mParent) ? 1.0f : 0.5f;
        }
        break;
    default:
        break;
    }
    if (c.effect == GAME_EFFECT::INVISIBILITY && message->damage > 0.0f) {
        component->mCooldown = InvisibilityCooldownFrames(entity);
    }
}

void GameEffectSystem::OnMessage(ZEF::Entity* entity, GameEffectComponent* component,
                                 Message_Kick* /*message*/)
{
    if (component->effect == GAME_EFFECT::INVISIBILITY) {
        component->mCooldown = InvisibilityCooldownFrames(entity);
    }
}

void GameEffectSystem::OnMessage(ZEF::Entity* entity, GameEffectComponent* component, Message_Shot* message)
{
    if (!message->projectile_entity) {
        return;
    }
    // This comes before the projectile component is looked up, so firing an entity without one
    // still counts as an attack and restarts the cooldown.
    if (component->effect == GAME_EFFECT::INVISIBILITY) {
        component->mCooldown = InvisibilityCooldownFrames(entity);
    }
    auto* p = mEntityManager->GetFirstComponent<ProjectileComponent>(message->projectile_entity);
    if (!p) {
        return;
    }
    switch (component->effect) {
    case GAME_EFFECT::BERSERK:
    case GAME_EFFECT::DAMAGE_MULTIPLIER:
        StrengthenShot(*mEntityManager, *component, *message, *p);
        return;
    case GAME_EFFECT::CHARM:
        // The shot joins the caster's herd just as the charmed owner does in SetOwnerHerd.
        p->mShooterHerdId = component->mCasterHerdId;
        return;
    case GAME_EFFECT::EXPLODING_CORPSE_SHOTS:
        // Appending keeps the entries the projectile already has; several effects of this kind add
        // one entry each.
        p->damage_game_effect_entities += kExplodingCorpse;
        return;
    case GAME_EFFECT::PROJECTILE_HOMING:
        AddComponentsOf(*mEntityManager, message->projectile_entity, kWeakHoming);
        return;
    default:
        return;
    }
}
