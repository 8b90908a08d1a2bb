#pragma once
// The electricity and material systems' hooks into the game (sounds), installed when a world is loaded
// and cleared when it goes.

void InstallElectricityContext();
void ClearElectricityContext();
