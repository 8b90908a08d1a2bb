#pragma once
// The player takes over a creature outright (not as a polymorph form: no statistics, no protection):
// a worm gets the player's controls and worm steering, an animal that already has controls is steered
// through them and becomes the first player slot's entity; both get the player's light. Each brain is
// switched off quietly (no disabled event), so its system sees the change only by its flag.

class PlayerSlots;
namespace ZEF {
class Entity;
class EntityManager;
} // namespace ZEF

// Nothing for null, for an animal without controls, or for a creature with neither brain.
void TakeControlOfCreature(PlayerSlots& slots, ZEF::EntityManager& manager, ZEF::Entity* entity);
