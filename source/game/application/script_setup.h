#pragma once
// Connects the script host to the game: the services its functions read (frame clock, tunables,
// statistics, persistent flags, material names), the script states of the biome spawn scripts and the
// script component system; and the script work of each frame.

class CellFactory;
class PersistentFlagManager;

// At start-up, before the world loads. `flags` and `cells` may be given later (SetScriptWorld).
void InstallScripting();
// The persistent flags and the materials of the loaded world.
void SetScriptWorld(PersistentFlagManager* flags, const CellFactory* cells);
// The globals step's script work: the global state's due time-outs, then up to seven queued spawn
// calls.
void RunFrameScripts();
