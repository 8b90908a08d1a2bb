/*
 * Declares a data-only component with the reach, strength and duration of a levitation effect; it
 * keeps no record of what has been caught.
 */
#pragma once
// LevitationComponent: lets the entity catch nearby entities and bodies and steer them with the aim for a
// while.

#include "component_framework/component.h"
#include "component_framework/component_registration.h"

// Entities and physics bodies have separate force factors, so changing one leaves the other as it
// was. The default of 600 frames is also the top of its declared range, so within that range the
// effect can only be made shorter.
#define LEVITATION_COMPONENT_MEMBERS(X)                                                                      \
    X(float, radius, 20.0f, kuvo::meta::Range(1.0f, 50.0f),                                                  \
      "the radius in which we look for entities / bodies to float")                                          \
    X(float, entity_force, 0.3f, kuvo::meta::Range(0.0f, 1.0f),                                              \
      "how much do we apply the mouse movements to the entitiy")                                             \
    X(float, box2d_force, 0.3f, kuvo::meta::Range(0.0f, 1.0f),                                               \
      "how much do we apply the mouse movements to the entitiy")                                             \
    X(int, effect_lifetime_frames, 600, kuvo::meta::Range(1, 600), "")

class LevitationComponent : public ZEF::Component
{
    ZEF_COMPONENT(LevitationComponent, LEVITATION_COMPONENT_MEMBERS)
};
ZEF_REGISTER_COMPONENT(LevitationComponent);
