/*
 * Holds the search and spacing settings for placing a new entity or verlet rope on a surface; type
 * chooses between them and defaults to the entity.
 */
#pragma once
// MoveToSurfaceOnCreateComponent: one-shot placement of a new entity, or of its verlet rope, on a surface of
// the cell world.

#include "component_framework/component.h"
#include "component_framework/component_registration.h"
#include "reflection/enum_tables.h"
#include "reflection/xml_member.h"

// The list has no run-time member, so nothing here records that the placement was done; the code
// that performs it must keep it to one time. The type is read through
// MOVETOSURFACE_TYPE::FromString, which ties stored values to the enumerator names.
#define MOVE_TO_SURFACE_ON_CREATE_COMPONENT_MEMBERS(X)                                                       \
    X(MOVETOSURFACE_TYPE::Enum, type, MOVETOSURFACE_TYPE::ENTITY,                                            \
      kuvo::meta::Custom(XmlCustomEnum<MOVETOSURFACE_TYPE::FromString>), "")                                 \
    X(float, lookup_radius, 64.0f, kuvo::meta::Range(0.0f, 64.0f), "")                                       \
    X(float, offset_from_surface, 2.0f, kuvo::meta::Range(0.0f, 10.0f), "")                                  \
    X(int, ray_count, 4, kuvo::meta::Range(0, 8), "")                                                        \
    X(float, verlet_min_joint_distance, 32.0f, kuvo::meta::Range(0.0f, 128.0f), "")

class MoveToSurfaceOnCreateComponent : public ZEF::Component
{
    ZEF_COMPONENT(MoveToSurfaceOnCreateComponent, MOVE_TO_SURFACE_ON_CREATE_COMPONENT_MEMBERS)
};
ZEF_REGISTER_COMPONENT(MoveToSurfaceOnCreateComponent);
