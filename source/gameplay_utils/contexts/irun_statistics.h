#pragma once
// IRunStatistics: where the game statistics system puts what it counts. The records (the run of the
// session, the all-time record with its key counters, one record of deaths and kills per kind of entity)
// and their files live above gameplay; the game installs the store in the status context. Main thread
// only.

#include "utils/math/vector2.h"

#include <string>

// What the player's death hands to the store: the run's last values before it is folded into the
// all-time record.
struct PlayerDeathFacts
{
    std::string extra_death_msg;
    kuvo::math::CVector2<float> death_pos;
    bool has_wallet = false;
    int money = 0;
    int money_spent = 0;
    bool has_hp = false;
    int hp = 0; // the most hit points as the interface shows them
};

class IRunStatistics
{
public:
    virtual ~IRunStatistics() = default;

    // Whether statistics are recorded now (a daily run always; not with saving disabled, nor once the
    // player's lives are used up).
    virtual bool AreStatsEnabled() = 0;
    // A "$" key through the translations; any other text as it is.
    virtual std::string Translate(const std::string& text) = 0;
    // Adds one to the all-time key counter; the count before.
    virtual int IncrementKeyValue(const std::string& key) = 0;

    // [SECTION] The record of one kind of entity ("??STA/stats_<name>.xml"), read on first use
    virtual void TouchKindRecord(const std::string& file) = 0;
    virtual void CountDeath(const std::string& file, const std::string& key) = 0;
    // kills, the victim's kill count and, for the victim "player", player kills.
    virtual void CountKill(const std::string& file, const std::string& victim) = 0;

    // [SECTION] The session's run
    // The run's file from now on; an existing one continues the run.
    virtual void StartRun(const std::string& run_file) = 0;
    virtual void SetKilledBy(const std::string& text) = 0;
    virtual void CountEnemyKilled() = 0;
    // An item entry; "Gold nugget" counts nothing, "Extra max health" a heart container, others an item.
    virtual void AddPickedUpItem(const kuvo::math::CVector2<float>& pos, const std::string& name) = 0;
    // One more visit of the biome; the first one counts a place visited.
    virtual void VisitBiome(const std::string& name) = 0;
    virtual void CountKick() = 0;
    // One more projectile the player launched.
    virtual void CountProjectileShot() = 0;
    // Refreshes and saves the run, folds it into the all-time record, and ends the run's file.
    virtual void PlayerDied(const PlayerDeathFacts& facts) = 0;
};
