#pragma once
// Fills the contexts of the projectile and wand systems from the running game (screen shake, sounds,
// in-world notices, tunables) when a world is loaded, and empties them when it goes.

class GameWorld;

void InstallWeaponContexts(GameWorld& world);
void ClearWeaponContexts();
