/*
 * Computes the statistics of a biome visit as the difference between the current run and a stored
 * baseline. The current values come from an installable callback and the baseline from the
 * process-wide player record, so nothing is cached and each request reflects both as they are at
 * that moment.
 */
#include "persistence/biome_visit_stats.h"

#include <utility>

namespace {

std::function<GameStats()>& CurrentStatsSource()
{
    static std::function<GameStats()> source;
    return source;
}

} // namespace

// With 150 gold now and 100 in the baseline, the result holds 50. Fields not assigned here keep
// the defaults of a new GameStats.
GameStats SubtractGameStats(const GameStats& a, const GameStats& b)
{
    GameStats result;
    result.dead = a.dead || b.dead;
    result.death_count = a.death_count - b.death_count;
    result.world_seed = a.world_seed;
    result.killed_by = b.killed_by;
    result.killed_by_extra = b.killed_by_extra;
    result.death_pos = {a.death_pos.x - b.death_pos.x, a.death_pos.y - b.death_pos.y};
    result.playtime = a.playtime - b.playtime;
    result.places_visited = a.places_visited - b.places_visited;
    result.enemies_killed = a.enemies_killed - b.enemies_killed;
    result.heart_containers = a.heart_containers - b.heart_containers;
    result.gold = a.gold - b.gold;
    result.gold_all = a.gold_all - b.gold_all;
    result.items = a.items - b.items;
    result.projectiles_shot = a.projectiles_shot - b.projectiles_shot;
    result.kicks = a.kicks - b.kicks;
    return result;
}

impl::ConfigPlayerStats& GetPlayerStatsRecord()
{
    static impl::ConfigPlayerStats record;
    return record;
}

void SetCurrentGameStatsSource(std::function<GameStats()> source)
{
    CurrentStatsSource() = std::move(source);
}

GameStats GetCurrentGameStats()
{
    const std::function<GameStats()>& source = CurrentStatsSource();
    // An empty std::function tests false, which covers both a source never set and one removed.
    return source ? source() : GameStats();
}

GameStats GetBiomeStats()
{
    return SubtractGameStats(GetCurrentGameStats(), GetPlayerStatsRecord().biome_baseline);
}
