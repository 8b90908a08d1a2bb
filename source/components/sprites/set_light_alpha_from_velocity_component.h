/*
 * Carries data only: one speed setting, and a position that is kept at run time and left out of
 * the saved form.
 */
#pragma once
// SetLightAlphaFromVelocityComponent: makes its entity's light brighter the faster the entity moves.

#include "component_framework/component.h"
#include "component_framework/component_registration.h"
#include "utils/math/vector2.h"

// The range for max_velocity starts at 1, so a value within it can serve as a divisor.
// mPrevPosition is marked NoSerialize.
#define SET_LIGHT_ALPHA_FROM_VELOCITY_COMPONENT_MEMBERS(X)                                                   \
    X(float, max_velocity, 50.0f, kuvo::meta::Range(1.0f, 150.0f), "")                                       \
    X(kuvo::math::CVector2<float>, mPrevPosition, (kuvo::math::CVector2<float>()),                           \
      kuvo::meta::NoSerialize(), "")

class SetLightAlphaFromVelocityComponent : public ZEF::Component
{
    ZEF_COMPONENT(SetLightAlphaFromVelocityComponent, SET_LIGHT_ALPHA_FROM_VELOCITY_COMPONENT_MEMBERS)
};
ZEF_REGISTER_COMPONENT(SetLightAlphaFromVelocityComponent);
