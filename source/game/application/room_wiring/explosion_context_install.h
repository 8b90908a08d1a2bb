#pragma once
// Connects explosions and game effects to the running game when a world is loaded: the cell world's
// explosion requests, the projectiles' explosions and the bodies' impact reactions (cracks, explosions,
// falling apart) go to the explosion factory and the entities; the factory gets the sound, the screen
// shake, the tunables and a generator seeded from the session. When the world goes the factory's queues are
// emptied, so that no explosion of this world goes off in the next.

class GameWorld;

void InstallExplosionContext(GameWorld& world);
void ClearExplosionContext(GameWorld* world);
