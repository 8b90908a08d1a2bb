#pragma once
// RegisterGameComponents: call once from the program (any time before entities are made). The call
// itself does nothing; it makes the linker keep the file whose static initialisers register all 153
// component types of the game.

void RegisterGameComponents();
