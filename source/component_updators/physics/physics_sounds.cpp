/*
 * Accumulates spin reports until Clear; sum_x and sum_y divided by weight give the mean position,
 * defined only while weight is above 0.
 */
#include "component_updators/physics/physics_sounds.h"

#include <algorithm>
#include <cmath>

void PhysicsSounds::AddSpinningBody(float x, float y, float mass, float angular_velocity)
{
    if (spinning_sink) {
        spinning_sink(x, y, mass, angular_velocity);
    }
    const float turns = std::fabs(angular_velocity) / 6.2831855f;
    const float energy = mass * turns;
    if (energy < 2.0f || mass < 0.5f) {
        return;
    }
    const float dx = x - listener.x;
    const float dy = y - listener.y;
    const float distance = std::sqrt(dx * dx + dy * dy);
    // A mass of 4 at one turn per second has energy 4; 120 pixels away the factor is 0.5, so it
    // weighs 2.
    const float attenuation = distance <= 10.0f ? 1.0f : 1.0f - std::min((distance - 10.0f) / 220.0f, 1.0f);
    const float w = energy * attenuation;
    sum_x += x * w;
    sum_y += y * w;
    weight += w;
    largest_turns = std::max(largest_turns, turns);
}

// The listener and the sink stay.
void PhysicsSounds::Clear()
{
    sum_x = sum_y = weight = largest_turns = 0.0f;
}

PhysicsSounds& GetPhysicsSounds()
{
    static PhysicsSounds sounds;
    return sounds;
}
