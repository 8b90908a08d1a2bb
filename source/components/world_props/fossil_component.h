/*
 * Declares how many objects of one kind to place, the seed, and what they are made of and shaped
 * like. Material and image each appear twice: as text that is serialised, and as a run-time id or
 * pointer that is not.
 */
#pragma once
// FossilComponent: one kind of buried object that world generation scatters through a biome's ground;
// data only.

#include "component_framework/component.h"
#include "component_framework/component_registration.h"
#include "components/world_props/biome_record_value_types.h"

#include <string>

// count_min and count_max both default to 0, a range that asks for no objects, so data has to
// raise them. material_id starts at -1, which cannot be mistaken for an id of 0. mImageData starts
// null and points to const data, so the cached image cannot be changed through this component.
#define FOSSIL_COMPONENT_MEMBERS(X)                                                                          \
    X(int, count_min, 0, kuvo::meta::Plain(), "")                                                            \
    X(int, count_max, 0, kuvo::meta::Plain(), "")                                                            \
    X(int, seed, 1, kuvo::meta::Plain(), "")                                                                 \
    X(std::string, material, "bone", kuvo::meta::Plain(),                                                    \
      "material that the fossil is made out of, or is_visual=1 then it's material that the seed is made "    \
      "out of")                                                                                              \
    X(std::string, image_file, "", kuvo::meta::Plain(), "")                                                  \
    X(int, material_id, -1, kuvo::meta::NoSerialize(), "")                                                   \
    X(const CachedImageData*, mImageData, nullptr, kuvo::meta::NoSerialize(), "")

class FossilComponent : public ZEF::Component
{
    ZEF_COMPONENT(FossilComponent, FOSSIL_COMPONENT_MEMBERS)
};
ZEF_REGISTER_COMPONENT(FossilComponent);
