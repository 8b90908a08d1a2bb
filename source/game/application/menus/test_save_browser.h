#pragma once
// The developer's start-up screen for starting the game from prepared player files: it lists the files
// of "_test_saves/" (filtered by a biome word) and a button for the ordinary start. Choosing a file fills
// the game globals' player-file override, which the first player load reads. The list, its reload
// switch and the filter live for the whole run. Main thread only.
//
// A file's name tells where its player starts: "<any>,<any>,<biome>,<x>,<y>" gives the start (y and, for
// a boss arena, x); any other name keeps the start chosen before.

#include "utils/math/vector2.h"

#include <optional>
#include <string>

inline constexpr const char* kTestSavesFolder = "_test_saves/";

// One frame of the browser while the game globals' test-save switch is set: 1 while it stays open, 0
// once a file or the ordinary start was chosen (the switch is then cleared and the menus closed).
int ShowTestSaveBrowser();

// [SECTION] The rules, for the browser and its tests
// The start a file of this name gives (its name without folder and extension): a five-part name with
// numeric fourth and fifth parts gives them (whole numbers), shifted by (150, -200) when the third part
// names a boss arena and otherwise with x replaced by `spawn_x`; any other name gives `current`.
std::optional<kuvo::math::CVector2<float>>
TestSaveSpawn(const std::string& name, std::optional<kuvo::math::CVector2<float>> current, float spawn_x);
// The file name without its folder and extension.
std::string TestSaveName(const std::string& path);
// Whether the listed path names a file directly inside the folder ("folder/" + a plain name): anything
// else (a deeper path, "." or "..", a backslash) is never offered, so a choice cannot leave the folder.
bool IsEntryOfFolder(const std::string& folder, const std::string& path);

// Forgets the listed files (the next frame lists the folder again) and the filter.
void ResetTestSaveBrowser();
