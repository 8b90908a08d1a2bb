/*
 * Describes which cells in a disc get eaten and how likely that is. The filters work by material
 * id, while the XML forms handle the materials themselves.
 */
#pragma once
// CellEaterComponent: removes or stains the cells in a disc around its entity.

#include "component_framework/component.h"
#include "component_framework/component_registration.h"
#include "components/common/colour_and_material_list_forms.h"
#include "grid/cells/serialize_material.h"

#include <vector>

// The default ignored_material of 0 is an ordinary id, since material ids index from 0, so it does
// not mean "none". The materials list matters once limited_materials is set, and it has to stay
// sorted when ids are added. Note that eat_probability is a whole percentage from 0 to 100, not a
// fraction.
#define CELL_EATER_COMPONENT_MEMBERS(X)                                                                      \
    X(float, radius, 10.0f, kuvo::meta::Range(0.0f, 100.0f), "")                                             \
    X(int, eat_probability, 100, kuvo::meta::Range(0, 100), "")                                              \
    X(int, ignored_material, 0, kuvo::meta::Custom(grid::SerializeMaterial),                                 \
      "String name of a material that shouldn't be eaten by the component")                                  \
    X(bool, only_stain, false, kuvo::meta::Plain(), "")                                                      \
    X(bool, eat_dynamic_physics_bodies, true, kuvo::meta::Plain(), "")                                       \
    X(bool, limited_materials, false, kuvo::meta::Plain(),                                                   \
      "if true, will only eat the materials defined in material_list")                                       \
    X(std::vector<int>, materials, {}, kuvo::meta::Custom(XmlCustomMaterialList),                            \
      "is a list of accepted materials sorted")

class CellEaterComponent : public ZEF::Component
{
    ZEF_COMPONENT(CellEaterComponent, CELL_EATER_COMPONENT_MEMBERS)
};
ZEF_REGISTER_COMPONENT(CellEaterComponent);
