#pragma once
// The pause menu's confirmations before a run ends: a new game and a daily run. "No" goes back to the
// pause menu; "yes" fades to black and restarts the program. Main thread only.

class ImGuiContext;

void ShowNewGameConfirm(ImGuiContext& context);
void ShowDailyRunConfirm(ImGuiContext& context);
