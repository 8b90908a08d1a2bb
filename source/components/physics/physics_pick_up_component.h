/*
 * Gives an entity the data to hold a body at two points. One list macro supplies the fields and
 * the class hands it to ZEF_COMPONENT, so type, name, default, metadata and help text of a field
 * stay together in one row. The original joint positions are serialized settings, while the
 * working positions, the joints and isBroken are run-time state that starts from its defaults.
 */
#pragma once
// PhysicsPickUpComponent: the grab points and weld joints with which an entity carries a rigid body and
// throws it.

#include "component_framework/component.h"
#include "component_framework/component_registration.h"
#include "components/common/component_xml_forms.h"
#include "components/common/physics_value_types.h"

// The default grab points mirror each other about x = 0, at -4 and 4, so they lie 8 units apart at
// the same height. Box2D's world owns its joints and destroys them together with either joined
// body, so the two pointers must be dropped at that moment and must not be deleted through this
// component.
#define PHYSICS_PICK_UP_COMPONENT_MEMBERS(X)                                                                 \
    X(kuvo::math::CXForm<float>, transform, (kuvo::math::CXForm<float>()),                                   \
      kuvo::meta::Custom(XmlCustomTransform), "")                                                            \
    X(kuvo::math::CVector2<float>, original_left_joint_pos, (kuvo::math::CVector2<float>(-4.0f, 7.0f)),      \
      kuvo::meta::Custom(XmlCustomVector2<float>), "")                                                       \
    X(kuvo::math::CVector2<float>, original_right_joint_pos, (kuvo::math::CVector2<float>(4.0f, 7.0f)),      \
      kuvo::meta::Custom(XmlCustomVector2<float>), "")                                                       \
    X(float, pick_up_strength, 200.0f, kuvo::meta::Plain(), "")                                              \
    X(bool, isBroken, false, kuvo::meta::NoSerialize(), "")                                                  \
    X(kuvo::math::CVector2<float>, leftJointPos, (kuvo::math::CVector2<float>()), kuvo::meta::NoSerialize(), \
      "")                                                                                                    \
    X(kuvo::math::CVector2<float>, rightJointPos, (kuvo::math::CVector2<float>()),                           \
      kuvo::meta::NoSerialize(), "")                                                                         \
    X(b2WeldJoint*, leftJoint, nullptr, kuvo::meta::NoSerialize(), "")                                       \
    X(b2WeldJoint*, rightJoint, nullptr, kuvo::meta::NoSerialize(), "")

class PhysicsPickUpComponent : public ZEF::Component
{
    ZEF_COMPONENT(PhysicsPickUpComponent, PHYSICS_PICK_UP_COMPONENT_MEMBERS)
};
ZEF_REGISTER_COMPONENT(PhysicsPickUpComponent);
