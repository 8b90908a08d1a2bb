#pragma once
// Placing the players after a load: the frame's wait-for-chunks step brings the camera-bound entities
// back once the chunks under the camera's corners exist, and the place-players step, until the first
// player stands placed, keeps the camera on each player and, once the world within 128 cells of it is
// loaded, puts a new player (or every player, with DESIGN_PLAYER_ALWAYS_TELEPORT_TO_GROUND) on the
// first ground below it. Main thread.

#include <vector>

namespace ZEF {
class Entity;
}
class PlayerSlots;
class GameWorld;

// Installs the two steps' bodies for the world; the flags start as at process start.
void InstallPlayerPlacement(PlayerSlots& slots, GameWorld& world);
void ReleasePlayerPlacement();
// Whether the players of this load stand placed.
bool ArePlayersPlaced();

// The items let go by a new player's start: they hover on the ground below them once the new player is
// put on its ground (the start's height differs from world to world).
void OnStartItemsReleased(const std::vector<ZEF::Entity*>& items);

// The player loader's notice: the steps wait for the chunks again; a new player (or one from a test save,
// whose fixed start may lie inside a hill) is put on the ground when DESIGN_PLAYER_START_TELEPORT_TO_GROUND
// is on.
void OnPlayerLoadedForPlacement(bool to_ground);
