#pragma once
// Fills the item systems' context from the running game: the clock, the translations, the sounds, the
// tunables the items read and the pick-up hint line drawn on the GUI. Made with the game's GUI.

void InstallItemContext();
void ClearItemContext();
