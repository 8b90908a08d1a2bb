#pragma once
// The readable name of the entity, which components and messages hold by pointer; light enough for a
// header that only declares the entity.

#include "utils/any/value_type_info.h"

namespace ZEF {
class Entity;
}

KUVO_POINTEE_TYPE(ZEF::Entity, "class ZEF::Entity");
