#pragma once
// Small routines the gameplay systems share to find entities and to do one thing with them: the tagged
// entities whose hit boxes overlap a box, a flash of light, and the first gamepad. None keeps state;
// main thread only.

#include "utils/math/vector2.h"

#include <cstdint>
#include <vector>

namespace ZEF {
class Entity;
class EntityManager;
} // namespace ZEF

class HitboxComponent;

inline constexpr const char* kLightFlashFile = "data/entities/misc/light.xml";

// Appends, in the tag's list order, each live entity carrying the tag with an enabled hit box that
// overlaps the box (touching edges count), once, and with `hitboxes` its first such hit box.
void CollectEntitiesNear(ZEF::EntityManager& manager, const char* tag, const kuvo::math::CVector2<float>& min,
                         const kuvo::math::CVector2<float>& max, std::vector<ZEF::Entity*>& entities,
                         std::vector<HitboxComponent*>* hitboxes);
// The same test over `candidates` (in their order) instead of the tag's list.
void CollectEntitiesNearAmong(ZEF::EntityManager& manager, const std::vector<ZEF::Entity*>& candidates,
                              const kuvo::math::CVector2<float>& min, const kuvo::math::CVector2<float>& max,
                              std::vector<ZEF::Entity*>& entities, std::vector<HitboxComponent*>* hitboxes);
// A light of the radius and colour (0..255 each) at the position; with a fade time above 0 it fades
// over that many seconds as its entity goes. The light, or null when its file fails to load.
ZEF::Entity* SpawnLight(ZEF::EntityManager& manager, const kuvo::math::CVector2<float>& position,
                        float fade_time, float radius, uint32_t r, uint32_t g, uint32_t b);
// The index of the first connected gamepad; -1 when gamepads are off or none is connected.
int32_t GetFirstConnectedJoystickIndex();
