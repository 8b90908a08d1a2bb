/*
 * Tracks materials in vectors used as tables, where the position is the material type ID and the
 * element is that material's count. Eating and breathing have separate tables, both for the counts
 * and for what can be taken in.
 */
#pragma once
// IngestionComponent: per material, what the entity has eaten and breathed in since its last report, and
// which materials it can eat and breathe at all.

#include "component_framework/component.h"
#include "component_framework/component_registration.h"
#include "components/common/component_xml_forms.h"

#include <vector>

// All four vectors start empty, so a table must be given its size before it is indexed: ID 12
// needs at least 13 elements. The two permission tables use unsigned char, which gives one
// addressable byte for each material, unlike the packed bits of vector<bool>.
#define INGESTION_COMPONENT_MEMBERS(X)                                                                       \
    X(std::vector<double>, ingested_materials, {}, kuvo::meta::Custom(XmlCustomNumberVector<double>),        \
      "Count of each material indexed by material type ID")                                                  \
    X(std::vector<double>, inhaled_materials, {}, kuvo::meta::Custom(XmlCustomNumberVector<double>),         \
      "Count of each material indexed by material type ID")                                                  \
    X(std::vector<unsigned char>, ingestible_materials, {},                                                  \
      kuvo::meta::Custom(XmlCustomNumberVector<unsigned char>), "")                                          \
    X(std::vector<unsigned char>, inhalable_materials, {},                                                   \
      kuvo::meta::Custom(XmlCustomNumberVector<unsigned char>), "")                                          \
    X(bool, DEBUG_allmaterials, false, kuvo::meta::Plain(),                                                  \
      "if set to true will track all materials all the time...")

class IngestionComponent : public ZEF::Component
{
    ZEF_COMPONENT(IngestionComponent, INGESTION_COMPONENT_MEMBERS)
};
ZEF_REGISTER_COMPONENT(IngestionComponent);
