#pragma once
// The running game's part in a player's polymorph: the hooks through which the game effects hand the
// player's slot to a new form and back (DeathMatch::PolymorphEntity and ReplacePlayerEntity,
// player_polymorph.cpp), the world seed that orders the random forms, and the polymorph's log texts.

#include <cstdint>

class DeathMatch;

void InstallPolymorphHooks(DeathMatch& application, uint32_t world_seed);
