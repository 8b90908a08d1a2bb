// The per-kind work of a game effect on its owner in one frame. Changes go through the owner's lens
// values, so they last while the effect renews them and lapse by themselves once it is gone.

#include "component_framework/entity_manager.h"
#include "component_framework/entity_manager_templates.h"
#include "component_updators/explosions/game_effect_system.h"
#include "components/damage/damage_model_component.h"
#include "components/path_finding/path_finding_component.h"
#include "components/player/character_data_component.h"
#include "components/player/character_platforming_component.h"
#include "components/sprites/particle_emitter_component.h"
#include "components/sprites/sprite_stains_component.h"
#include "components/status/status_effect_data_component.h"
#include "components/world_props/world_state_component.h"
#include "gameplay_utils/contexts/damage_context.h"
#include "gameplay_utils/contexts/explosion_context.h"
#include "gameplay_utils/entries/damage_entries.h"
#include "gameplay_utils/queries/entity_queries.h"
#include "gameplay_utils/queries/game_effect_queries.h"
#include "gameplay_utils/tables/status_effect_table.h"
#include "grid/generation/simplex_noise.h"

#include <algorithm>
#include <cmath>

namespace {

// At the 1/60 second frame this file reckons with, a poison tick comes every one and a half
// seconds.
constexpr int32_t kPoisonPeriod = 90;            // frames
constexpr int32_t kRegenerationSoundPeriod = 15; // frames
constexpr int32_t kSmokeTogglePeriod = 10;       // frames
constexpr int32_t kSmokeSteadyFrames = 80;       // the smoke shows steadily over the last frames
constexpr float kPoisonFloor = 0.05f;            // of max_hp: poison never takes the owner below it
constexpr float kPoisonShare = 0.02f;            // of max_hp per tick
constexpr float kEffectFrameTime = 1.0f / 60.0f; // seconds
constexpr double kFartNoiseThreshold = 0.73;     // below it the emitter keeps its state

// True once per period for each owner. The id shifts the phase, so owners don't all tick in the
// same frame: with a period of 90, id 5 is due at frames 85 and 175, id 6 at 84 and 174. Two
// effects on one owner that share a period are due together.
bool EveryFrames(const ZEF::Entity* owner, int32_t platform_frame, int32_t period)
{
    return (owner->mId + platform_frame) % period == 0;
}

// Scales the walking, flying and running speeds by the same factor for this frame. The components
// are optional: an owner without one simply skips that part. path_jump extends the change to the
// jumps planned by path finding, which burning leaves alone.
void MultiplySpeeds(ZEF::EntityManager& manager, ZEF::Entity* owner, float m, int32_t now, bool path_jump)
{
    if (auto* p = manager.GetFirstComponent<CharacterPlatformingComponent>(owner)) {
        p->velocity_min_x.Multiply(m, now);
        p->velocity_max_x.Multiply(m, now);
        p->fly_velocity_x.Multiply(m, now);
        p->run_velocity.Multiply(m, now);
    }
    if (!path_jump) {
        return;
    }
    if (auto* path = manager.GetFirstComponent<PathFindingComponent>(owner)) {
        path->jump_velocity_multiplier.Multiply(m, now);
    }
}

// Works on two entities: the smoke emitter hangs on the effect entity, while the change of speed
// goes to the owner.
void TickOnFire(ZEF::EntityManager& manager, ZEF::Entity* entity, const GameEffectComponent& c,
                ZEF::Entity* owner, int32_t now, int32_t platform_frame)
{
    auto* smoke = manager.GetFirstComponentWithTag<ParticleEmitterComponent>(entity, "smoke");
    // Without a countdown there is nothing to draw from: the smoke keeps its state.
    if (smoke && platform_frame % kSmokeTogglePeriod == 0 && c.frames >= 0) {
        // Draws the smoke's state afresh every 10 frames, with the chance rising as the countdown
        // runs out. With 400 frames left about one draw in five falls below 80; once fewer than 80
        // are left every draw does, so the smoke stays on.
        smoke->is_emitting = GetExplosionContext().random.RandomRange(0, c.frames) < kSmokeSteadyFrames;
    }
    // Fire changes only the speed of players; other burning owners keep theirs.
    if (IsPlayerEntity(owner)) {
        MultiplySpeeds(manager, owner, GetExplosionContext().game_effects.fire_movement_multiplier, now,
                       false);
    }
}

// Poison and radiation take a share of the maximum every 90 frames, never below 5 % of it.
void TickPoison(ZEF::EntityManager& manager, const GameEffectComponent& c, ZEF::Entity* owner,
                int32_t platform_frame)
{
    auto* model = manager.GetFirstComponent<DamageModelComponent>(owner);
    // The health test is written as a negated "greater than", so that a health value that is not a
    // number also ends here. An owner exactly at the floor takes nothing more.
    if (!model || !(model->hp > kPoisonFloor * model->max_hp) ||
        !EveryFrames(owner, platform_frame, kPoisonPeriod)) {
        return;
    }
    Damage damage;
    damage.target = owner;
    damage.position = owner->GetPosition();
    // These hits come every tick and draw no blood.
    damage.blood_count_multiplier = 0.0f;
    // The hit is cut to the room left above the floor. With max_hp 4 the share is 0.08 and the
    // floor 0.2: at hp 1 the full 0.08 is asked for, at hp 0.25 only 0.05.
    const float amount =
        std::min(std::max(model->hp - kPoisonFloor * model->max_hp, 0.0f), kPoisonShare * model->max_hp);
    if (c.effect == GAME_EFFECT::POISON) {
        // Both kinds use the same amount and differ only in the damage type. The else branch
        // counts on TickGameEffect sending nothing here but POISON and RADIOACTIVE.
        damage.damage_by_type.poison = amount;
    } else {
        damage.damage_by_type.radioactive = amount;
    }
    DamageEntries().TakeDamage(damage);
}

void TickRegeneration(ZEF::EntityManager& manager, ZEF::Entity* owner, int32_t platform_frame)
{
    if (auto* model = manager.GetFirstComponent<DamageModelComponent>(owner)) {
        // A tenth of the maximum per second, spread over the frames: max_hp 4 gains 0.4 a second,
        // so an empty bar would fill in ten seconds. This writes the health itself and no lens
        // value, so what was healed stays when the effect ends.
        model->hp = std::min(model->hp + model->max_hp / 10.0f * kEffectFrameTime, model->max_hp);
    }
    const DamageContext& sounds = GetDamageContext();
    // The sound hook may be unset. The tick sounds even for an owner without a damage model, as it
    // doesn't depend on the healing above.
    if (EveryFrames(owner, platform_frame, kRegenerationSoundPeriod) && sounds.play_event_at) {
        sounds.play_event_at("game_effect/regeneration/tick", owner->GetPosition().x, owner->GetPosition().y);
    }
}

// A slower owner is slowed by its slime stain, the more the stronger it is; an owner without stain
// records keeps its speed. Below the stain's threshold the strength is negative, which slows a little less.
float MovementMultiplier(ZEF::EntityManager& manager, const GameEffectComponent& c, ZEF::Entity* owner)
{
    const GameEffectTunables& t = GetExplosionContext().game_effects;
    if (c.effect == GAME_EFFECT::MOVEMENT_FASTER) {
        return t.movement_faster_multiplier;
    }
    const auto* status = manager.GetFirstComponent<StatusEffectDataComponent>(owner);
    if (!status) {
        return 1.0f;
    }
    const float s = GetStainEffectStrength(*status, STATUSEFFECT_TYPE::SLIMY);
    // Linear blend: strength 0 gives the max multiplier, strength 1 the min. With tunables of 0.9
    // and 0.5, for example, strength 0.5 gives 0.7 and strength -0.1 gives 0.94. The result isn't
    // clamped.
    return t.movement_slower_multiplier_max +
           (t.movement_slower_multiplier_min - t.movement_slower_multiplier_max) * s;
}

// Null when there is no world state entity or it lacks the component; callers must check and then
// leave out their change.
WorldStateComponent* WorldStateOf(ZEF::EntityManager& manager)
{
    ZEF::Entity* state = GetWorldStateEntity(&manager);
    return state ? manager.GetFirstComponent<WorldStateComponent>(state) : nullptr;
}

// The first GLOBAL_GORE effect of an owner multiplies by the tunable, every further one by 2.
void TickGlobalGore(ZEF::EntityManager& manager, const GameEffectComponent& c, ZEF::Entity* owner,
                    int32_t now)
{
    WorldStateComponent* world = WorldStateOf(manager);
    if (!world) {
        return;
    }
    // The first effect is told by its address, so c has to be the component stored on the effect
    // entity and not a copy. Three such effects bring the tunable once and the factor 2 twice.
    const bool first = GetGameEffectComponent(&manager, owner, GAME_EFFECT::GLOBAL_GORE) == &c;
    world->gore_multiplier.Multiply(first ? GetExplosionContext().game_effects.global_gore_multiplier : 2,
                                    now);
}

void TickWorldMultipliers(ZEF::EntityManager& manager, const GameEffectComponent& c, int32_t now)
{
    WorldStateComponent* world = WorldStateOf(manager);
    if (!world) {
        return;
    }
    if (c.effect == GAME_EFFECT::EXTRA_MONEY_TRICK_KILL) {
        world->trick_kill_gold_multiplier.Multiply(
            GetExplosionContext().game_effects.extra_money_trick_kill_multiplier, now);
    } else {
        // Reached for NO_DAMAGE_FLASH: the multiplier is set to zero outright instead of being
        // scaled.
        world->damage_flash_multiplier.Set(0.0f, now);
    }
}

void TickCharacterData(ZEF::EntityManager& manager, const GameEffectComponent& c, ZEF::Entity* owner,
                       int32_t now)
{
    auto* data = manager.GetFirstComponent<CharacterDataComponent>(owner);
    if (!data) {
        return;
    }
    if (c.effect == GAME_EFFECT::HOVER_BOOST) {
        // Doubles the longest flight; the return keeps HOVER_BOOST away from the collision box
        // changes below, which are for OILED.
        data->fly_time_max.Multiply(2.0f, now);
        return;
    }
    // Moves both sides half a unit inwards and the top edge one unit up, y growing downwards. A
    // box from -2 to 2 with its top at -4 becomes -1.5 to 1.5 with its top at -5: one unit
    // narrower and one taller, with the bottom edge unchanged.
    data->collision_aabb_min_x.Add(0.5f, now);
    data->collision_aabb_max_x.Add(-0.5f, now);
    data->collision_aabb_min_y.Add(-1.0f, now);
}

} // namespace

void TickFarts(ZEF::EntityManager& manager, ZEF::Entity* effect_entity, GameEffectComponent& c, int32_t now)
{
    // The counter advances before the emitter is looked up, so the rhythm runs on while there is
    // no tagged emitter.
    ++c.mCounter;
    auto* emitter = manager.GetFirstComponentWithTag<ParticleEmitterComponent>(effect_entity, "fart");
    if (!emitter) {
        return;
    }
    // The counter moves quickly through the noise and the frame number slowly, so that the pattern
    // changes over time and bursts don't come at a fixed interval.
    const double n = grid::SimplexNoise2D(c.mCounter * 0.05, now * 0.000423 + 1.0);
    if (n >= kFartNoiseThreshold) {
        // During a burst the sine switches the emitter on and off. One full swing takes 2 pi /
        // 0.25, about 25 counts, so it is on for some 12 or 13 frames and off for as many.
        emitter->is_emitting = std::sin(static_cast<float>(c.mCounter) * 0.25f) >= 0.0f;
    }
}

// Sends the effect to the work of its kind. Most of it acts on the owner, but smoke and farts use
// emitters on the effect entity, which is why both are passed. Kinds not listed do nothing here.
void TickGameEffect(ZEF::EntityManager& manager, ZEF::Entity* effect_entity, GameEffectComponent& c,
                    ZEF::Entity* owner, int32_t now, int32_t platform_frame)
{
    switch (c.effect) {
    case GAME_EFFECT::ON_FIRE:
        TickOnFire(manager, effect_entity, c, owner, now, platform_frame);
        return;
    case GAME_EFFECT::POISON:
    case GAME_EFFECT::RADIOACTIVE:
        TickPoison(manager, c, owner, platform_frame);
        return;
    case GAME_EFFECT::REGENERATION:
        TickRegeneration(manager, owner, platform_frame);
        return;
    case GAME_EFFECT::MOVEMENT_SLOWER:
    case GAME_EFFECT::MOVEMENT_FASTER:
        MultiplySpeeds(manager, owner, MovementMultiplier(manager, c, owner), now, true);
        return;
    case GAME_EFFECT::OILED:
    case GAME_EFFECT::HOVER_BOOST:
        TickCharacterData(manager, c, owner, now);
        return;
    case GAME_EFFECT::STAINS_DROP_FASTER:
        if (auto* stains = manager.GetFirstComponent<SpriteStainsComponent>(owner)) {
            stains->stain_shaken_drop_chance_multiplier.Multiply(
                GetExplosionContext().game_effects.stains_drop_faster_multiplier, now);
        }
        return;
    case GAME_EFFECT::GLOBAL_GORE:
        TickGlobalGore(manager, c, owner, now);
        return;
    case GAME_EFFECT::EXTRA_MONEY_TRICK_KILL:
    case GAME_EFFECT::NO_DAMAGE_FLASH:
        TickWorldMultipliers(manager, c, now);
        return;
    case GAME_EFFECT::INVISIBILITY:
        TickInvisibility(manager, c, owner, now);
        return;
    case GAME_EFFECT::TELEPATHY:
        TickTelepathy(manager, owner);
        return;
    case GAME_EFFECT::FARTS:
        TickFarts(manager, effect_entity, c, now);
        return;
    default:
        return;
    }
}

// Players wait the full cooldown, everyone else a fifth of it, as does an effect entity without a
// parent. The division drops the remainder: 64 frames become 12, and anything below 5 becomes 0.
int32_t InvisibilityCooldownFrames(const ZEF::Entity* effect_entity)
{
    const int32_t frames = GetExplosionContext().game_effects.invisibility_shot_cooldown_frames;
    const ZEF::Entity* owner = effect_entity->mParent;
    return owner && IsPlayerEntity(owner) ? frames : frames / 5;
}
