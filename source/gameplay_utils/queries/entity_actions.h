#pragma once
// Small routines the gameplay systems share to find entities and to do one thing with them: the tagged
// entities whose hit boxes overlap a box. None keeps state; main thread only.

#include "utils/math/vector2.h"

#include <vector>

namespace ZEF {
class Entity;
class EntityManager;
} // namespace ZEF

class HitboxComponent;

// Appends, in the tag's list order, each live entity carrying the tag with an enabled hit box that
// overlaps the box (touching edges count), once, and with `hitboxes` its first such hit box.
void CollectEntitiesNear(ZEF::EntityManager& manager, const char* tag, const kuvo::math::CVector2<float>& min,
                         const kuvo::math::CVector2<float>& max, std::vector<ZEF::Entity*>& entities,
                         std::vector<HitboxComponent*>* hitboxes);
// The same test over `candidates` (in their order) instead of the tag's list.
void CollectEntitiesNearAmong(ZEF::EntityManager& manager, const std::vector<ZEF::Entity*>& candidates,
                              const kuvo::math::CVector2<float>& min, const kuvo::math::CVector2<float>& max,
                              std::vector<ZEF::Entity*>& entities, std::vector<HitboxComponent*>* hitboxes);
