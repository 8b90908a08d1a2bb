#pragma once
// The small panels of the menus: the controls help picture, the update notice and the release notes.
// Main thread only.

class ImGuiContext;

// Whether Return or space went down this frame: the keys a player presses for a notice's one OK.
bool OkKeyJustDown();
// The keyboard-and-mouse or the gamepad help picture at the layout cursor.
void DrawControlsHelp(ImGuiContext& context);
// The corner notice while the update check knows a newer version; a click opens the release notes page.
void DrawUpdateNotice(ImGuiContext& context);
// The release notes for one frame; modal: with an OK button, false on the frame it closes.
bool DrawReleaseNotes(ImGuiContext& context, bool modal);
void ShowReleaseNotesFromMenu(ImGuiContext& context);
// The release notes before the game of a new version starts: 1 while they stay open, 0 once closed.
int ShowReleaseNotesAtStart();
