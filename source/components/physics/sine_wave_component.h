/*
 * Keeps the amplitude, frequency and step counter of the wave that bends the entity's path.
 */
#pragma once
// SineWaveComponent: turns the entity's velocity each frame by an angle that follows a sine wave.

#include "component_framework/component.h"
#include "component_framework/component_registration.h"

// The counter is increased after use. By the formula, the defaults give 0.6 * sinf(-1), about
// -0.5, then 0, then about 0.5. A full wave takes 2 pi / sinewave_freq steps, roughly 6.3 at
// frequency 1.
#define SINE_WAVE_COMPONENT_MEMBERS(X)                                                                       \
    X(float, sinewave_freq, 1.0f, kuvo::meta::Plain(), "sinewave_m * sinf( sinewave_freq * lifetime++)")     \
    X(float, sinewave_m, 0.6f, kuvo::meta::Plain(), "sinewave_m * sinf( sinewave_freq * lifetime++)")        \
    X(int, lifetime, -1, kuvo::meta::Plain(),                                                                \
      "-1 seems to fix some problems with this... sinewave_m * sinf( sinewave_freq * lifetime++)")

class SineWaveComponent : public ZEF::Component
{
    ZEF_COMPONENT(SineWaveComponent, SINE_WAVE_COMPONENT_MEMBERS)
};
ZEF_REGISTER_COMPONENT(SineWaveComponent);
