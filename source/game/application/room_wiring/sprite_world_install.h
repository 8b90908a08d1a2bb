#pragma once
// Gives the light, torch and fog-of-war systems the loaded world (its fog map, world tree, biomes,
// path-finding grid, clocks, light and emissive layers, the stain atlas), and takes it back before the
// world goes.

class GameWorld;
class WorldRendering;

void InstallSpriteWorld(GameWorld& world, WorldRendering* rendering);
void ReleaseSpriteWorld(WorldRendering* rendering);
