#pragma once
// StatusContext: what the status room needs of the layers above gameplay: the renderer's drug record and
// the drugged sound (driven by the player's drugs only), the tunables it reads, the run's statistics
// store, and what teleports need of the running world (camera, streaming, log, sounds, the flash). The
// game fills it when a world is live and clears it when the world goes; a test fills what it looks at.
// Unset hooks do nothing. Main thread only.

#include "utils/math/vector2.h"

#include <cstdint>
#include <functional>
#include <string>

class ConfigDrugFx;
class IRunStatistics;

struct StatusTunables
{
    bool items_can_be_eaten = true;
    // An eaten cell doses its material's status effects.
    bool material_ingestion_status_fx = false;
    bool debug_teleport = false;
};

struct StatusContext
{
    StatusTunables tunables;
    // The blended drug effects of the player, for the screen; the smoothed hallucinogen, for the sound.
    std::function<void(const ConfigDrugFx&)> show_drugs;
    std::function<void(float)> drugged_sound;
    // The run's statistics; null: nothing is counted.
    IRunStatistics* statistics = nullptr;

    // [SECTION] Teleports
    std::function<void(const kuvo::math::CVector2<float>&)> set_camera;
    // Whether every chunk of the box is loaded and the point's chunk exists, with no queued pixel scene
    // over the view; asks for the box to be streamed in when it is not loaded.
    std::function<bool(const kuvo::math::CVector2<float>& target)> is_target_ready;
    // The white flash's alpha, 0 to 1.
    std::function<void(float)> set_flash;
    // The dark overlay's alpha over the world, 0 to 1 (a blinded player).
    std::function<void(float)> set_darkness;
    std::function<void(const std::string& event, const kuvo::math::CVector2<float>& at)> play_sound;
    std::function<void(const std::string& key)> log_line;
    std::function<void()> fade_out_music;
    // A developer's marker that stays: a circle with the text at the world point, in the colour.
    std::function<void(const kuvo::math::CVector2<float>& at, const std::string& text, float r, float g,
                       float b)>
        debug_mark;
};

StatusContext& GetStatusContext();

// Whether statistics are off, as the game statistics system decided in the last frame.
bool AreStatsDisabled();
void SetStatsDisabled(bool disabled);
// The player's kick, counted into the run.
void CountKick();
// A projectile the player launched, counted into the run.
void CountProjectileShot();

// The white flash of both kinds of teleport: held at this while a trip waits, it fades by 3 a second and
// covers the screen with the square of what is left (fully white at 1 and above).
inline constexpr float kTeleportFlashWhileWaiting = 1.2f;
// One step of the flash with frame time dt, written to the overlay; 0 stays 0 and writes nothing.
float StepTeleportFlash(float amount, float dt);
