#pragma once
// Where an entity's hit boxes lie in the world: the extents around the entity's position, shifted by the
// offset times the entity's scale (the extents themselves never scale, the rotation is ignored). Only
// enabled hit boxes count.

#include "utils/math/vector2.h"

class HitboxComponent;
namespace ZEF {
class Entity;
class EntityManager;
} // namespace ZEF

struct HitboxWorldRect
{
    kuvo::math::CVector2<float> min;
    kuvo::math::CVector2<float> max;
};

HitboxWorldRect HitboxWorldBox(const ZEF::Entity& entity, const HitboxComponent& box);
// The centre of the first enabled hit box; the entity's position without one.
kuvo::math::CVector2<float> GetEntityHitboxCenter(ZEF::EntityManager* manager, ZEF::Entity* entity);
