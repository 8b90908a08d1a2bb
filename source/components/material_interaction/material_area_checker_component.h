/*
 * Configures a check of a box against one or two materials, with the outcome sent as a message.
 * The flag look_for_failure picks which outcome is reported, so a listener must handle the message
 * that matches it. The scan position is kept as a member, which lets the check continue from one
 * update to the next.
 */
#pragma once
// MaterialAreaCheckerComponent: checks that a box near its entity holds only the given materials and
// reports the result.

#include "component_framework/component.h"
#include "component_framework/component_registration.h"
#include "grid/cells/serialize_material.h"
#include "utils/math/aabb.h"

// The box is an offset from the entity: corners -5, -5 and 5, 5 at position 100, 200 cover 95 to
// 105 and 195 to 205. The -1 in material2 is no valid id, so a second material is optional, while
// the 0 in material is a real one. With kill_after_message at its default, the check reports once.
#define MATERIAL_AREA_CHECKER_COMPONENT_MEMBERS(X)                                                           \
    X(bool, look_for_failure, true, kuvo::meta::Plain(),                                                     \
      "if true, will send message Message_MaterialAreaCheckerFailed if the material doesn't exist. If "      \
      "false, will send a message Message_MaterialAreaCheckerSuccess if the aabb is full of material and "   \
      "material2")                                                                                           \
    X(types::aabb, area_aabb, types::aabb(), kuvo::meta::Custom(XmlCustomAabb),                              \
      "aabb offset, we check that this aabb contains only material")                                         \
    X(int, material, 0, kuvo::meta::Custom(grid::SerializeMaterial),                                         \
      "String name of material that we check that the aabb contains")                                        \
    X(int, material2, -1, kuvo::meta::Custom(grid::SerializeMaterial),                                       \
      "String name of material2 that we check that the aabb contains")                                       \
    X(bool, kill_after_message, true, kuvo::meta::Plain(),                                                   \
      "will kill this entity after sending the message")                                                     \
    X(int, mPosition, 0, kuvo::meta::Plain(), "keeps track where we are")

class MaterialAreaCheckerComponent : public ZEF::Component
{
    ZEF_COMPONENT(MaterialAreaCheckerComponent, MATERIAL_AREA_CHECKER_COMPONENT_MEMBERS)
};
ZEF_REGISTER_COMPONENT(MaterialAreaCheckerComponent);
