#pragma once
// Connects the status room to the running game when a world is loaded: the player's drugs reach the
// post-processing drug record and the drugged sound, the tunables are copied in; cleared when the world
// goes.

class GameWorld;

void InstallStatusContext(GameWorld& world);
void ClearStatusContext();
