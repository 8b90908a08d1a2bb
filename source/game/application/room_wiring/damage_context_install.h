#pragma once
// Hands the damage systems what they need of the layers above gameplay once a world is live: sounds,
// the floating damage numbers, the screen's hurt and drowning overlays, translations, the debug
// setting that keeps players alive, the measured frame rate and the tunables. Main thread.

class GameWorld;

void InstallDamageContext(GameWorld& world);
// Before the world goes.
void ClearDamageContext();
