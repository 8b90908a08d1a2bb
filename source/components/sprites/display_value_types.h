#pragma once
// Readable names of the display-list objects that components hold as run-time pointers. Only pointers
// are kept, so forward declarations are enough here.

#include "utils/any/value_type_info.h"

namespace as {
class Sprite;
}

KUVO_POINTEE_TYPE(as::Sprite, "class as::Sprite");
