/*
 * Declares an altar's settings together with the tag state it needs while running. The tags exist
 * in two forms: a text member that is serialised, and 64-bit integers beside it that are not.
 */
#pragma once
// AltarComponent: accepts sacrifices of entities with the recognised tags and answers with particle
// effects.

#include "component_framework/component.h"
#include "component_framework/component_registration.h"
#include "grid/cells/serialize_material.h"

#include <string>

// The three material members are ints in memory, but SerializeMaterial handles their stored form,
// so data files name a material instead of giving its number. uses_remaining is serialised, so a
// partly used altar can keep its count, e.g. 2 of the default 3. The m_ members are run-time only
// and start at 0, so they have to be filled again after a load.
#define ALTAR_COMPONENT_MEMBERS(X)                                                                           \
    X(std::string, recognized_entity_tags, "", kuvo::meta::Plain(), "")                                      \
    X(int, good_fx_material, 0, kuvo::meta::Custom(grid::SerializeMaterial),                                 \
      "String name of material for particles emitted on successful sacrifice")                               \
    X(int, neutral_fx_material, 0, kuvo::meta::Custom(grid::SerializeMaterial),                              \
      "String name of material for particles emitted on successful sacrifice")                               \
    X(int, evil_fx_material, 0, kuvo::meta::Custom(grid::SerializeMaterial),                                 \
      "String name of material for particles emitted on successful sacrifice")                               \
    X(int, uses_remaining, 3, kuvo::meta::Plain(), "")                                                       \
    X(unsigned long long, m_recognized_entity_tags, 0, kuvo::meta::NoSerialize(), "")                        \
    X(unsigned long long, m_recognized_entity_tags_count, 0, kuvo::meta::NoSerialize(), "")                  \
    X(unsigned long long, m_current_entity_tags, 0, kuvo::meta::NoSerialize(), "")

class AltarComponent : public ZEF::Component
{
    ZEF_COMPONENT(AltarComponent, ALTAR_COMPONENT_MEMBERS)
};
ZEF_REGISTER_COMPONENT(AltarComponent);
