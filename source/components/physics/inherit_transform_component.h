/*
 * Describes which parent transform a child takes over and which parts of it. The settings narrow
 * the source step by step: immediate parent or hierarchy root, then optionally a tagged hotspot or
 * one sprite of that parent. Transform holds a transform of the component's own, and mUpdateFrame
 * is run-time bookkeeping.
 */
#pragma once
// InheritTransformComponent: makes a child entity follow the transform of its parent.

#include "component_framework/component.h"
#include "component_framework/component_registration.h"
#include "components/common/component_xml_forms.h"

#include <string>

// With only_position, a parent at x 100 with scale 2 and an offset of 10 puts the child at 100 +
// 10 * 2 = 120. A parent_sprite_id of 0 already selects a sprite; -1 turns this off. If
// use_root_parent and always_use_immediate_parent_rotation are both set, rotation still comes from
// the immediate parent. mUpdateFrame starts at -1 so that it differs from frame 0.
#define INHERIT_TRANSFORM_COMPONENT_MEMBERS(X)                                                               \
    X(bool, use_root_parent, false, kuvo::meta::Plain(),                                                     \
      "if 1, we use the root of our entity hierarchy instead of the immediate parent")                       \
    X(bool, only_position, false, kuvo::meta::Plain(),                                                       \
      "if 1, we only inherit position. it is calculated as follows: parent_position + parent_offset * "      \
      "parent_scale")                                                                                        \
    X(std::string, parent_hotspot_tag, "", kuvo::meta::Plain(),                                              \
      "if set, we apply the offset of parent HotSpot with this tag")                                         \
    X(int, parent_sprite_id, -1, kuvo::meta::Plain(),                                                        \
      "if >= 0, the Nth sprite transform in parent entity is inherited")                                     \
    X(bool, always_use_immediate_parent_rotation, false, kuvo::meta::Plain(),                                \
      "if 1, we use the immediate parent for rotation, no matter what other properties say")                 \
    X(bool, rotate_based_on_x_scale, false, kuvo::meta::Plain(),                                             \
      "if 1, the rotation is set to 0 deg if scale >= 0 else to 180 deg")                                    \
    X(kuvo::math::CXForm<float>, Transform, (kuvo::math::CXForm<float>()),                                   \
      kuvo::meta::Custom(XmlCustomTransform), "")                                                            \
    X(int, mUpdateFrame, -1, kuvo::meta::NoSerialize(), "")

class InheritTransformComponent : public ZEF::Component
{
    ZEF_COMPONENT(InheritTransformComponent, INHERIT_TRANSFORM_COMPONENT_MEMBERS)
};
ZEF_REGISTER_COMPONENT(InheritTransformComponent);
