/*
 * Describes a conversion that grows outward over several frames, with mRadius as its progress
 * towards radius. Source and target are material ids, which grid::SerializeMaterial handles in
 * XML. Further flags extend the effect to stains, fire and entities.
 */
#pragma once
// MagicConvertMaterialComponent: converts the cells around its entity ring by ring into another material.

#include "component_framework/component.h"
#include "component_framework/component_registration.h"
#include "grid/cells/serialize_material.h"

// At one ring per step, the defaults of radius 256 and 10 steps a frame need 26 frames, since 25
// frames reach 250. mRadius is not marked NoSerialize, so progress belongs to the serialised
// state. Setting from_any_material makes from_material irrelevant. Because kill_when_finished
// starts true, an entity that must outlive its conversion has to turn it off.
#define MAGIC_CONVERT_MATERIAL_COMPONENT_MEMBERS(X)                                                          \
    X(int, radius, 256, kuvo::meta::Range(0, 512), "")                                                       \
    X(bool, is_circle, false, kuvo::meta::Plain(), "")                                                       \
    X(int, steps_per_frame, 10, kuvo::meta::Range(0, 512), "")                                               \
    X(int, from_material, 0, kuvo::meta::Custom(grid::SerializeMaterial), "")                                \
    X(bool, from_any_material, false, kuvo::meta::Plain(),                                                   \
      "if 1, converts any cells of any material to 'to_materia'")                                            \
    X(int, to_material, 0, kuvo::meta::Custom(grid::SerializeMaterial), "")                                  \
    X(bool, clean_stains, false, kuvo::meta::Plain(), "")                                                    \
    X(bool, extinguish_fire, false, kuvo::meta::Plain(), "")                                                 \
    X(bool, loop, false, kuvo::meta::Plain(), "")                                                            \
    X(bool, kill_when_finished, true, kuvo::meta::Plain(), "")                                               \
    X(bool, convert_entities, false, kuvo::meta::Plain(),                                                    \
      "if 1, kills entities with a damagemodel and converts them to 'to_material'")                          \
    X(bool, stain_frozen, false, kuvo::meta::Plain(), "tovik hax")                                           \
    X(int, mRadius, 0, kuvo::meta::Range(0, 512), "")

class MagicConvertMaterialComponent : public ZEF::Component
{
    ZEF_COMPONENT(MagicConvertMaterialComponent, MAGIC_CONVERT_MATERIAL_COMPONENT_MEMBERS)
};
ZEF_REGISTER_COMPONENT(MagicConvertMaterialComponent);
