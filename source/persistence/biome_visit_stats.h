#pragma once
// The statistics of the current biome visit: what the run has gathered since the baseline a script
// stored in the player-statistics record. The running game's statistics are built above this library
// (player entity, play time, world), so the game sets their source; until it does, the current
// statistics are a new record.

#include "persistence/game_stats.h"

#include <functional>

// a is the later state, b the earlier one. Counters, death position and play time are a - b; dead is
// either's; world seed is a's; the killer texts are b's; hp, playtime_str and gold_infinite stay as
// in a new record.
GameStats SubtractGameStats(const GameStats& a, const GameStats& b);

// The player-statistics record of the running game (one per process); its biome_baseline is the
// baseline of the visit.
impl::ConfigPlayerStats& GetPlayerStatsRecord();

// The source of the running game's statistics; an empty function removes it.
void SetCurrentGameStatsSource(std::function<GameStats()> source);
GameStats GetCurrentGameStats();

// SubtractGameStats(GetCurrentGameStats(), biome_baseline); keeps no state.
GameStats GetBiomeStats();
