#pragma once
// The player's controls hear the mouse as one of the game's mouse listeners (priority 400, after every
// interface), so that a click or wheel notch an interface takes never fires, kicks or switches items.

// Makes the controls' listener (once) and hands its view of the mouse to the controls.
void InstallControlsMouse();
// Drops the listener; the controls then read the platform mouse again.
void ClearControlsMouse();
