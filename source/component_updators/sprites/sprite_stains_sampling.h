#pragma once
// The sampling pass of the sprite stains: what the cells under a sprite's reference-frame pixels leave
// on them, what shaking and fire drop off as particles, and the share of the sprite each material
// covers, written into the entity's stain amounts. Draws from the engine's global generator in a
// fixed order. Main thread only.

#include <cstdint>

namespace as {
class Sprite;
}
namespace ZEF {
class Entity;
class EntityManager;
} // namespace ZEF
class SpriteStainsComponent;

// One sampling frame of the component whose record is set up, with the chance divisor (2 for the
// player's extra frames, else 1). Sets mState to changed when a stain came or went.
void SampleSpriteStains(ZEF::EntityManager& manager, ZEF::Entity* entity, SpriteStainsComponent& component,
                        as::Sprite& sprite, int32_t divisor);
