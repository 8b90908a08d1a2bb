#pragma once
// PlayerGameHooks: what the game lends the player's systems (the damage flash, the camera snap, the
// screen size, sounds, the coop respawn, the sky light); the game fills them at start, a test what it
// looks at. Unset members do nothing. Main thread only.

#include "component_framework/message_types_combat.h"
#include "utils/math/vector2.h"

#include <cstdint>
#include <functional>

struct PlayerGameHooks
{
    // The game world's damage flash.
    std::function<void(const Message_DamageReceived&)> on_player_damaged;
    // The camera jumps to the player this frame (a teleport, a load).
    const bool* camera_snap = nullptr;
    // The internal resolution the mouse is measured in; (0, 0) leaves the mouse out of the camera.
    std::function<kuvo::math::CVector2<float>()> screen_size;
    // Asks for camera_snap to be set for the next frame's systems.
    std::function<void()> request_camera_snap;
    // A bite heard at (x, y).
    std::function<void(float x, float y)> eating_point;
    // The game mode (1 coop), and the respawn a consumed coop marker asks for.
    const int32_t* game_mode = nullptr;
    std::function<void()> request_coop_respawn;
    // A developer has locked the camera: the smoothed camera position and the target stay where they are.
    std::function<bool()> camera_locked;
    // A developer's offset added to the camera target of a lone player (the debug settings').
    std::function<kuvo::math::CVector2<float>()> camera_target_offset;
    // The sky light (0 dark .. 1 open sky) of the coarse 64-cell square at a world position.
    std::function<float(const kuvo::math::CVector2<float>&)> sky_light_at;
    // The tunables of the kick's push on verlet bodies (radius in pixels, force); null: their defaults.
    const float* kick_verlet_radius = nullptr;
    const float* kick_verlet_force = nullptr;
};
PlayerGameHooks& GetPlayerGameHooks();
