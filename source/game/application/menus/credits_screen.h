#pragma once
// The credits: "data/credits.txt" scrolling up over the screen, under the heading and our three names
// in a new order at every start. From the pause menu they start below the bottom edge, scroll to their
// end and stay there; at the end of a completed game they close with "...And You!", the credits music
// and a fade, and report when they are done. Space (or the gamepad's A) scrolls faster. Main thread only.

class ImGuiContext;

// One frame; 0 once the game-over credits have finished, else 1.
int DrawCreditsScreen(ImGuiContext& context, bool from_game_over);
// The stack entry of the pause menu's "$menu_credits".
void ShowCreditsFromMenu(ImGuiContext& context);
// The next menu frame starts the credits from the beginning.
void RestartCreditsFromMenu();
