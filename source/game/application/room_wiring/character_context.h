#pragma once
// Hands the running world to the character systems once a world is live: the cell world, the game's
// frame clock and the camera (the physics context), and the controls' key bindings (from the user
// configuration) and screen-to-world transform. Main thread.

class CellRaytracer;
class GameWorld;

void InstallCharacterContext(GameWorld& world);
// The collision pass's raytracer over the new world's chunks, given to the character-collision,
// player-collision and walker systems. In the load, once the world and the systems exist.
void InstallCellRaytracer(GameWorld& world);
// The camera rectangle of this frame, before the systems run.
void RefreshCharacterCamera(const GameWorld& world);
// The frame's wait for the rigid-body step that the world's update queued, before the systems: they read
// and move the bodies, so they must find the step ended however late its worker ran. Without a world
// the wait does nothing.
void InstallRigidBodyWait();
// Before the world goes: nothing points into it any more.
void ClearCharacterContext();
// The collision pass's raytracer while a world is live, else null.
CellRaytracer* GetCellRaytracer();
