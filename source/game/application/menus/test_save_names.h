#pragma once
// The names of the developer's prepared player files: a file's name tells where its player starts,
// "<any>,<any>,<biome>,<x>,<y>" (y and, for a boss arena, x); any other name keeps the start chosen
// before. The names come from a folder listing, so only plain names directly inside it are entries.

#include "utils/math/vector2.h"

#include <optional>
#include <string>

// The start a file of this name gives (its name without folder and extension): a five-part name with
// numeric fourth and fifth parts gives them (whole numbers), shifted by (150, -200) when the third part
// names a boss arena and otherwise with x replaced by `spawn_x`; any other name, or a start outside the
// world's bounds (logged), gives `current`.
std::optional<kuvo::math::CVector2<float>>
TestSaveSpawn(const std::string& name, std::optional<kuvo::math::CVector2<float>> current, float spawn_x);
// The file name without its folder and extension.
std::string TestSaveName(const std::string& path);
// The biome a file of this name is in: its third part (empty for a name of fewer parts).
std::string TestSaveBiome(const std::string& name);
// Whether the listed path names a file directly inside the folder ("folder/" + a plain name): anything
// else (a deeper path, "." or "..", a backslash) is never offered, so a choice cannot leave the folder.
bool IsEntryOfFolder(const std::string& folder, const std::string& path);
