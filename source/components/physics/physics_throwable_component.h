/*
 * Groups the limits for a throw, the test at the item's tip and the condition for sticking to what
 * it hits. Torque and tip offset are given as min and max pairs. mHasJoint is run-time state, so a
 * loaded item starts without a joint.
 */
#pragma once
// PhysicsThrowableComponent: how a physics item flies when thrown and whether it sticks into bodies like a
// knife.

#include "component_framework/component.h"
#include "component_framework/component_registration.h"

// Each row has its own range, so nothing here keeps a min below its max: min_torque 10 with
// max_torque 8 fits both ranges. Keep the pairs ordered by hand. The default attach speed of 70
// lies well under the throw limit of 180, so a fast throw can reach it, but knife-style attaching
// is off by default.
#define PHYSICS_THROWABLE_COMPONENT_MEMBERS(X)                                                               \
    X(float, throw_force_coeff, 1.0f, kuvo::meta::Range(0.0f, 2.0f), "")                                     \
    X(float, max_throw_speed, 180.0f, kuvo::meta::Range(0.0f, 256.0f), "")                                   \
    X(float, min_torque, 0.5f, kuvo::meta::Range(0.0f, 20.0f), "")                                           \
    X(float, max_torque, 8.0f, kuvo::meta::Range(0.0f, 20.0f), "")                                           \
    X(float, tip_check_offset_min, 3.0f, kuvo::meta::Range(0.0f, 20.0f), "")                                 \
    X(float, tip_check_offset_max, 5.0f, kuvo::meta::Range(0.0f, 20.0f), "")                                 \
    X(float, tip_check_random_rotation_deg, 9.0f, kuvo::meta::Range(0.0f, 180.0f), "")                       \
    X(float, attach_min_speed, 70.0f, kuvo::meta::Range(0.0f, 180.0f), "")                                   \
    X(bool, attach_to_surfaces_knife_style, false, kuvo::meta::Plain(), "")                                  \
    X(int, hp, 100, kuvo::meta::Range(0, 200), "WIP WIP")                                                    \
    X(bool, mHasJoint, false, kuvo::meta::NoSerialize(), "")

class PhysicsThrowableComponent : public ZEF::Component
{
    ZEF_COMPONENT(PhysicsThrowableComponent, PHYSICS_THROWABLE_COMPONENT_MEMBERS)
};
ZEF_REGISTER_COMPONENT(PhysicsThrowableComponent);
