#pragma once
// The cell world's vegetation sprites, installed by the game world: settled powder cells whose material
// names a vegetation sprite grow it into the plant layer of the world's sprite container, once the
// world's rendering exists.

class GameWorld;

// The world's cell world keeps the hooks; they read the world's rendering at each request. The loader
// installs them right after making the world.
void InstallVegetationSprites(GameWorld& world);
