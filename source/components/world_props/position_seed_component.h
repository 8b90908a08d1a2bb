/*
 * Declares two serialised floats, so the recorded starting point can be stored with the entity and
 * stays separate from its current position when it moves.
 */
#pragma once
// PositionSeedComponent: keeps the position at which its entity was created.

#include "component_framework/component.h"
#include "component_framework/component_registration.h"

#define POSITION_SEED_COMPONENT_MEMBERS(X)                                                                   \
    X(float, pos_x, 0.0f, kuvo::meta::Range(0.0f, 3.5f), "")                                                 \
    X(float, pos_y, 0.0f, kuvo::meta::Range(0.0f, 3.5f), "")

class PositionSeedComponent : public ZEF::Component
{
    ZEF_COMPONENT(PositionSeedComponent, POSITION_SEED_COMPONENT_MEMBERS)
};
ZEF_REGISTER_COMPONENT(PositionSeedComponent);
