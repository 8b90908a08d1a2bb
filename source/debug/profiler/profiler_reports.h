#pragma once
// The frame profiler's statistics written out for developers: a ";" table of every scope name, a
// plain text list, and a history table that gains one time-stamped column of averages per run, so that
// runs compare side by side. Names with the largest total time come first. Times are milliseconds.
// "-profiler_file <name>" writes all three at the program's end. Main thread only.

#include "procedural_utils/biome/csv_table.h"
#include "zoru/frame_profiler.h"

#include <cstdint>
#include <map>
#include <memory>
#include <string>

using ProfilerStatistics =
    std::map<std::string, std::unique_ptr<SimpleProfilerGlobal::TProfilerData>, std::less<>>;

// "name;average;max;total;call#;" and one such line per name.
bool WriteProfilerReportCsv(const std::string& path, const ProfilerStatistics& statistics);
// "name: average a, max m, total t, call# n" per name; with echo, also to the logger.
bool WriteProfilerReportText(const std::string& path, bool echo, const ProfilerStatistics& statistics);
// A new file gets "function_name;<stamp>;" and a row "name;average;" per name. An existing one is read
// back and written again with the new stamp and each listed name's average (0 for a name no longer
// measured) added to its rows; rows without a name are dropped, names it does not list are not added.
// An existing file that cannot be read is left as it is (false, logged).
bool WriteProfilerHistoryCsv(const std::string& path, const ProfilerStatistics& statistics);
// The local time as YYYYMMDD-HHMMSS.
std::string GetTimeStampString();
// The history's reader. The width is the most separators one line holds (a file of these writers ends
// every cell with one); the lines are the rows. Empty pieces of a line are dropped, so the pieces after
// one move a cell to the left; the rest are trimmed of blanks, tabs and line ends, and pieces beyond the
// width are ignored. An empty path, or a file that cannot be opened (logged), gives an empty table.
NamedListRecord LoadProfilerCsv(const std::string& path, char separator);
// The same over a text already read (the fuzz target's entry). A table of more than this many cells
// is not read: the empty table, logged.
inline constexpr std::int64_t kMostProfilerCsvCells = std::int64_t{1} << 20;
NamedListRecord ParseProfilerCsv(const std::string& text, char separator);
// The three reports of the profiler's statistics: <name>.csv, <name>.txt and <name>_history.csv. False
// (logged) when any was not written whole.
bool WriteProfilerReports(const std::string& name);
