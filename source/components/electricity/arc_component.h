/*
 * Describes one arc by its kind, its material, the frames it has left and the entity at its far
 * end. The first three can come from entity data, while the target is set at run time because it
 * is marked NoSerialize.
 */
#pragma once
// ArcComponent: joins its entity to a target entity with a lightning or material arc for a number of
// frames.

#include "component_framework/component.h"
#include "component_framework/component_registration.h"
#include "grid/cells/serialize_material.h"
#include "reflection/enum_tables.h"

// material is a number in memory but a name in the data, with grid::SerializeMaterial translating
// between them. lifetime holds the frames that remain, so it counts down from 60, unlike
// LifetimeComponent, which compares against a fixed end frame.
#define ARC_COMPONENT_MEMBERS(X)                                                                             \
    X(ARC_TYPE::Enum, type, ARC_TYPE::MATERIAL, kuvo::meta::Custom(XmlCustomEnum<ARC_TYPE::FromString>),     \
      "which implementation the arc should use")                                                             \
    X(int, material, 0, kuvo::meta::Custom(grid::SerializeMaterial),                                         \
      "string name for the material the arc is made of")                                                     \
    X(int, lifetime, 60, kuvo::meta::Plain(), "remaining number of frames the arc exists")                   \
    X(int, mArcTarget, 0, kuvo::meta::NoSerialize(),                                                         \
      "if 'mArcTarget' points to an existing entity a lighting arc will be created between this entity and " \
      "'mArcTarget'")

class ArcComponent : public ZEF::Component
{
    ZEF_COMPONENT(ArcComponent, ARC_COMPONENT_MEMBERS)
};
ZEF_REGISTER_COMPONENT(ArcComponent);
