#pragma once
// The death of a player as the application sees it (PlayerSlots::OnPlayerDeath, player_death.cpp) and the
// small queries about the current run that the game-over screen and the frame use.

#include <functional>
#include <string>

namespace ZEF {
class Entity;
}

// base + a drawn number in 0..32767 + "." + extension, drawn again while such a file exists; empty when
// every number is taken.
std::string MakeUniqueRandomFileName(const std::string& base, const std::string& extension);
// The player's fading image, facing as the entity faced; nothing for null.
void SpawnPlayerDisappearEffect(ZEF::Entity* entity);
// Told once when the last player's death ends the run (the menus reset their game-over screen); unset,
// nobody is told.
void SetRunEndedHook(std::function<void()> hook);
// The world state's run flags hold the name; false without a world state.
bool GameHasFlagRunNative(const std::string& name);
// The orbs found in this run; 0 without a world state.
int GetOrbCountThisRun();
