#pragma once
// The developer's report over session statistics files ("-stats_report <folder>"): every file whose
// path holds "_stats.xml" under the folder (sub-folders first, each listing in name order) is one run;
// runs that ended at (0, 0) are left out. Standard output gets the average play time, the play time by
// depth row and the causes of death with their counts; "death_map.png" in the working folder gets a
// 400 x 400 map of where the runs ended, one pixel per 100 x 100 world pixels around the origin,
// green where most died and red where few did.

#include "utils/safearray/array2d.h"

#include <cstdint>
#include <ostream>
#include <string>
#include <vector>

inline constexpr int kDeathMapSize = 400;

// Appends the statistics files under the folder, depth first.
void CollectStatsFiles(const std::string& folder, std::vector<std::string>& files);
// The grid cell of a world position: (int)(x * 0.01 + 200), truncated toward zero.
int32_t DeathMapCell(float world);
// The cause of a killed_by text: its first "|" piece that is not blank, trimmed; "NULL" stands for the
// whole text.
std::string DeathCause(const std::string& killed_by);
// The map's image from the cell counts (x + y * 400): empty cells transparent.
kuvo::CArray2D<uint32_t> DeathMapImage(const std::vector<int32_t>& counts);

// The report over the folder's files, its text to out; false when the image could not be written.
bool WriteStatisticsReport(const std::string& folder, std::ostream& out);
