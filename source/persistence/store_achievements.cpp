#include "persistence/store_achievements.h"

#include "reflection/xml_file.h"
#include "utils/logger/logger.h"
#include "utils/string/string_utils.h"
#include "zoru/fileio/file_system.h"

#include <array>
#include <memory>
#include <vector>

KUVO_DEFINE_REFLECTED_RECORD(StoreAchievementsFile);

namespace {

// The local store's number for this game; its answers carry it.
constexpr uint32_t kLocalStoreAppId = 0x546f6c76u;
constexpr std::array<const char*, 1> kAchievementNames = {"BEAT_THE_GAME"};

// [SECTION] The local store client
struct LocalStore
{
    bool running = false;
    std::unique_ptr<StoreAchievements> achievements;
    std::vector<StoreStatsReceived> answers;
    // The unlocked names; the file is written only when it was read (or was not there).
    std::vector<std::string> unlocked;
    bool file_readable = false;
};

LocalStore& Store()
{
    static LocalStore store;
    return store;
}

zoru::FileSystem& Files()
{
    zoru::FileSystem* files = zoru::GetPlatformFileSystem();
    return files != nullptr ? *files : *zoru::GetFileSystemSingleton();
}

// Reads the file into the unlocked names; false when it exists but holds no record.
bool ReadStoreFile(LocalStore& store)
{
    store.unlocked.clear();
    if (!Files().DoesExist(kStoreAchievementsFile)) {
        return true;
    }
    StoreAchievementsFile file;
    if (!LoadXmlFile(file, kStoreAchievementsFile)) {
        return false;
    }
    for (const std::string& name : SplitString(",", file.unlocked)) {
        store.unlocked.push_back(name);
    }
    return true;
}

// The names as the file keeps them, comma-separated.
std::string JoinNames(const std::vector<std::string>& names)
{
    std::string text;
    for (const std::string& name : names) {
        text += (text.empty() ? "" : ",") + name;
    }
    return text;
}

bool WriteStoreFile(const LocalStore& store)
{
    StoreAchievementsFile file;
    file.unlocked = JoinNames(store.unlocked);
    return SaveXmlFile(file, kStoreAchievementsFile, "StoreAchievements", false);
}

// The store's own side of a statistics request: read the file now, answer at the next pump.
bool RequestCurrentStats(uint64_t game_id)
{
    LocalStore& store = Store();
    store.file_readable = ReadStoreFile(store);
    store.answers.push_back({game_id, store.file_readable ? kStoreResultOk : kStoreResultFail});
    return true;
}

// The store's side of setting and storing: false when the file could not be read or written.
bool StoreAchievement(const std::string& name)
{
    LocalStore& store = Store();
    if (!store.file_readable) {
        return false;
    }
    for (const std::string& held : store.unlocked) {
        if (held == name) {
            return true;
        }
    }
    store.unlocked.push_back(name);
    return WriteStoreFile(store);
}

} // namespace

// [SECTION] The achievements object
StoreAchievements::StoreAchievements(uint64_t game_id) : mGameId(game_id)
{
    const bool requested = RequestCurrentStats(game_id);
    logger << "Store - RequestCurrentStats() returned " << (requested ? "1" : "0") << "\n";
}

void StoreAchievements::OnUserStatsReceived(const StoreStatsReceived& answer)
{
    if (answer.game_id != mGameId) {
        return;
    }
    if (answer.result != kStoreResultOk) {
        logger << "Store - RequestStats - failed " << answer.result << "\n";
        return;
    }
    logger << "Store - Received stats and achievements from the store\n";
    mStatsReceived = true;
}

bool StoreAchievements::SetAchievement(const std::string& name)
{
    if (!mStatsReceived) {
        return false;
    }
    return StoreAchievement(name);
}

// [SECTION] Start, pump, unlock, stop
bool StartStore()
{
    LocalStore& store = Store();
    store.running = true;
    logger << "Store client initialized\n";
    store.achievements = std::make_unique<StoreAchievements>(kLocalStoreAppId);
    return true;
}

void RunStoreCallbacks()
{
    LocalStore& store = Store();
    std::vector<StoreStatsReceived> answers;
    answers.swap(store.answers);
    if (!store.achievements) {
        return;
    }
    for (const StoreStatsReceived& answer : answers) {
        store.achievements->OnUserStatsReceived(answer);
    }
}

bool UnlockAchievement(int index)
{
    LocalStore& store = Store();
    if (index < 0 || index >= static_cast<int>(kAchievementNames.size())) {
        return false;
    }
    if (!store.running || !store.achievements) {
        return false;
    }
    return store.achievements->SetAchievement(kAchievementNames[static_cast<size_t>(index)]);
}

bool IsStoreRunning()
{
    return Store().running;
}

void ShutdownStore()
{
    LocalStore& store = Store();
    store.achievements.reset();
    store.answers.clear();
    store.unlocked.clear();
    store.file_readable = false;
    store.running = false;
}

std::string GetUnlockedStoreAchievements()
{
    return JoinNames(Store().unlocked);
}
