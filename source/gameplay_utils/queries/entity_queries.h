#pragma once
// Small read-only queries on an entity's components that several game systems share, and the hit-point
// text of the wand tooltip. None keeps state. A null entity, or one without the component, gives the
// empty result each function names. Functions without a manager argument read the global entity manager.

#include "utils/math/vector2.h"

#include <string>

namespace ZEF {
class Entity;
class EntityManager;
} // namespace ZEF

class ParticleEmitterComponent;

// The tunable of that name (25 unless the tunables' files change it), read by FormatGuiHpDelta.
extern float GUI_HP_MULTIPLIER;

// The entity carries the tag "player_unit".
bool IsPlayerEntity(const ZEF::Entity* entity);

// The first entity tagged "world_state", or null (also for a null manager).
ZEF::Entity* GetWorldStateEntity(ZEF::EntityManager* manager);

// The animation name of the last queued state of the entity's first sprite animator (enabled or not);
// empty when there is none or its queue is empty.
std::string GetLastEntryName(ZEF::Entity* entity);

// Over every enabled controls component: +1 for right held, -1 for left held, summed.
int GetControlsHorizontalInput(ZEF::Entity* entity);
// Over every enabled controls component: x -1 left, +1 right; y -1 up, +1 down, summed.
kuvo::math::CVector2<float> GetControlsInputDirection(ZEF::Entity* entity);

// A strict order of entities by the direction they move: the angle of the first enabled velocity's
// mVelocity, from 0 up to 2 pi (a zero velocity has angle 0). An entity without an enabled velocity
// comes before every one with one; two without are equivalent.
bool VelocityDirectionLess(ZEF::Entity* a, ZEF::Entity* b);

// The squared gap between the rectangles of the two entities' first enabled hitboxes: 0 when they
// overlap; the largest finite float when either has no enabled hitbox.
float GetHitboxGapSquared(ZEF::Entity* a, ZEF::Entity* b);
// The entity's box in world coordinates from its first enabled hitbox (its offset scaled by the entity's
// scale): true. Without a hitbox, min and max are both the entity's position: false.
bool GetEntityHitboxAabb(ZEF::EntityManager* manager, ZEF::Entity* entity, kuvo::math::CVector2<float>& min,
                         kuvo::math::CVector2<float>& max);
// The square root of GetHitboxGapSquared.
float GetHitboxDistance(ZEF::Entity* a, ZEF::Entity* b);

// The first enabled particle emitter of the entity carrying the component tag, else null.
ParticleEmitterComponent* FindTaggedParticleEmitter(ZEF::Entity* entity, const std::string& tag);

// The world position of the entity's first enabled hotspot carrying the tag (a name that is no tag
// matches every hotspot). The hotspot's sprite hotspot, when named and the entity has a sprite, replaces
// its offset; with transform_with_scale the offset is scaled, then rotated by the entity. Without a
// matching hotspot the result is the entity's position and found (when given) is false.
void GetEntityHotspotPosition(kuvo::math::CVector2<float>& result, ZEF::Entity* entity,
                              const std::string& tag, ZEF::EntityManager* manager, bool* found = nullptr);
// The same, counting disabled hotspots too and only scaling the offset, never rotating it.
void GetEntityHotspotPositionUnrotated(kuvo::math::CVector2<float>& result, ZEF::Entity* entity,
                                       const std::string& tag, ZEF::EntityManager* manager,
                                       bool* found = nullptr);

// The offset of the entity's first hotspot carrying the tag, enabled or not (its sprite's named hotspot
// when it names one), neither scaled nor rotated; (0, 0) without one.
kuvo::math::CVector2<float> GetEntityHotspotOffset(ZEF::Entity* entity, const std::string& tag,
                                                   ZEF::EntityManager* manager);

// value * GUI_HP_MULTIPLIER rounded half away from zero, with "+" when 0 or more: 0.1 -> "+3".
std::string FormatGuiHpDelta(float value);
