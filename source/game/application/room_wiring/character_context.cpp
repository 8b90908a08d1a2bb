/*
 * Connects the character, player and controls code to the current world by filling shared contexts
 * with pointers, tuning values and callbacks, and by giving four systems a common raytracer.
 * InstallCellRaytracer runs during the load, and InstallCharacterContext when the world is handed
 * over. RefreshCharacterCamera copies the camera and has to be repeated whenever the copy should
 * follow it. Much of what is installed points into the world or captures it by reference, so
 * ClearCharacterContext has to run before that world is destroyed.
 */
#include "game/application/room_wiring/character_context.h"

#include "audio/audio_engine.h"
#include "audio/entity_audio.h"
#include "audio/material_sounds.h"
#include "component_framework/system_manager.h"
#include "component_updators/creatures/controller_goomba_ai_system.h"
#include "component_updators/player/camera_bound_store.h"
#include "component_updators/player/character_collision_system.h"
#include "component_updators/player/character_platforming_system.h"
#include "component_updators/player/controls_system.h"
#include "component_updators/player/platform_shooter_player_system.h"
#include "component_updators/player/player_collision_system.h"
#include "component_updators/projectiles/hitbox_system.h"
#include "component_updators/sprites/sprite_animator_system.h"
#include "debug/debug_settings.h"
#include "game/application/game_state/frame_steps.h"
#include "game/application/game_state/game_globals.h"
#include "game/application/room_wiring/controls_mouse_install.h"
#include "game/application/room_wiring/game_audio.h"
#include "game/application/world/game_world.h"
#include "gameplay_utils/contexts/physics_context.h"
#include "grid/files/world_sim.h"
#include "grid/world/grid_world.h"
#include "persistence/key_bindings.h"
#include "persistence/magic_numbers.h"
#include "persistence/selkor_app_config.h"
#include "physics/cell_bodies/cell_body_world.h"
#include "physics/ray_casts/cell_raytracer.h"
#include "physics/rigid_bodies/physics_world.h"
#include "utils/random/random.h"
#include "zoru/igraphics.h"
#include "zoru/iplatform.h"

#include <memory>

namespace {

// The sole owner; the systems hold plain pointers to it, which must be reset before it is
// destroyed.
std::unique_ptr<CellRaytracer> gRaytracer;

ControlBinding Copy(const KeyBinding& binding)
{
    return {binding.primary, binding.secondary};
}

// Copies field by field, so a binding added to the configuration reaches the controls only once it
// has a line here too.
ControlBindingSet CopyBindings(const KeyBindingsConfig& config)
{
    ControlBindingSet set;
    set.key_up = Copy(config.key_up);
    set.key_down = Copy(config.key_down);
    set.key_left = Copy(config.key_left);
    set.key_right = Copy(config.key_right);
    set.key_use_wand = Copy(config.key_use_wand);
    set.key_spray_flask = Copy(config.key_spray_flask);
    set.key_kick = Copy(config.key_kick);
    set.key_inventory = Copy(config.key_inventory);
    set.key_interact = Copy(config.key_interact);
    set.key_drop_item = Copy(config.key_drop_item);
    set.key_item_next = Copy(config.key_item_next);
    set.key_item_prev = Copy(config.key_item_prev);
    set.gamepad_analog_sticks_threshold = config.gamepad_analog_sticks_threshold;
    set.gamepad_analog_buttons_threshold = config.gamepad_analog_buttons_threshold;
    return set;
}

// The user's bindings as they are now: the options may change them between frames.
ControlBindingSet CurrentBindings(bool gamepad)
{
    auto* config = dynamic_cast<SelkorAppConfig*>(zoru::IPlatform::Instance()->GetApplicationConfig());
    if (!config) {
        // Without the game's configuration the bindings come from a freshly constructed
        // KeyBindingsConfig, whose flag is the opposite of `gamepad`: true asks for the keyboard
        // set.
        return CopyBindings(KeyBindingsConfig(!gamepad));
    }
    return CopyBindings(gamepad ? config->gamepad_controls : config->keyboard_controls);
}

// The sound hook for a character hitting liquid. Without an audio engine it does nothing, so
// callers need no check of their own.
void PlayLiquidSplash(float x, float y, float intensity)
{
    AudioEngine* audio = GetAudioEngine();
    if (!audio) {
        return;
    }
    const int32_t handle = audio->PlayEvent("data/audio/Desktop/materials.snd",
                                            "materials/liquid_splash_player", AudioPlayParams(x, y));
    // A negative handle means no event was started. The intensity can be set only after the start
    // because it is addressed by the handle.
    if (handle >= 0) {
        audio->SetAudioEventParameter(handle, "intensity", intensity);
    }
}

} // namespace

CellRaytracer* GetCellRaytracer()
{
    // The load makes it on its own thread; the main thread's readers (the debug interface, every frame)
    // see it only once the world is handed over.
    return GetGameWorld() ? gRaytracer.get() : nullptr;
}

void InstallCellRaytracer(GameWorld& world)
{
    // Built over the world's own chunk map, so the raytracer is only usable while this world
    // exists.
    gRaytracer = std::make_unique<CellRaytracer>(world.GetGridWorld().GetChunkMap());
    // Each system is looked up and skipped if it is not registered. All four share the one
    // raytracer, and ClearCharacterContext has to reset the same four.
    if (auto* collision = ZEF::SystemManager::Get().GetSystem<CharacterCollisionSystem>()) {
        collision->mRaytracer = gRaytracer.get();
    }
    if (auto* player_collision = ZEF::SystemManager::Get().GetSystem<PlayerCollisionSystem>()) {
        player_collision->mRaytracer = gRaytracer.get();
    }
    if (auto* walker = ZEF::SystemManager::Get().GetSystem<ControllerGoombaAISystem>()) {
        walker->mCollisionChecker = gRaytracer.get();
    }
    if (auto* hitboxes = ZEF::SystemManager::Get().GetSystem<HitboxSystem>()) {
        hitboxes->mRaytracer = gRaytracer.get();
    }
}

void InstallCharacterContext(GameWorld& world)
{
    SetCharacterSoundHooks({PlayLiquidSplash, PlayAudioLoop});
    PhysicsContext& physics = GetPhysicsContext();
    physics.grid_world = &world.GetGridWorld();
    // Given at the hand-over, not in the load: the main thread's rigid-body wait reads it every frame and
    // would wait on a world still being built.
    physics.bodies = &world.GetBodies();
    // Addresses of the live counters, so readers see the current frame and time without a refresh.
    physics.game_frame = &GetGameGlobals().frame_number;
    physics.game_time = &GetGameGlobals().game_time;
    physics.world_sim = &world.GetWorldSim();
    // From here to the joint limit the values themselves are assigned, unlike the counters above;
    // a later change to a setting takes effect only at the next install.
    physics.pickup_enabled = DESIGN_PLAYER_PICKUP_ENABLED;
    physics.verlet_stain_drop_chance_div = VERLET_STAIN_DROP_CHANCE_DIV;
    physics.ragdoll_impulse_randomness = RAGDOLL_IMPULSE_RANDOMNESS;
    physics.ragdoll_max_parts = RAGDOLL_MAX_PARTS;
    physics.ragdoll_max_pixels = RAGDOLL_MAX_PIXELS;
    physics.ragdoll_max_joints_per_pair = RAGDOLL_MAX_JOINTS_PER_PAIR;
    physics.screen_to_world = [&world](const kuvo::math::CVector2<float>& screen) {
        return world.ScreenToWorld(screen);
    };
    // Points at the live flag in the game globals; it is the one field of this store that
    // ClearCharacterContext resets.
    GetCameraBoundStore().everything_to_gold = &GetGameGlobals().everything_to_gold;
    // Fills the camera fields right away, so nothing reads an unset camera between the install and
    // the first regular refresh.
    RefreshCharacterCamera(world);
    PlayerGameHooks& player = GetPlayerGameHooks();
    // The flash receives a generator for 0.8 to 1.0 instead of a number, so it draws the random
    // value itself if it needs one.
    player.on_player_damaged = [&world](const Message_DamageReceived& message) {
        world.GetDamageFlash().OnPlayerDamaged(message.damage, message.damage_type_bit_field,
                                               [] { return RandomFloat(0.8f, 1.0f); });
    };
    player.camera_snap = &GetGameGlobals().camera_snap;
    player.request_camera_snap = [] { GetGameGlobals().RequestCameraSnap(); };
    // The material sounds are looked up on each call, so the hook works whether they exist yet or
    // not, and a point is dropped while they do not.
    player.eating_point = [](float x, float y) {
        if (MaterialSounds* sounds = GetMaterialSounds()) {
            sounds->AddEatingPoint(x, y);
        }
    };
    player.game_mode = &GetGameGlobals().game_mode;
    // Given by address, unlike the ragdoll settings, so changes to the kick values apply at once.
    player.kick_verlet_radius = &PLAYER_KICK_VERLET_RADIUS;
    player.kick_verlet_force = &PLAYER_KICK_VERLET_FORCE;
    player.request_coop_respawn = [] { GetGameGlobals().RequestCoopRespawn(); };
    // This hook and the next read the debug settings on every call, so a change in them shows
    // without a new install.
    player.camera_locked = [] { return GetDebugSettings()->mCameraIsLockedInGameplay; };
    player.camera_target_offset = [] {
        const DebugSettings& debug = *GetDebugSettings();
        return kuvo::math::CVector2<float>(debug.mCameraTargetOffsetX, debug.mCameraTargetOffsetY);
    };
    player.sky_light_at = [&world](const kuvo::math::CVector2<float>& at) {
        return world.GetWorldSim().mSkyLight.GetAt(at.x, at.y);
    };
    player.screen_size = [] {
        zoru::IGraphics* graphics = zoru::IPlatform::Instance()->GetGraphics();
        // Without graphics the size is 0 by 0, so a caller must not divide by it unchecked.
        if (!graphics) {
            return kuvo::math::CVector2<float>(0.0f, 0.0f);
        }
        const auto size = graphics->GetInternalSize();
        return kuvo::math::CVector2<float>(static_cast<float>(size.x), static_cast<float>(size.y));
    };
    // GetSystem may find no animator, in which case a null is installed, the same value
    // ClearCharacterContext sets.
    SetCharacterAnimator(ZEF::SystemManager::Get().GetSystem<SpriteAnimatorSystem>());
    ControlsContext& controls = GetControlsContext();
    controls.game_frame = &GetGameGlobals().frame_number;
    // The function is installed, not its result, so the bindings are read again each time the
    // controls ask for them.
    controls.bindings = CurrentBindings;
    controls.screen_to_world = [&world](const kuvo::math::CVector2<float>& screen) {
        return world.ScreenToWorld(screen);
    };
    InstallControlsMouse();
}

void RefreshCharacterCamera(const GameWorld& world)
{
    PhysicsContext& physics = GetPhysicsContext();
    const CameraState& camera = world.GetCamera();
    physics.has_camera = true;
    // The rectangle is stored as x, y, width and height, in that order.
    physics.camera_x = camera.rect[0];
    physics.camera_y = camera.rect[1];
    physics.camera_w = camera.rect[2];
    physics.camera_h = camera.rect[3];
    zoru::IPlatform* platform = zoru::IPlatform::Instance();
    // With no platform the width is 0; the camera fields are filled either way.
    physics.screen_width = platform ? platform->GetInternalWidth() : 0.0f;
}

// The hook looks up the physics world each time it runs, so it follows a change of world without
// being installed again. When the context has none, the step passes without waiting.
// ClearCharacterContext leaves the hook in place.
void InstallRigidBodyWait()
{
    SetFrameStepHook(FrameStep::RigidBodyWait, [](float) {
        if (PhysicsWorld* physics = GetPhysicsContext().GetPhysicsWorld()) {
            physics->WaitForStep();
        }
    });
}

void ClearCharacterContext()
{
    SetCharacterSoundHooks({});
    SetCharacterAnimator(nullptr);
    // The systems can outlive the world, so each has its pointer taken away before gRaytracer is
    // reset below; in the other order they would briefly point at a destroyed object.
    if (auto* collision = ZEF::SystemManager::Get().GetSystem<CharacterCollisionSystem>()) {
        collision->mRaytracer = nullptr;
    }
    if (auto* player_collision = ZEF::SystemManager::Get().GetSystem<PlayerCollisionSystem>()) {
        player_collision->mRaytracer = nullptr;
    }
    if (auto* walker = ZEF::SystemManager::Get().GetSystem<ControllerGoombaAISystem>()) {
        walker->mCollisionChecker = nullptr;
    }
    if (auto* hitboxes = ZEF::SystemManager::Get().GetSystem<HitboxSystem>()) {
        hitboxes->mRaytracer = nullptr;
    }
    // Assigning a fresh object drops every callback at once, including those that captured the
    // world by reference.
    GetPlayerGameHooks() = PlayerGameHooks();
    gRaytracer.reset();
    GetCameraBoundStore().everything_to_gold = nullptr;
    ClearControlsMouse();
    GetControlsContext() = ControlsContext();
    // Resets the pointers into the world together with the copied settings and camera, so a later
    // world has to go through InstallCharacterContext again.
    GetPhysicsContext() = PhysicsContext();
}
