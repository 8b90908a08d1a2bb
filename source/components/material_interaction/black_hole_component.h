/*
 * Combines the reach, pull and damage settings of a black hole with the run-time id of its
 * particle attractor.
 */
#pragma once
// BlackHoleComponent: eats the cells around its entity and pulls bodies, particles and creatures in.

#include "component_framework/component.h"
#include "component_framework/component_registration.h"

// The attractor id starts at -1, which can't be confused with an id of 0 or above, and it is not
// serialised. As a short it holds values up to 32767.
#define BLACK_HOLE_COMPONENT_MEMBERS(X)                                                                      \
    X(float, radius, 16.0f, kuvo::meta::Range(0.0f, 128.0f), "")                                             \
    X(float, particle_attractor_force, 2.0f, kuvo::meta::Range(0.0f, 32.0f), "")                             \
    X(float, damage_probability, 0.25f, kuvo::meta::Range(0.0f, 1.0f), "")                                   \
    X(float, damage_amount, 0.1f, kuvo::meta::Range(0.0f, 10.0f), "")                                        \
    X(short, m_particle_attractor_id, -1, kuvo::meta::NoSerialize(), "")

class BlackHoleComponent : public ZEF::Component
{
    ZEF_COMPONENT(BlackHoleComponent, BLACK_HOLE_COMPONENT_MEMBERS)
};
ZEF_REGISTER_COMPONENT(BlackHoleComponent);
