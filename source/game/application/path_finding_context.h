#pragma once
// Path finding in the running game: the route searches over the world's path-finding grid, run on the
// update pool. The frame step PathFindingWait waits for the searches' worker early in every frame;
// PathFindingStart starts the next run. The debug settings switch the drawn routes on. Main thread.

class GameWorld;

void InstallPathFinding(GameWorld& world);
// Before the world goes: waits for the worker and forgets the searches.
void ReleasePathFinding();
