#pragma once
// Connects the script host to the game: the services its functions read (frame clock, tunables,
// statistics, persistent flags, material names), the script states of the biome spawn scripts and the
// script component system; and the script work of each frame.

class CellFactory;
class GameWorld;
class PersistentFlagManager;

// At start-up, before the world loads. `flags` and `cells` may be given later (SetScriptWorld).
void InstallScripting();
// The persistent flags and the materials of the loaded world.
void SetScriptWorld(PersistentFlagManager* flags, const CellFactory* cells);
// The globals step's script work: the global state's due time-outs (the queued spawn calls run from the
// director's step).
void RunFrameScripts();
// Makes the director on the first call and starts it for the game of the world being loaded, which its
// first look reads before the load hands the world over.
void InstallGameDirector(GameWorld& world);
// Queues the areas the cell world finished this frame for the director.
void QueueNewAreas(GameWorld& world);
