#pragma once
// What a dying projectile shows in the world: the electric spark of a shot with electricity damage, and
// its own picture left where it struck (a spear stuck in the ground). Both go into the world's sprite
// container (GetSpriteLayers().world); without one nothing is shown. Main thread only; the spark draws
// from the calling system's random stream.

#include "utils/math/vector2.h"

namespace ZEF {
class Entity;
class EntityManager;
} // namespace ZEF

// The spark sprite, flipped at random on either axis and turned by a random quarter turn, gone after
// three frames.
void ShowProjectileDeathSpark(const kuvo::math::CVector2<float>& at);
// A cell of plant matter replaces the cell at the point; when it is a powder, the entity's first enabled
// sprite that holds a picture gives it up, and the cell holds it there, playing "on_ground" when it has
// that animation. The picture stays while the cell does: when the cell goes, the picture falls over and
// fades like a plant whose ground is gone; when the cell falls from the point, the picture goes at once.
void LeaveProjectileSprite(ZEF::EntityManager& manager, ZEF::Entity* entity,
                           const kuvo::math::CVector2<float>& at);
