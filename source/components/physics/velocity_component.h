/*
 * Stores an entity's velocity next to the gravity, friction, mass and speed limit that act on it.
 * The liquid hit counts and the previous position are run-time bookkeeping and return to zero on a
 * load. The velocity itself is serialized, so data can give an entity a starting motion and a
 * saved one keeps it.
 */
#pragma once
// VelocityComponent: the entity's velocity and the settings with which it is integrated each frame.

#include "component_framework/component.h"
#include "component_framework/component_registration.h"
#include "reflection/xml_member.h"

// The m prefix does not tell whether a field is serialized: mVelocity has an XML converter, while
// the other m-prefixed fields are NoSerialize. terminal_velocity is meant to count only while
// apply_terminal_velocity is set. Taken per second and without air friction, a gravity of 400
// reaches the limit of 1000 after 2.5 seconds. mPrevPosition holds integers, so it cannot show a
// move within one whole unit.
#define VELOCITY_COMPONENT_MEMBERS(X)                                                                        \
    X(float, gravity_x, 0.0f, kuvo::meta::Plain(), "")                                                       \
    X(float, gravity_y, 400.0f, kuvo::meta::Plain(), "")                                                     \
    X(float, mass, 0.05f, kuvo::meta::Range(0.0f, 10.0f), "")                                                \
    X(float, air_friction, 0.55f, kuvo::meta::Plain(), "")                                                   \
    X(bool, apply_terminal_velocity, true, kuvo::meta::Plain(), "")                                          \
    X(float, terminal_velocity, 1000.0f, kuvo::meta::Plain(), "")                                            \
    X(bool, updates_velocity, true, kuvo::meta::Plain(), "")                                                 \
    X(bool, displace_liquid, true, kuvo::meta::Plain(), "")                                                  \
    X(kuvo::math::CVector2<float>, mVelocity, (kuvo::math::CVector2<float>()),                               \
      kuvo::meta::Custom(XmlCustomVector2<float>), "")                                                       \
    X(int, mLatestLiquidHitCount, 0, kuvo::meta::NoSerialize(), "")                                          \
    X(int, mAverageLiquidHitCount, 0, kuvo::meta::NoSerialize(), "")                                         \
    X(kuvo::math::CVector2<int>, mPrevPosition, (kuvo::math::CVector2<int>()), kuvo::meta::NoSerialize(), "")

class VelocityComponent : public ZEF::Component
{
    ZEF_COMPONENT(VelocityComponent, VELOCITY_COMPONENT_MEMBERS)
};
ZEF_REGISTER_COMPONENT(VelocityComponent);
