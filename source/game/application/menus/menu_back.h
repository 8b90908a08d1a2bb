#pragma once
// The menus' back action (Escape, the gamepad's menu button): the replay editor's own back, the new
// wand choice closed, an options page left, the top screen popped, or the pause menu opened and
// closed. Main thread only.

// Pops the top screen, or closes an options page, or opens and closes the pause menu.
void MenuBack();
