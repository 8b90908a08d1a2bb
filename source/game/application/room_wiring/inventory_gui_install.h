#pragma once
// The game's share of the inventory interface: the services it calls (the orbs found, the names of
// materials, the fog of war, the world's darkening, the keyboard) installed at start, and the tunables
// and language values it draws by, refreshed every frame. The item pick-up's hints go through it.

void InstallInventoryGui();
void RefreshInventoryGuiSettings();
