#pragma once
// Finding an entity's sprite components by component tag, and turning the events of a sprite's rect
// animation into named-event messages to the entity. Main thread.

#include "utils/math/vector2.h"

#include <cstdint>
#include <string>

namespace ZEF {
class Entity;
class EntityManager;
} // namespace ZEF
namespace as {
class Sprite;
struct RectAnimationEvent;
} // namespace as
class SpriteComponent;

// The first enabled sprite component carrying the component tag; none for a name that is no tag.
SpriteComponent* GetFirstSpriteComponentWithTag(ZEF::EntityManager* manager, ZEF::Entity* entity,
                                                const std::string& tag);
// The first enabled sprite component whose tags hold every bit of the mask (0 matches any).
SpriteComponent* GetFirstSpriteComponentWithTags(ZEF::EntityManager* manager, ZEF::Entity* entity,
                                                 uint64_t mask);

// The squared distance from the camera centre to the point; events farther than their max_distance
// are not sent.
float SquaredDistanceToCameraCenter(const kuvo::math::CVector2<float>& point);
// Sends the event as a named event to the entity when max_distance² ≥ distance_squared.
void SendAnimationEvent(ZEF::EntityManager* manager, ZEF::Entity* entity, const as::RectAnimationEvent& event,
                        float distance_squared);
