#pragma once
// RegisterGameComponents: call once from the program (any time before entities are made). The call
// itself does nothing; it makes the linker keep the files whose static initialisers register every
// component type of the game.

void RegisterGameComponents();
