#pragma once
// Readable names of the rigid-body types that records and components hold as run-time members. The
// names are part of the schema hash, so they never change.

#include "reflection/shared_value_types.h"
#include "utils/any/value_type_info.h"

#include <box2d/b2_math.h>

KUVO_VALUE_TYPE(b2Vec2, "struct b2Vec2");
