/*
 * Declares how a limb looks for ground and what it currently holds on to, in one X-macro list
 * expanded by the class. The ground_attachment rows limit the search, and the m-prefixed rows
 * remember its outcome between updates.
 */
#pragma once
// IKLimbWalkerComponent: makes a limb search for footholds ahead of the movement and keep them.

#include "component_framework/component.h"
#include "component_framework/component_registration.h"
#include "utils/math/vector2.h"

// Unlike the state of IKLimbAttackerComponent, mState here is Plain and the two targets and the
// centre position have XML handlers, so a limb can resume its step after a load. These belong
// together: resetting one of them alone would pair a state with points from another step. Plain
// gives no bounds, so a zero or negative ground_attachment_max_tries is not ruled out by the row.
#define IK_LIMB_WALKER_COMPONENT_MEMBERS(X)                                                                  \
    X(float, ground_attachment_min_spread, 16.0f, kuvo::meta::Plain(), "")                                   \
    X(int, ground_attachment_max_tries, 10, kuvo::meta::Plain(), "")                                         \
    X(float, ground_attachment_max_angle, 0.8f, kuvo::meta::Plain(), "")                                     \
    X(float, ground_attachment_ray_length_coeff, 1.15f, kuvo::meta::Plain(), "")                             \
    X(float, leg_velocity_coeff, 15.0f, kuvo::meta::Plain(), "")                                             \
    X(kuvo::math::CVector2<float>, mTarget, (kuvo::math::CVector2<float>()),                                 \
      kuvo::meta::Custom(XmlCustomVector2<float>), "")                                                       \
    X(kuvo::math::CVector2<float>, mPrevTarget, (kuvo::math::CVector2<float>()),                             \
      kuvo::meta::Custom(XmlCustomVector2<float>), "")                                                       \
    X(kuvo::math::CVector2<float>, mPrevCenterPosition, (kuvo::math::CVector2<float>()),                     \
      kuvo::meta::Custom(XmlCustomVector2<float>), "")                                                       \
    X(int, mState, 0, kuvo::meta::Plain(), "")

class IKLimbWalkerComponent : public ZEF::Component
{
    ZEF_COMPONENT(IKLimbWalkerComponent, IK_LIMB_WALKER_COMPONENT_MEMBERS)
};
ZEF_REGISTER_COMPONENT(IKLimbWalkerComponent);
