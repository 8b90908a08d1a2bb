#pragma once
// RegisterGameSystems: call once from the program before the first world load. The call itself does
// nothing; it makes the linker keep the file whose static initialisers register the game's systems
// with the system manager.

void RegisterGameSystems();
