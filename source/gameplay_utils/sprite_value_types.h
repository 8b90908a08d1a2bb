#pragma once
// Readable names of the render-list and stain records that sprite components hold as run-time
// pointers. Only pointers are kept, so forward declarations are enough here.

#include "utils/any/value_type_info.h"

class SpriteRenderList;
struct SpriteStains;

KUVO_VALUE_TYPE(SpriteRenderList, "class SpriteRenderList");
KUVO_VALUE_TYPE(SpriteStains, "struct SpriteStains");
