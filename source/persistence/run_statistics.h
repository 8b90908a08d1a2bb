#pragma once
// RunStatistics: the store of the game statistics system over the statistics records of this library:
// the kinds' death and kill records (GetKillStats), the session's run (GetPlayerStatsRecord, written to
// the run's file) and the all-time record (GetGlobalStats). What only the running game knows (whether
// statistics are on, the play time, the seed, the player's wallet, infinite gold, the finished ending)
// comes through the host hooks; an unset hook reads as off, 0 or none. Main thread only.

#include "gameplay_utils/contexts/irun_statistics.h"
#include "persistence/game_stats.h"

#include <functional>
#include <string>

struct RunStatisticsHost
{
    std::function<bool()> enabled;
    std::function<double()> playtime_seconds;
    std::function<unsigned int()> world_seed;
    std::function<bool()> infinite_gold;
    std::function<bool()> ending_completed;
    // The player's money and money spent; false without a player with a wallet.
    std::function<bool(int& money, int& spent)> player_wallet;
};

class RunStatistics final : public IRunStatistics
{
public:
    explicit RunStatistics(RunStatisticsHost host) : mHost(std::move(host)) {}

    bool AreStatsEnabled() override;
    std::string Translate(const std::string& text) override;
    int IncrementKeyValue(const std::string& key) override;
    void TouchKindRecord(const std::string& file) override;
    void CountDeath(const std::string& file, const std::string& key) override;
    void CountKill(const std::string& file, const std::string& victim) override;
    void StartRun(const std::string& run_file) override;
    void SetKilledBy(const std::string& text) override;
    void CountEnemyKilled() override;
    void AddPickedUpItem(const kuvo::math::CVector2<float>& pos, const std::string& name) override;
    void VisitBiome(const std::string& name) override;
    void CountKick() override;
    void CountProjectileShot() override;
    void PlayerDied(const PlayerDeathFacts& facts) override;

    // The run record refreshed (play time, its text, the seed, the player's gold): the current
    // statistics that scripts and the game-over screen read.
    GameStats CurrentGameStats();
    // Writes the run to its file, with the player's gold as it stands, while a run is counted and
    // statistics are on.
    void SaveRun();
    const std::string& GetRunFile() const { return mRunFile; }

private:
    void Refresh(GameStats& run);
    // gold, gold_all and gold_infinite from the player's wallet; kept as they were without a player.
    void RefreshGold(GameStats& run);

    RunStatisticsHost mHost;
    std::string mRunFile;
};
