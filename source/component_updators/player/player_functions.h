#pragma once
// Small functions of the player character's systems: whether its ground is oiled, showing and hiding the
// held item, the short form of an animation request, whether a sprite is being tweened, and the camera
// snap. They keep no state; main thread. (Whether an entity is a player and the gamepad rumble, which
// other rooms ask too, are in gameplay_utils.)

#include "gameplay_utils/queries/entity_queries.h"
#include "gameplay_utils/services/entity_gamepad.h"

#include <string>

namespace as {
class Sprite;
}
namespace ZEF {
class Entity;
class EntityManager;
} // namespace ZEF

// The entity has an OILED game effect (its ground is slippery).
bool IsEntityOiled(ZEF::EntityManager* manager, ZEF::Entity* entity);
// The entity's aiming reticles (sprites tagged "aiming_reticle") show only while a gamepad drives it: a
// mouse pointer is its own reticle. Disabled reticle sprites are left as they are.
void UpdateAimingReticleVisibility(ZEF::EntityManager* manager, ZEF::Entity* entity);
// Enables (show) or disables the components tagged "enabled_in_hand" of the held item of the entity's
// first enabled Inventory2Component; nothing without a held item. Shown, the item goes to the hand and
// plays "appear", then "default".
void SetHeldItemInHand(ZEF::EntityManager* manager, ZEF::Entity* entity, bool show);
// PlayAnimation(name, priority, fallback, fallback priority, next, next priority, next fallback) of the
// entity's animators.
bool PlayEntityAnimation(ZEF::Entity* entity, const std::string& name, int priority,
                         const std::string& fallback, int fallback_priority, const std::string& next,
                         int next_priority = 0, const std::string& next_fallback = "");
// A live tween animates the sprite (so a second one is not started on it).
bool IsSpriteTweening(const as::Sprite* sprite);
// The camera jumps to the player in the next frame (after a teleport or a load).
void RequestCameraSnap();
