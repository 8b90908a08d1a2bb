/*
 * Turns game events into counts on shared records: kills and deaths go to the record of each kind,
 * the rest mostly to the session's run. StartRun names the run's file, which SaveRun then writes
 * until PlayerDied clears the name. Play time, seed and gold are not counted by events but pulled
 * from the host hooks just before the run is returned or written.
 */
#include "persistence/run_statistics.h"

#include "persistence/biome_visit_stats.h"
#include "persistence/end_of_run_stats.h"
#include "persistence/game_stats_files.h"
#include "persistence/translations.h"
#include "reflection/xml_file.h"
#include "zoru/fileio/file_system.h"

#include <limits>

namespace {

constexpr int kMaxMoney = std::numeric_limits<int>::max();

GameStats& Run()
{
    return GetPlayerStatsRecord().stats;
}

int SaturatingSum(int a, int b)
{
    // Adding in 64 bits keeps the sum from overflowing: 2147483647 + 5 gives 2147483652, which is
    // then cut to 2147483647.
    const long long sum = static_cast<long long>(a) + b;
    return sum > kMaxMoney ? kMaxMoney : static_cast<int>(sum);
}

bool FileExists(const std::string& file)
{
    zoru::FileSystem* files = zoru::GetPlatformFileSystem();
    return (files ? files : zoru::GetFileSystemSingleton())->DoesExist(file);
}

} // namespace

bool RunStatistics::AreStatsEnabled()
{
    return mHost.enabled && mHost.enabled();
}

std::string RunStatistics::Translate(const std::string& text)
{
    return GetTranslations().Translate(text);
}

int RunStatistics::IncrementKeyValue(const std::string& key)
{
    return IncrementStatCounter(key);
}

void RunStatistics::TouchKindRecord(const std::string& file)
{
    GetKillStats(file);
}

void RunStatistics::CountDeath(const std::string& file, const std::string& key)
{
    impl::ConfigStats& record = GetKillStats(file);
    ++record.deaths;
    ++record.death_map[key];
}

void RunStatistics::CountKill(const std::string& file, const std::string& victim)
{
    impl::ConfigStats& record = GetKillStats(file);
    ++record.kills;
    ++record.kill_map[victim];
    if (victim == "player") {
        ++record.player_kills;
    }
}

void RunStatistics::StartRun(const std::string& run_file)
{
    mRunFile = run_file;
    // Without a file the record in memory stays as it is; nothing is reset here.
    if (FileExists(run_file)) {
        LoadXmlFile(GetPlayerStatsRecord(), run_file);
    }
}

void RunStatistics::SetKilledBy(const std::string& text)
{
    Run().killed_by = text;
}

void RunStatistics::CountEnemyKilled()
{
    ++Run().enemies_killed;
}

void RunStatistics::AddPickedUpItem(const kuvo::math::CVector2<float>& pos, const std::string& name)
{
    impl::ConfigItemStats item;
    item.pos = pos;
    item.name = name;
    GetPlayerStatsRecord().item_map.push_back(item);
    // Gold nuggets stay in the item list added above but raise neither counter.
    if (name == "Gold nugget") {
        return;
    }
    if (name == "Extra max health") {
        ++Run().heart_containers;
    } else {
        ++Run().items;
    }
}

void RunStatistics::VisitBiome(const std::string& name)
{
    // The post-increment yields the count before this visit: a new biome gives 0 and raises
    // places_visited, the second visit gives 1 and does not.
    if (GetPlayerStatsRecord().biomes_visited[name]++ <= 0) {
        ++Run().places_visited;
    }
}

void RunStatistics::CountKick()
{
    ++Run().kicks;
}

void RunStatistics::CountProjectileShot()
{
    ++Run().projectiles_shot;
}

void RunStatistics::Refresh(GameStats& run)
{
    run.playtime = mHost.playtime_seconds ? mHost.playtime_seconds() : 0.0;
    run.playtime_str = FormatPlaytime(run.playtime);
    run.world_seed = mHost.world_seed ? mHost.world_seed() : 0u;
}

GameStats RunStatistics::CurrentGameStats()
{
    GameStats& run = Run();
    Refresh(run);
    RefreshGold(run);
    return run;
}

void RunStatistics::RefreshGold(GameStats& run)
{
    int money = 0;
    int spent = 0;
    // A false return leaves all three gold fields alone, so the last known amounts outlive the
    // player. gold_infinite is only ever raised here: once true, a later smaller wallet does not
    // clear it.
    if (mHost.player_wallet && mHost.player_wallet(money, spent)) {
        run.gold = money;
        run.gold_all = SaturatingSum(spent, money);
        if (money == kMaxMoney || (mHost.infinite_gold && mHost.infinite_gold())) {
            run.gold_infinite = true;
        }
    }
}

void RunStatistics::SaveRun()
{
    if (mRunFile.empty() || !AreStatsEnabled()) {
        return;
    }
    // The wallet is read at each write: nothing else refreshes the run's gold during play, and a quit
    // would otherwise keep the 0 the run began with.
    Refresh(Run());
    RefreshGold(Run());
    SaveXmlFile(GetPlayerStatsRecord(), mRunFile, "Stats", false);
}

void RunStatistics::PlayerDied(const PlayerDeathFacts& facts)
{
    // The death facts go into the run before SaveRun, so the written file already holds them.
    GameStats& run = Run();
    run.killed_by_extra = facts.extra_death_msg;
    run.dead = true;
    run.death_pos = facts.death_pos;
    GlobalStats& global = GetGlobalStats();
    if (facts.has_wallet) {
        global.session.gold = facts.money;
        global.session.gold_all = SaturatingSum(facts.money_spent, facts.money);
    }
    if (facts.has_hp) {
        global.session.hp = facts.hp;
    }
    // Called for its refresh, the returned copy being dropped: SaveRun returns early when
    // statistics are off or no run is counted, yet BuildDeathStats below still reads the record.
    CurrentGameStats();
    SaveRun();
    EndOfRunFlags flags;
    flags.completed = mHost.ending_completed && mHost.ending_completed();
    flags.infinite_gold = mHost.infinite_gold && mHost.infinite_gold();
    flags.stats_disabled = !AreStatsEnabled();
    BuildDeathStats(global, GetPlayerStatsRecord(), flags,
                    [](const std::string& text) { return GetTranslations().Translate(text); });
    // Cleared last, since an empty name makes SaveRun do nothing: the finished run's file is not
    // written again until StartRun names one.
    mRunFile.clear();
}
