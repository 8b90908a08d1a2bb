/*
 * Keeps the steering state of a player-driven worm as two vectors that last between updates. Both
 * are marked NoSerialize, so neither is a setting to tune in entity data.
 */
#pragma once
// WormPlayerComponent: lets the player steer a worm; run-time state only.

#include "component_framework/component.h"
#include "component_framework/component_registration.h"
#include "utils/math/vector2.h"

// Both vectors start at (1, 0). For mDirection the non-zero start matters, because a zero vector
// has no heading to steer from; code that writes it must keep it away from (0, 0).
#define WORM_PLAYER_COMPONENT_MEMBERS(X)                                                                     \
    X(kuvo::math::CVector2<float>, mPrevPosition, (kuvo::math::CVector2<float>(1.0f, 0.0f)),                 \
      kuvo::meta::NoSerialize(), "")                                                                         \
    X(kuvo::math::CVector2<float>, mDirection, (kuvo::math::CVector2<float>(1.0f, 0.0f)),                    \
      kuvo::meta::NoSerialize(), "if mDirection == 0,0 nothings works")

class WormPlayerComponent : public ZEF::Component
{
    ZEF_COMPONENT(WormPlayerComponent, WORM_PLAYER_COMPONENT_MEMBERS)
};
ZEF_REGISTER_COMPONENT(WormPlayerComponent);
