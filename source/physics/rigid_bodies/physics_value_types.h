#pragma once
// Readable names of the rigid-body types that records and components hold as run-time members. The
// names are part of the schema hash, so they never change.

#include "utils/any/value_type_info.h"

#include <box2d/b2_math.h>

class b2Body;
class b2Joint;
class b2WeldJoint;

KUVO_VALUE_TYPE(b2Body, "class b2Body");
KUVO_VALUE_TYPE(b2Joint, "class b2Joint");
KUVO_VALUE_TYPE(b2WeldJoint, "class b2WeldJoint");
KUVO_VALUE_TYPE(b2Vec2, "struct b2Vec2");
