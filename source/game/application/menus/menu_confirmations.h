#pragma once
// The pause menu's confirmations before a run ends: a new game and a daily run. "No" goes back to the
// pause menu; "yes" fades to black and restarts the program. And the question before a game saved by
// an older version is continued. Main thread only.

class ImGuiContext;

void ShowNewGameConfirm(ImGuiContext& context);
void ShowDailyRunConfirm(ImGuiContext& context);

// One frame of the question whether to keep a save from an older version: 1 while it is open, 0 once
// it is kept; "no" fades out into a new game.
int ShowOldSaveGamePrompt();
