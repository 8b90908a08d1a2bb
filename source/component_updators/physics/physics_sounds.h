#pragma once
// PhysicsSounds: the game's physics-sound state. Every frame the body system reports each awake body's
// spin; the sums weight the bodies' positions by how hard they spin and how near the listener they
// are, and the largest turn rate is kept. The sound code reads and clears them; every report also goes
// to the installed sink.

#include "utils/math/vector2.h"

#include <functional>

struct PhysicsSounds
{
    // Weighted by spin energy and closeness; the weight sum in `weight`.
    float sum_x = 0.0f;
    float sum_y = 0.0f;
    float weight = 0.0f;
    // Turns per second of the fastest body reported.
    float largest_turns = 0.0f;
    // Where the sound is heard from; (0, 0) while no audio engine places a listener.
    kuvo::math::CVector2<float> listener;
    // The material sounds' spinning loop, which the game installs: every reported body reaches it.
    std::function<void(float x, float y, float mass, float angular_velocity)> spinning_sink;

    // A body at (x, y) with the mass and angular velocity (radians per second). Bodies with a spin
    // energy (mass x turns) below 2 or a mass below 0.5 add nothing; the weight fades from 1 at 10
    // pixels from the listener to 0 at 230.
    void AddSpinningBody(float x, float y, float mass, float angular_velocity);
    void Clear();
};

// The game's one physics-sound state.
PhysicsSounds& GetPhysicsSounds();
