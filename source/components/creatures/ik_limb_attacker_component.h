/*
 * Declares the reach, the leg speed factor and the current strike of an attacking limb as one
 * X-macro list, and registers the type.
 */
#pragma once
// IKLimbAttackerComponent: lets a limb aim at and strike a nearby target.

#include "component_framework/component.h"
#include "component_framework/component_registration.h"
#include "utils/math/vector2.h"

// mTarget has an XML handler, but mTargetEntity, mState and mStateTimer are NoSerialize. After a
// load the limb therefore knows a point but no entity, and starts again in state 0 with its timer
// at 0; the point alone must not be taken as proof that a target is still held.
#define IK_LIMB_ATTACKER_COMPONENT_MEMBERS(X)                                                                \
    X(float, radius, 54.0f, kuvo::meta::Plain(), "")                                                         \
    X(float, leg_velocity_coeff, 15.0f, kuvo::meta::Plain(), "")                                             \
    X(kuvo::math::CVector2<float>, mTarget, (kuvo::math::CVector2<float>()),                                 \
      kuvo::meta::Custom(XmlCustomVector2<float>), "")                                                       \
    X(unsigned int, mTargetEntity, 0, kuvo::meta::NoSerialize(), "")                                         \
    X(int, mState, 0, kuvo::meta::NoSerialize(), "")                                                         \
    X(float, mStateTimer, 0.0f, kuvo::meta::NoSerialize(), "")

class IKLimbAttackerComponent : public ZEF::Component
{
    ZEF_COMPONENT(IKLimbAttackerComponent, IK_LIMB_ATTACKER_COMPONENT_MEMBERS)
};
ZEF_REGISTER_COMPONENT(IKLimbAttackerComponent);
