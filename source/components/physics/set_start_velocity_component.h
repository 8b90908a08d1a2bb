/*
 * Describes a one-time launch as a fixed velocity plus a random one, the latter built from an
 * angle and a speed drawn from two ranges.
 */
#pragma once
// SetStartVelocityComponent: gives the entity's velocity a random start value once, then removes itself.

#include "component_framework/component.h"
#include "component_framework/component_registration.h"
#include "reflection/xml_member.h"

// Angles run clockwise, so about 1.57 points straight down and -1.57 straight up. With angle 0,
// speed 100 and velocity (0, -50) the result is (100, -50). The default speed range is 0 to 0,
// which leaves only the fixed part whatever the angle.
#define SET_START_VELOCITY_COMPONENT_MEMBERS(X)                                                              \
    X(kuvo::math::CVector2<float>, velocity, (kuvo::math::CVector2<float>()),                                \
      kuvo::meta::Custom(XmlCustomVector2<float>), "This is added together with random velocity")            \
    X(ValueRange, randomize_angle, (ValueRange{0.0f, 0.0f}), kuvo::meta::Custom(XmlCustomValueRange),        \
      "Random angle min max range in radians, clockwise. 0.0 points directly rightward.")                    \
    X(ValueRange, randomize_speed, (ValueRange{0.0f, 0.0f}), kuvo::meta::Custom(XmlCustomValueRange),        \
      "Random speed min max range")

class SetStartVelocityComponent : public ZEF::Component
{
    ZEF_COMPONENT(SetStartVelocityComponent, SET_START_VELOCITY_COMPONENT_MEMBERS)
};
ZEF_REGISTER_COMPONENT(SetStartVelocityComponent);
