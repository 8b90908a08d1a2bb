/*
 * Declares the placement rules for one material, from a simple value band to optional refinements.
 * add_perlin, is_rare, limit_y and is_polygon are switches for those refinements, and all four are
 * off by default, so an entry that sets none of them relies on the band alone. The material is
 * stored by name, while the pointer to its cell data is run-time only and starts null.
 */
#pragma once
// MaterialComponent: one material that world generation puts into a biome: its value band, noise,
// height limits, rare pattern and polygon mask; data only.

#include "component_framework/component.h"
#include "component_framework/component_registration.h"
#include "grid/cells/cell_data.h"
#include "reflection/xml_member.h"

#include <string>
#include <vector>

// material_min and material_max both default to 0.1, so the band has no width until data sets at
// least one of them. The height limits default to 100 and 2048 but go with limit_y, which is off.
// The rare pattern is picked by three separate flags, not one enum, and only rare_use_polka starts
// on; data that wants a noise pattern should therefore also turn polka off. rare_required_min and
// rare_required_max default to 0.2 and 1.0 on a scale of -1 to 1, which covers the top 0.8 of 2.0,
// or 40 percent of the scale.
#define MATERIAL_COMPONENT_MEMBERS(X)                                                                        \
    X(grid::CellData*, celldata, nullptr, kuvo::meta::NoSerialize(), "")                                     \
    X(std::string, material_name, "", kuvo::meta::Plain(), "")                                               \
    X(int, material_index, 10, kuvo::meta::Range(-100, 100), "")                                             \
    X(float, material_min, 0.1f, kuvo::meta::Range(0.0f, 3.5f), "")                                          \
    X(float, material_max, 0.1f, kuvo::meta::Range(0.0f, 3.5f), "")                                          \
    X(bool, add_perlin, false, kuvo::meta::Plain(), "")                                                      \
    X(float, add_perlin_scale_x, 1.0f, kuvo::meta::Range(0.0f, 1.0f), "")                                    \
    X(float, add_perlin_scale_y, 1.0f, kuvo::meta::Range(0.0f, 1.0f), "")                                    \
    X(bool, is_rare, false, kuvo::meta::Plain(), "")                                                         \
    X(bool, limit_y, false, kuvo::meta::Plain(), "")                                                         \
    X(float, limit_min_y, 100.0f, kuvo::meta::Range(-1024.0f, 2048.0f), "")                                  \
    X(float, limit_max_y, 2048.0f, kuvo::meta::Range(-1024.0f, 2048.0f), "")                                 \
    X(bool, rare_use_perlin, false, kuvo::meta::Plain(), "")                                                 \
    X(bool, rare_use_fbm_perlin, false, kuvo::meta::Plain(), "")                                             \
    X(bool, rare_use_polka, true, kuvo::meta::Plain(), "")                                                   \
    X(float, rare_scale_x, 0.05f, kuvo::meta::Range(0.0f, 0.05f), "")                                        \
    X(float, rare_scale_y, 0.05f, kuvo::meta::Range(0.0f, 0.05f), "")                                        \
    X(float, rare_polka_radius_low, 0.2f, kuvo::meta::Range(0.0f, 1.0f), "")                                 \
    X(float, rare_polka_radius_high, 0.65f, kuvo::meta::Range(0.0f, 1.0f), "")                               \
    X(bool, rare_polka_is_boxed, true, kuvo::meta::Plain(), "")                                              \
    X(float, rare_polka_probability, 0.2f, kuvo::meta::Range(0.0f, 1.0f), "")                                \
    X(float, rare_required_min, 0.2f, kuvo::meta::Range(-1.0f, 1.0f), "")                                    \
    X(float, rare_required_max, 1.0f, kuvo::meta::Range(-1.0f, 1.0f), "")                                    \
    X(bool, is_polygon, false, kuvo::meta::Plain(),                                                          \
      "if true, uses points inside polygon to determine if this material is placed ")                        \
    X(std::vector<kuvo::math::CVector2<float>>, polygon, {},                                                 \
      kuvo::meta::Custom(XmlCustomTypedVector<kuvo::math::CVector2<float>>),                                 \
      "points are within [0-1],[0-1]")

// Polygon points are fractions from 0 to 1, not world units, so the same outline fits an area of
// any size: (0.5, 0.5) is its middle.
class MaterialComponent : public ZEF::Component
{
    ZEF_COMPONENT(MaterialComponent, MATERIAL_COMPONENT_MEMBERS)
};
ZEF_REGISTER_COMPONENT(MaterialComponent);
