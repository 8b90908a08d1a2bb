#pragma once
// Small functions of the player character that other systems call too: whether an entity is a player,
// gamepad rumble, showing and hiding the held item, the short form of an animation request, and whether
// a sprite is being tweened. They keep no state; main thread.

#include <string>

namespace as {
class Sprite;
}
namespace ZEF {
class Entity;
class EntityManager;
} // namespace ZEF

// The entity carries the tag "player_unit".
bool IsPlayerEntity(const ZEF::Entity* entity);
// Rumbles the gamepad that drives the entity with (strength, strength) for `seconds`; nothing for a
// negative strength or an entity without a gamepad.
void VibrateGamepad(ZEF::EntityManager* manager, ZEF::Entity* entity, float strength, float seconds);
// Enables (show) or disables the components tagged "enabled_in_hand" of the held item of the entity's
// first enabled Inventory2Component; nothing without a held item. Shown, the item goes to the hand and
// plays "appear", then "default".
void SetHeldItemInHand(ZEF::EntityManager* manager, ZEF::Entity* entity, bool show);
// PlayAnimation(name, priority, fallback, fallback priority, next) of the entity's animators.
bool PlayEntityAnimation(ZEF::Entity* entity, const std::string& name, int priority,
                         const std::string& fallback, int fallback_priority, const std::string& next);
// A live tween animates the sprite (so a second one is not started on it).
bool IsSpriteTweening(const as::Sprite* sprite);
// The camera jumps to the player in the next frame (after a teleport or a load).
void RequestCameraSnap();
