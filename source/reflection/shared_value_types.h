#pragma once
// Readable names of listed pointees that libraries standing side by side hold by pointer: messages of
// the entity framework and components point at rigid bodies, joints, physics bridges and damage records
// declared in libraries they do not include. The rows live here, below all of them, so that every user
// sees the same one; only the names are declared.

#include "utils/any/value_type_info.h"

class b2Body;
class b2Joint;
class b2WeldJoint;
struct Damage;
namespace grid {
class PhysicsBridge;
}

KUVO_POINTEE_TYPE(b2Body, "class b2Body");
// A ragdoll points at the whole list of its bodies.
KUVO_LISTED_AS(std::vector<b2Body*>, ::kuvo::kListedPointee);
KUVO_POINTEE_TYPE(b2Joint, "class b2Joint");
KUVO_POINTEE_TYPE(b2WeldJoint, "class b2WeldJoint");
KUVO_POINTEE_TYPE(Damage, "struct Damage");
KUVO_POINTEE_TYPE(grid::PhysicsBridge, "class grid::PhysicsBridge");
