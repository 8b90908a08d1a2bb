/*
 * Fills the shared ExplosionContext for a loaded world, then points the cell world's explosion
 * handler, the solid-cell collision listener and the projectile context at the explosion code. The
 * callbacks outlive the install call, so they capture nothing and reach the world and the audio
 * engine through file-level or global state when they run. Clearing takes the same hooks down
 * again, and detaches the listener before the effects object it points to is destroyed.
 */
#include "game/application/room_wiring/explosion_context_install.h"

#include "audio/audio_engine.h"
#include "component_framework/entity_manager.h"
#include "component_updators/explosions/explosion_factory.h"
#include "component_updators/explosions/impact_effects.h"
#include "component_updators/projectiles/projectile_context.h"
#include "game/application/world/game_world.h"
#include "gameplay_utils/contexts/explosion_context.h"
#include "grid/world/grid_world.h"
#include "persistence/magic_numbers.h"
#include "physics/contacts/solid_cell_collision_listener.h"
#include "zoru/iplatform.h"

#include <memory>

namespace {

// Borrowed, not owned. It is null outside the span between install and clear, which is why the
// screen shake callback tests it.
GameWorld* gExplosionWorld = nullptr;
// The collision listener holds a raw pointer to this object, so it has to live until
// SetEffects(nullptr) has been called.
std::unique_ptr<GameImpactEffects> gImpactEffects;

// Copies the globals by value, so a tunable changed later reaches the context only at the next
// install.
ExplosionTunables CurrentExplosionTunables()
{
    ExplosionTunables t;
    t.stain_percentage = EXPLOSION_FACTORY_STAIN_PERCENTAGE;
    t.randomize_large_rays = RANDOMIZE_LARGE_EXPLOSION_RAYS;
    t.falling_dirt_probability = EXPLOSION_FACTORY_FALLING_DIRT_FX_PROBABILITY;
    t.gore_probability = EXPLOSION_FACTORY_GORE_FX_PROBABLITY;
    t.gore_hole_probability = EXPLOSION_FACTORY_GORE_FX_HOLE_PROBABILITY;
    t.audio_no_sound_below_radius = AUDIO_EXPLOSION_NO_SOUND_BELOW_RADIUS;
    t.audio_small_sound_max_radius = AUDIO_EXPLOSION_SMALL_SOUND_MAX_RADIUS;
    t.radius_max = EXPLOSION_RADIUS_MAX;
    return t;
}

GameEffectTunables CurrentGameEffectTunables()
{
    GameEffectTunables t;
    t.electrocution_resistance_frames = GAMEEFFECT_ELECROCUTION_RESISTANCE_DURATION_FRAMES;
    t.fire_movement_multiplier = GAMEEFFECT_FIRE_MOVEMENT_SPEED_MULTIPLIER;
    t.movement_faster_multiplier = GAMEEFFECT_MOVEMENT_FASTER_SPEED_MULTIPLIER;
    t.stains_drop_faster_multiplier = GAMEEFFECT_STAINS_DROP_FASTER_DROP_CHANCE_MULTIPLIER;
    t.global_gore_multiplier = GAMEEFFECT_GLOBAL_GORE_GORE_MULTIPLIER;
    t.extra_money_trick_kill_multiplier = GAMEEFFECT_EXTRA_MONEY_TRICK_KILL_MULTIPLIER;
    t.damage_multiplier_coeff = GAMEEFFECT_DAMAGE_MULTIPLIER_COEFF;
    t.invisibility_shot_cooldown_frames = GAMEEFFECT_INVISIBILITY_SHOT_COOLDOWN_FRAMES;
    t.teleportitis_cooldown_frames = GAMEEFFECT_TELEPORTITIS_COOLDOWN_FRAMES;
    t.teleportitis_damage_multiplier = GAMEEFFECT_TELEPORTITIS_DAMAGE_MULTIPLIER;
    t.movement_slower_multiplier_min = GAMEEFFECT_MOVEMENT_SLOWER_SPEED_MULTIPLIER_MIN;
    t.movement_slower_multiplier_max = GAMEEFFECT_MOVEMENT_SLOWER_SPEED_MULTIPLIER_MAX;
    t.damage_indicator_random_offset = UI_DAMAGE_INDICATOR_RANDOM_OFFSET;
    return t;
}

} // namespace

void InstallExplosionContext(GameWorld& world)
{
    gExplosionWorld = &world;
    ExplosionContext& context = GetExplosionContext();
    // Starting from a fresh context drops whatever an earlier world left, so fields not set below
    // hold their defaults.
    context = ExplosionContext();
    context.tunables = CurrentExplosionTunables();
    context.game_effects = CurrentGameEffectTunables();
    // The same platform seed gives the same generator seed, and the XOR with a non-zero constant
    // keeps it different from the platform's own value.
    context.random = grid::GridRandomUtility(
        static_cast<uint32_t>(zoru::IPlatform::Instance()->GetRandomSeed()) ^ 0x0e5b10d3u);
    context.screen_shake = [](float strength, const kuvo::math::CVector2<float>& position) {
        if (gExplosionWorld && strength > 0.0f) {
            gExplosionWorld->AddScreenShake(strength, position);
        }
    };
    context.play_sound = [](const std::string& bank, const std::string& event,
                            const kuvo::math::CVector2<float>& position, float size) {
        AudioEngine* audio = GetAudioEngine();
        if (!audio) {
            return;
        }
        const int32_t handle = audio->PlayEvent(bank, event, AudioPlayParams(position.x, position.y));
        audio->SetAudioEventParameter(handle, "size", size);
    };
    world.GetGridWorld().SetExplosionHandler([](const ConfigExplosion& settings, float x, float y) {
        DoExplosion(settings, {x, y});
    });
    gImpactEffects = std::make_unique<GameImpactEffects>(world.GetGridWorld(), *GetGlobalEntityManager());
    grid::GetSolidCellCollisionListener()->SetEffects(gImpactEffects.get());
    grid::GetSolidCellCollisionListener()->SetGridParticles(world.GetGridWorld().GetGridParticles());
    GetProjectileContext().explode = [](ZEF::Entity* entity, const ConfigExplosion& settings,
                                        const kuvo::math::CVector2<float>& at,
                                        std::vector<double>* digger_counts) {
        // The settings arrive const, so ExplodeAt works on a local copy and not on the caller's
        // object.
        ConfigExplosion copy(settings);
        ExplodeAt(entity, copy, at, digger_counts);
    };
}

void ClearExplosionContext(GameWorld* world)
{
    GetExplosionFactory().Clear();
    // A null world skips only its own handler; the shared hooks below are cleared either way.
    if (world) {
        world->GetGridWorld().SetExplosionHandler(nullptr);
    }
    GetProjectileContext().explode = nullptr;
    // Must come before gImpactEffects.reset(), or the listener would keep a pointer to a destroyed
    // object.
    grid::GetSolidCellCollisionListener()->SetEffects(nullptr);
    grid::GetSolidCellCollisionListener()->SetGridParticles(nullptr);
    gImpactEffects.reset();
    GetExplosionContext() = ExplosionContext();
    gExplosionWorld = nullptr;
}
