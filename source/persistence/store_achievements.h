#pragma once
// The game's side of the store client: starting and stopping it, the one achievements object that asks
// for the player's statistics and remembers whether they arrived, and unlocking an achievement by its
// index in the achievement table. On this platform the store client is a small local layer of our own:
// it always starts, answers the statistics request at the next callback pump (the game pumps once a
// frame), and keeps the unlocked achievements in "??STA/achievements.xml", beside the all-time
// statistics. A file that exists but cannot be read fails the request, so it is never overwritten and
// no achievement is unlocked in that run. Main thread only.

#include "reflection/reflected_record.h"

#include <cstdint>
#include <string>

#define STORE_ACHIEVEMENTS_FILE_MEMBERS(X)                                                                   \
    X(std::string, unlocked, "", kuvo::meta::Plain(), "the unlocked achievements' names, comma-separated")

// The local store's file.
class StoreAchievementsFile : public kuvo::IConfigBase
{
    KUVO_DECLARED_REFLECTED_RECORD(StoreAchievementsFile, STORE_ACHIEVEMENTS_FILE_MEMBERS)
};

inline constexpr const char* kStoreAchievementsFile = "??STA/achievements.xml";
// The store's success code of a statistics answer.
inline constexpr int32_t kStoreResultOk = 1;
// The code of an answer whose file could not be read.
inline constexpr int32_t kStoreResultFail = 2;

// A statistics answer of the store: the game it belongs to and its result code.
struct StoreStatsReceived
{
    uint64_t game_id = 0;
    int32_t result = 0;
};

class StoreAchievements
{
public:
    // Asks the store for the statistics; the answer comes with the next callback pump.
    explicit StoreAchievements(uint64_t game_id);

    // An answer for another game changes nothing; a failed one is logged and leaves the statistics
    // unavailable.
    void OnUserStatsReceived(const StoreStatsReceived& answer);
    // False while the statistics have not arrived; otherwise sets the achievement and returns whether
    // the store kept it.
    bool SetAchievement(const std::string& name);

    uint64_t GetGameId() const { return mGameId; }
    bool HasStatsReceived() const { return mStatsReceived; }

private:
    uint64_t mGameId = 0;
    bool mStatsReceived = false;
};

// Starts the store client and makes the achievements object; false when the store cannot run.
bool StartStore();
// Delivers the store's waiting answers (the game calls it once a frame).
void RunStoreCallbacks();
// Unlocks the achievement of that index of the table ("BEAT_THE_GAME" is 0); false without a running
// store, before the statistics arrived, or for an index outside the table.
bool UnlockAchievement(int index);
bool IsStoreRunning();
// Stops the store client and deletes the achievements object; nothing when it never started.
void ShutdownStore();

// The achievements the local store holds as unlocked, in the order they were unlocked.
std::string GetUnlockedStoreAchievements();
