/*
 * Declares the measurements and the end point of a limb through an X-macro list, leaving the
 * solving of the joint to code outside the class.
 */
#pragma once
// IKLimbComponent: a two-segment limb whose joint follows its end position.

#include "component_framework/component.h"
#include "component_framework/component_registration.h"
#include "utils/math/vector2.h"

// No row is NoSerialize: mJointSideInterpolation is kept like the settings in spite of its m
// prefix, so a saved limb comes back with its joint on the same side.
#define IK_LIMB_COMPONENT_MEMBERS(X)                                                                         \
    X(float, length, 40.0f, kuvo::meta::Plain(), "")                                                         \
    X(float, thigh_extra_lenght, 2.0f, kuvo::meta::Plain(), "")                                              \
    X(kuvo::math::CVector2<float>, end_position, (kuvo::math::CVector2<float>()),                            \
      kuvo::meta::Custom(XmlCustomVector2<float>), "")                                                       \
    X(float, mJointSideInterpolation, 0.0f, kuvo::meta::Plain(), "")

class IKLimbComponent : public ZEF::Component
{
    ZEF_COMPONENT(IKLimbComponent, IK_LIMB_COMPONENT_MEMBERS)
};
ZEF_REGISTER_COMPONENT(IKLimbComponent);
