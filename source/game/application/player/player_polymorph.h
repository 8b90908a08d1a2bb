#pragma once
// The running game's part in a player's polymorph: the hooks through which the game effects hand the
// player's slot to a new form and back (PlayerSlots::PolymorphEntity and ReplacePlayerEntity,
// player_polymorph.cpp), the world seed that orders the random forms, and the polymorph's log texts.

#include <cstdint>

class PlayerSlots;
namespace ZEF {
class Entity;
class EntityManager;
} // namespace ZEF

void InstallPolymorphHooks(PlayerSlots& slots, uint32_t world_seed);
// The new form takes over from the player: the player's statistics (its death says what it was turned
// into), ten frames of protection and, for a creature, the player's controls and light in place of its
// own brain.
void TakeOverPolymorphForm(ZEF::EntityManager& manager, ZEF::Entity* old_entity, ZEF::Entity* new_entity);
