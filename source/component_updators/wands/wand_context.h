#pragma once
// WandContext: what the wand systems need of the layers above them: the wand sounds, the in-world notice
// text, the run statistics and the rumble tunables. The game fills it; unset hooks do nothing. Main
// thread only.

#include "utils/math/vector2.h"

#include <functional>
#include <string>

class AudioLoopComponent;

namespace ZEF {
class Entity;
}

// The rumble of a shot; the defaults are the tunables' own.
struct ShotVibrationTunables
{
    float force_min = 0.2f;
    float force_coeff = 1.0f;
    float time_coeff = 0.05f; // seconds
};

struct WandContext
{
    // An event of a sound bank at a world point.
    std::function<void(const std::string& bank, const std::string& event, float x, float y)> play_sound;
    // A short rising text (a translation key) at the entity, in the colour.
    std::function<void(ZEF::Entity*, const std::string& text, float r, float g, float b)> show_in_world_text;
    // One more projectile shot by the player in the run's statistics.
    std::function<void()> count_projectile_shot;
    // Keeps an entity's sound loop playing this frame at the intensity.
    std::function<void(ZEF::Entity*, AudioLoopComponent* loop, float intensity)> feed_audio_loop;
    ShotVibrationTunables shot_vibration;
};

WandContext& GetWandContext();
