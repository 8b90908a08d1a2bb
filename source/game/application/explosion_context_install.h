#pragma once
// Connects explosions to the running game when a world is loaded: the cell world's explosion requests
// and the projectiles' explosions go to the explosion factory, which gets the sound, the screen shake,
// the tunables and a generator seeded from the session. When the world goes the factory's queues are
// emptied, so that no explosion of this world goes off in the next.

class GameWorld;

void InstallExplosionContext(GameWorld& world);
void ClearExplosionContext(GameWorld* world);
