/*
 * Describes one joint and keeps a pointer to the live Box2D object. The body ids refer to the uid
 * of PhysicsBodyComponent, so the bodies have to exist before the joint can be made. The motor
 * rows and the delta rows serve particular joint types.
 */
#pragma once
// PhysicsJointComponent: one Box2D joint of the entity, between two of its bodies or from one body to the
// world's ground body.

#include "component_framework/component.h"
#include "component_framework/component_registration.h"
#include "components/common/physics_value_types.h"
#include "reflection/enum_tables.h"
#include "reflection/xml_member.h"

// Both ids default to 0 and then name the same body; Box2D does not allow a joint from a body to
// itself, so a two-body joint needs different ids. The deltas are scaled by dt: a delta_x of 10
// moves a mouse joint by about 0.17 in a step of 1/60 second. On a revolute joint the motor speed
// is in radians per second, so 6.28 is about one turn, and the motor stays below that speed if
// mMaxMotorTorque cannot overcome the load.
#define PHYSICS_JOINT_COMPONENT_MEMBERS(X)                                                                   \
    X(bool, nail_to_wall, false, kuvo::meta::Plain(), "")                                                    \
    X(bool, grid_joint, false, kuvo::meta::Plain(),                                                          \
      "if set, will do a grid joint that tracks which part of the body is it when the body is destroyed / "  \
      "chipped away")                                                                                        \
    X(bool, breakable, false, kuvo::meta::Plain(), "if set will break if theres a force too strong")         \
    X(JOINT_TYPE::Enum, type, JOINT_TYPE::REVOLUTE_JOINT,                                                    \
      kuvo::meta::Custom(XmlCustomEnum<JOINT_TYPE::FromString>), "Enum - JOINT_TYPE")                        \
    X(int, body1_id, 0, kuvo::meta::Plain(), "")                                                             \
    X(int, body2_id, 0, kuvo::meta::Plain(), "")                                                             \
    X(float, pos_x, 0.0f, kuvo::meta::Range(0.0f, 3.5f), "")                                                 \
    X(float, pos_y, 0.0f, kuvo::meta::Range(0.0f, 3.5f), "")                                                 \
    X(float, delta_x, 0.0f, kuvo::meta::Range(-10.0f, 10.0f),                                                \
      "For mouse joint only ... moves the mouse joint by *dt ")                                              \
    X(float, delta_y, 0.0f, kuvo::meta::Range(-10.0f, 10.0f),                                                \
      "For mouse joint only ... moves the mouse joint by *dt ")                                              \
    X(bool, mMotorEnabled, false, kuvo::meta::Plain(), "enable motor, by setting this to true")              \
    X(float, mMotorSpeed, 0.0f, kuvo::meta::Range(0.0f, 20.0f), "if enabled this gets set to speed")         \
    X(float, mMaxMotorTorque, 1.0f, kuvo::meta::Plain(), "max torque for motor")                             \
    X(b2Joint*, mJoint, nullptr, kuvo::meta::NoSerialize(), "")

// Box2D destroys a body's joints along with the body, without clearing mJoint. The pointer must
// therefore be dropped when either body goes, before anything uses it again.
class PhysicsJointComponent : public ZEF::Component
{
    ZEF_COMPONENT(PhysicsJointComponent, PHYSICS_JOINT_COMPONENT_MEMBERS)
};
ZEF_REGISTER_COMPONENT(PhysicsJointComponent);
