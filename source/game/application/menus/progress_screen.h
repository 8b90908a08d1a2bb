#pragma once
// The progress page of the pause menu: what every run so far has found, read from the persistent
// flags (perks picked, wand actions seen, orbs, endings) and the statistics (creatures killed, one icon
// per picture in "data/ui_gfx/animal_icons/"). It writes nothing. Main thread only.

#include <string>

class ImGuiContext;

void DrawProgressScreen(ImGuiContext& context);
// "37.5%" for 3 of 8: one decimal; 0.0% of nothing.
std::string ProgressPercentText(int count, int total);
