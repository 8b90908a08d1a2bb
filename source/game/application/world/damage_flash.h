#pragma once
// The red flash of the screen when the player is hurt: a level from 0 to 1 that damage raises and the
// game-world step lets fade, at a fade speed that big hits slow down and that goes back to 1 once the
// flash is gone. Main thread.

#include <cstdint>
#include <functional>

struct DamageFlash
{
    float level = 0.0f;
    float fade_speed = 1.0f;

    // Damage bits: 0x8000 radioactive flashes by 5 x damage; 0x20 harmful material and 0x10 fire add to a
    // weak flash only (below 0.5 and 0.25) and never slow the fade; any other damage flashes by its
    // amount. `random` gives the hit's factor in 0.8 .. 1.0, drawn only where it is used.
    void OnPlayerDamaged(float damage, int32_t type_bits, const std::function<float()>& random);
    // One frame of fading; `rate` quickens it (the game-over rate once the run has ended).
    void Fade(float dt, float rate);
};
