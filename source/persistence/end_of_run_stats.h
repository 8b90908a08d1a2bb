#pragma once
// The end of a run: the finished run folded into the all-time record. The session record takes the run
// with a readable cause of death ("Grazer's melee"), the highest record keeps the best of all runs and
// the global record their totals; the totals stop at the 32-bit maximum instead of wrapping.

#include "persistence/game_stats.h"

#include <functional>
#include <string>

struct EndOfRunFlags
{
    bool completed = false;      // the run flag "ending_game_completed"
    bool infinite_gold = false;  // the world state's infinite gold
    bool stats_disabled = false; // statistics were off for this run
};

using TranslateText = std::function<std::string(const std::string&)>;

// "killer | cause" as a sentence: underscores become spaces, the killer is translated, capitalised and
// made possessive ("Grazer's melee", "Cave folks' spear"); without a killer the cause alone; a killer
// "NULL" gives the second piece as it is; with extra, "<extra> and <cause>".
std::string ReadableCauseOfDeath(const std::string& killed_by, const std::string& extra,
                                 const TranslateText& translate);
// Whole seconds as "h:mm:ss" (3725.9 gives "1:02:05").
std::string FormatPlaytime(double seconds);
// Folds the run of `player` into global's session, highest and global records.
void BuildDeathStats(GlobalStats& global, const impl::ConfigPlayerStats& player, const EndOfRunFlags& flags,
                     const TranslateText& translate);
