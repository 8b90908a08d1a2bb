#pragma once
// The pause menu's confirmations before a run ends: a new game and a daily run. "No" goes back to the
// pause menu; "yes" fades to black and restarts the program. And the question before a game saved by
// an older version is continued, and the notice before a continue from the autosave. Main thread only.

class ImGuiContext;

void ShowNewGameConfirm(ImGuiContext& context);
void ShowDailyRunConfirm(ImGuiContext& context);

// One frame of the question whether to keep a save from an older version: 1 while it is open, 0 once
// it is kept; "no" fades out into a new game.
int ShowOldSaveGamePrompt();
// The notice at a start after a session that did not end cleanly: 1 while it shows, 0 once its OK has
// faded the screen out and put the autosave back (the game then starts from it).
int ShowAutosavePrompt();
