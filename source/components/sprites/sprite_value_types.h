#pragma once
// Readable name of the stain record that sprite components hold as a run-time pointer. Only the
// pointer is kept, so a forward declaration is enough here. The render list names itself beside its
// declaration.

#include "utils/any/value_type_info.h"

struct SpriteStains;

KUVO_POINTEE_TYPE(SpriteStains, "struct SpriteStains");
