#pragma once
// Small services that the creature and player systems call from their per-component updates: movement
// locks from game effects, the animal AI's state stack and stuck check, the controls' fly and run
// buttons, and whether stains show. None keeps state. Functions without a manager argument read the
// global entity manager; a null entity changes nothing and gives the neutral answer named.

#include <cstdint>

namespace ZEF {
class Entity;
} // namespace ZEF

class AnimalAIComponent;
class StatusEffectDataComponent;

// False when a child of the entity (one level down) has an enabled game effect with disable_movement
// set; true otherwise, also without children or without an entity.
bool CanAnimalMove(ZEF::Entity* entity);
// Whether the state is the AI's current ai_state or the state of any entry of its state stack.
bool IsAnimalAIStateActiveOrQueued(ZEF::Entity* entity, const AnimalAIComponent& ai, int32_t state);
// Restarts the stuck check: the movement area shrinks to the entity's position and the AI gives up no
// earlier than 60 frames after `frame`, the game's current frame.
void ResetAnimalAIMovementArea(ZEF::Entity* entity, AnimalAIComponent& ai, int32_t frame);

// On every enabled controls component: a fly button that goes down notes `frame`, the game's current
// frame; then the button is `fly` and the flying target height `target_y`.
void SetControlsFlying(ZEF::Entity* entity, bool fly, float target_y, int32_t frame);
// On every enabled controls component: the run button is `run`.
void SetControlsRunning(ZEF::Entity* entity, bool run);

// Index of the invisibility stain in stain_effects (its flag bit 8192, at bit position + 1).
inline constexpr int kInvisibilityStainIndex = 14;
// Whether any stain other than invisibility has an amount of 0.15 or more.
bool HasVisibleStains(const StatusEffectDataComponent& status);
