#pragma once
// Connects the status room to the running game when a world is loaded: the player's drugs reach the
// post-processing drug record and the drugged sound, the tunables are copied in, and the run's
// statistics store is installed, which is also the source of the current statistics (scripts, the
// game-over screen) and the writer of the session's run file. Cleared when the world goes; the store
// itself stays, so that the exit still writes the run.

class GameWorld;

void InstallStatusContext(GameWorld& world);
// Whether the run's statistics are recorded: always in a daily run; never with the debug interface on,
// with saving switched off or once the player's lives are spent.
bool AreRunStatsEnabled();
void ClearStatusContext();
