#pragma once
// Starting a game: the world loads as one job on the secondary pool (on the calling thread with
// single-threaded loading) while the frame goes on without a world; the frame that sees the load
// finished hands the world to the game. Loading builds the systems, the game world and the world state
// (continued from "??SAV/world_state.vadiriruv" when it exists, else generated) and arms the session:
// the player slots, the director, the death listener, the spawn countdown, the black screen and the demo
// countdown. The main thread reads none of it before the status is 0. At exit the world state, the
// stream information and the streamed world are saved.

#include "game/application/game_state/load_status.h"

class DeathMatch;
class GameWorld;

// Installs the loading as the application's start-new-game hook, the world's frame steps and the exit
// saves.
void InstallWorldLoading();
void StartLoading(DeathMatch& application);
// The load itself, on whichever thread runs it; that thread counts as main for the profiler meanwhile.
void LoadWorld(DeathMatch& application);
// The main thread's side once the load status is 0: the load's pictures go to the device, the game
// world goes live, and a first start takes the display's size.
void FinishLoading(DeathMatch& application);
// FinishLoading when a started load is done and not yet finished; whether it ran.
bool FinishLoadingIfDone(DeathMatch& application);
// The exit step: players, world state, stream information and the streamed world, when saving is allowed.
void SaveWorldAtExit(DeathMatch& application);
// Frees the game world once no job can reach it any more.
void ReleaseLoadedWorld();
// The world the load made, before and after the hand-over publishes it; null before a load.
GameWorld* GetWorldOfTheLoad();
