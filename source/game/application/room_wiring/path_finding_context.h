#pragma once
// Path finding in the running game: the route searches over the world's path-finding grid, run on the
// update pool. The frame step PathFindingWait waits for the searches' worker early in every frame;
// PathFindingStart refreshes the debug overlay, then starts the next run. Main thread.

class GameWorld;
namespace as {
class Sprite;
}
namespace zoru {
class IGraphics;
}

// top_layer and graphics carry the debug overlay; without them it never shows.
void InstallPathFinding(GameWorld& world, as::Sprite* top_layer, zoru::IGraphics* graphics);
// Before the world goes: waits for the worker and forgets the searches.
void ReleasePathFinding();
