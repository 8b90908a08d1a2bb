/*
 * Sets the callbacks and tunables through which projectiles, wands and the controls reach audio,
 * camera shake, light flashes and in-world text. The callbacks capture nothing: they fetch their
 * service on each call, and the shake goes through a file-wide world pointer. ClearWeaponContexts
 * undoes the install and nulls that pointer before the world goes.
 */
#include "game/application/room_wiring/weapon_context_install.h"

#include "audio/audio_engine.h"
#include "audio/entity_audio.h"
#include "component_framework/entity.h"
#include "component_framework/entity_manager.h"
#include "component_updators/player/controls_system.h"
#include "component_updators/projectiles/projectile_context.h"
#include "component_updators/projectiles/projectile_launch.h"
#include "component_updators/sprites/light_system.h"
#include "component_updators/wands/wand_context.h"
#include "game/application/room_wiring/game_audio.h"
#include "game/application/world/game_world.h"
#include "gameplay_utils/contexts/damage_context.h"
#include "gameplay_utils/contexts/status_context.h"
#include "lua/gun_system.h"
#include "persistence/magic_numbers.h"

namespace {
// Not owned; set by the install and null after the clear, when a late shake request is ignored.
GameWorld* gWeaponWorld = nullptr;
// A shot's light flash fades over two frames.
constexpr float kShotLightFlashSeconds = 1.0f / 30.0f;
} // namespace

void InstallWeaponContexts(GameWorld& world)
{
    gWeaponWorld = &world;
    ProjectileContext& projectiles = GetProjectileContext();
    projectiles.screen_shake = [](float strength, const kuvo::math::CVector2<float>& position) {
        // A strength of zero or below never reaches the world.
        if (gWeaponWorld && strength > 0.0f) {
            gWeaponWorld->AddScreenShake(strength, position);
        }
    };
    projectiles.light_flash = [](const kuvo::math::CVector2<float>& position, float radius, uint32_t r,
                                 uint32_t g, uint32_t b) {
        SpawnLightFlash(GetGlobalEntityManager(), position, kShotLightFlashSeconds, radius, r, g, b);
    };
    projectiles.wall_sound = [](const ProjectileWallSound& sound) {
        PlayWallCollisionSound(sound.audio_material, sound.size, sound.speed, sound.position.x,
                               sound.position.y);
    };
    // Copied once here, so a changed tunable takes effect at the next install.
    projectiles.audio_collision_size_multiplier = AUDIO_COLLISION_SIZE_MULTIPLIER;
    projectiles.audio_collision_speed_multiplier = AUDIO_COLLISION_SPEED_MULTIPLIER;
    projectiles.critical_hit_multiplier = DAMAGE_CRITICAL_HIT_MULTIPLIER;
    projectiles.critical_boost_extra_chance = GAMEEFFECT_CRITICAL_HIT_BOOST_CRIT_EXTRA_CHANCE;
    InstallGunActionCollector();
    // Lets the controls fire a projectile file directly, as a lone projectile and not as part of a
    // wand's shot. The global entity manager must exist by then, since it is dereferenced
    // unchecked.
    GetControlsContext().shoot_projectile =
        [](ZEF::Entity* shooter, const kuvo::math::CVector2<float>& position,
           const kuvo::math::CVector2<float>& target, const std::string& file) {
            ShootProjectileFromFile(*GetGlobalEntityManager(), shooter, position, target.x, target.y, file,
                                    nullptr, kLoneProjectileIndex, true);
        };
    WandContext& wands = GetWandContext();
    wands.shot_vibration.force_min = GAMEPAD_SHOT_VIBRATION_FORCE_MIN;
    wands.shot_vibration.force_coeff = GAMEPAD_SHOT_VIBRATION_FORCE_COEFF;
    wands.shot_vibration.time_coeff = GAMEPAD_SHOT_VIBRATION_TIME_COEFF;
    wands.count_projectile_shot = [] { CountProjectileShot(); };
    wands.feed_audio_loop = PlayAudioLoop;
    wands.play_sound = [](const std::string& bank, const std::string& event, float x, float y) {
        // Without an audio engine the sound is skipped and the wand works on.
        if (AudioEngine* audio = GetAudioEngine()) {
            audio->PlayEvent(bank, event, AudioPlayParams(x, y));
        }
    };
    // The notice rises from the item like a damage number does.
    wands.show_in_world_text = [](ZEF::Entity* entity, const std::string& text, float r, float g, float b) {
        // The damage context is looked up when a notice is shown, not at the install, so the two
        // contexts can be filled in either order. While it has no callback the notice is dropped.
        if (GetDamageContext().show_damage_number) {
            DamageNumber notice;
            notice.text = text;
            notice.r = r;
            notice.g = g;
            notice.b = b;
            notice.position = entity->GetPosition();
            GetDamageContext().show_damage_number(notice);
        }
    };
}

void ClearWeaponContexts()
{
    GetProjectileContext() = ProjectileContext();
    GetWandContext() = WandContext();
    // Only the member set above is reset; the rest of the controls context is not this install's
    // to clear.
    GetControlsContext().shoot_projectile = nullptr;
    gWeaponWorld = nullptr;
}
