#pragma once
// The global statistics and their files. The all-time record lives in memory for the whole run; each
// world load reads "??STA/_stats.xml" (the older plain form) and then "??STA/_stats.vadiriruv" over it,
// and the exit writes the enciphered file (root "GameStats", the statistics pass phrases) and deletes
// the plain one. A damaged or wrongly keyed file is logged by the parser and read as absent.
//
// The kill-statistics files ("Stats" records, plain XML) are kept in a table filled on first use and
// written by FlushStatsFiles.

#include "persistence/game_stats.h"

#include <cstdint>
#include <functional>
#include <string>

// The process-wide all-time record.
GlobalStats& GetGlobalStats();
// Whether LoadGameStats has run in this process; until then nothing is saved.
bool AreGameStatsLoaded();

// Reads the plain file, then the enciphered one, into the global record, each when it exists; then
// the record counts as loaded.
void LoadGameStats();
// Writes the global record enciphered and deletes the older plain file; false when nothing was written
// (not loaded yet, or a failed write, which keeps both previous files).
bool SaveGameStats();

// A copy of the global record, for the game-over screen and the displays of the total death count;
// first the session's run record gets its play time, frame / 60 seconds of game time.
GlobalStats GetGlobalStatsRecord(GameStats& session_run, uint32_t frame);

// One of the key-value counters of the global record: raised by one (the count before is returned; a
// new key counts from 0), or read (0 and found false when absent).
int IncrementStatCounter(const std::string& name);
int GetStatCounter(const std::string& name, bool& found);
int GetStatCounter(const std::string& name);

// The kill-statistics record of a file, read from the file the first time it is asked for.
impl::ConfigStats& GetKillStats(const std::string& path);
// Writes every kill-statistics record (root "Stats") and empties the table, then runs the session
// writer when one is set; false when a file could not be written (each failure is logged).
bool FlushStatsFiles();
// The session file's writer, which the statistics system sets.
void SetSessionStatsWriter(std::function<void()> writer);

// A finished daily run: FlushStatsFiles, then the session's two files (session_prefix + "_kills.xml" and
// + "_stats.xml") are copied into run_folder (made with its parents; a copy replaces an older one, a
// failed copy is logged and the rest goes on), and when the run ended in death one line
// "seed;name;death y;play time;killed by" is appended to the table file.
void WriteDailyRunResult(const std::string& run_folder, const std::string& table_path,
                         const std::string& run_name, const std::string& session_prefix,
                         const GameStats& run);
// WriteDailyRunResult into daily_folder + "/" + world seed + "-" + run name, with the table
// daily_folder + "/daily_runs.csv".
void RecordDailyRun(const std::string& daily_folder, const std::string& run_name, unsigned int world_seed,
                    const std::string& session_prefix, const GameStats& run);
// The same for the run values of the session record (GetPlayerStatsRecord), whose killed_by is the
// stored cause: the readable one of GlobalStats is translated and may hold the table's ";".
void RecordDailyRun(const std::string& daily_folder, const std::string& run_name, unsigned int world_seed,
                    const std::string& session_prefix);
