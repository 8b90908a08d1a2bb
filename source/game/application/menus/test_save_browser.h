#pragma once
// The developer's start-up screen for starting the game from prepared player files: it lists the files
// of "_test_saves/" (filtered by a biome word) and a button for the ordinary start. Choosing a file fills
// the game globals' player-file override, which the first player load reads. The list, its reload
// switch and the filter live for the whole run; the files' names tell where their players start
// (test_save_names.h). Main thread only.

inline constexpr const char* kTestSavesFolder = "_test_saves/";

// One frame of the browser while the game globals' test-save switch is set: 1 while it stays open, 0
// once a file or the ordinary start was chosen (the switch is then cleared and the menus closed).
int ShowTestSaveBrowser();

// Forgets the listed files (the next frame lists the folder again) and the filter.
void ResetTestSaveBrowser();
