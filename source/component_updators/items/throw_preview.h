#pragma once
// The throw preview of a held item: the arc it would fly from the hand, stepped with the world's gravity
// until it meets liquid or solid cells (at most 100 steps), drawn for one frame as dots that creep along
// it, with a red cross where the item would land too fast for its glass (not on a body's solid cells). Items
// without a throwable part, their own or their projectile file's, show nothing. Main thread only.

#include "utils/math/vector2.h"

class AbilityComponent;
namespace ZEF {
class Entity;
class EntityManager;
} // namespace ZEF

void ShowThrowPreview(ZEF::EntityManager& manager, ZEF::Entity* holder, ZEF::Entity* item,
                      const AbilityComponent& ability, const kuvo::math::CVector2<float>& hand, float dt);
