#pragma once
// ElectricityContext: what the electricity and material-interaction systems need of the running game
// beyond the cell world (sounds, the screen shake, a few tunables). The game fills it when a world is
// loaded and clears it when the world goes; an empty hook does nothing. Main thread only.

#include "utils/math/vector2.h"

#include <cstdint>
#include <functional>
#include <string>

namespace ZEF {
class Entity;
}

struct ElectricityContext
{
    // Plays an audio event at a world position; empty: silent.
    std::function<void(const std::string&, float, float)> play_event_at;
    // Keeps the entity's audio loop of the tag playing at the intensity this frame; empty: silent.
    std::function<void(ZEF::Entity*, const std::string&, float)> play_tagged_loop;
    // Shakes the view with the strength at the position; empty: still.
    std::function<void(float, const kuvo::math::CVector2<float>&)> screen_shake;
    // Tunables the game copies in: the gold picked up in a row that drives the pick-up sound, and the
    // frames without gold after which that count starts again.
    int32_t gold_sound_min_amount = 10;
    int32_t gold_sound_accumulation_frames = 20;
};
ElectricityContext& GetElectricityContext();
