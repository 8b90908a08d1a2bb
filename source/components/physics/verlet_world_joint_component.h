/*
 * Ties one verlet point to a world position and remembers the cell that holds it. Position and
 * index are serialized; the cell pointer and mUpdated are not, so a loaded joint starts
 * unresolved.
 */
#pragma once
// VerletWorldJointComponent: nails one point of the entity's verlet body to a place in the world, held by
// the cell there.

#include "component_framework/component.h"
#include "component_framework/component_registration.h"
#include "components/common/physics_value_types.h"
#include "reflection/xml_member.h"

// The index must also be below num_points of the verlet body, which the range of 0 to 32 cannot
// check: a body with the default 2 points accepts only 0 and 1.
#define VERLET_WORLD_JOINT_COMPONENT_MEMBERS(X)                                                              \
    X(kuvo::math::CVector2<float>, world_position, (kuvo::math::CVector2<float>()),                          \
      kuvo::meta::Custom(XmlCustomVector2<float>), "Where we attach the verlet point")                       \
    X(int, verlet_point_index, 0, kuvo::meta::Range(0, 32), "Index of the verlet point we attach")           \
    X(bool, mUpdated, false, kuvo::meta::NoSerialize(), "")                                                  \
    X(grid::ICell*, mCell, nullptr, kuvo::meta::NoSerialize(), "")

class VerletWorldJointComponent : public ZEF::Component
{
    ZEF_COMPONENT(VerletWorldJointComponent, VERLET_WORLD_JOINT_COMPONENT_MEMBERS)
};
ZEF_REGISTER_COMPONENT(VerletWorldJointComponent);
