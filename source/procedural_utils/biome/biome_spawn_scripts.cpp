/*
 * Keeps, for the whole process, which spawn functions the biome scripts have and which calls to
 * them still wait. A manager is made once per script file: it takes the colours of the script
 * table, then its host runs the file, and names and colours resolve to indices into one name list.
 * World generation queues calls by index, and RunPendingSpawnCalls later hands them to the
 * manager, which turns the index back into a name for the host. The managers share the mutex of
 * BiomeSpawnScripts, which is recursive because locked methods call other locked ones.
 */
#include "procedural_utils/biome/biome_spawn_scripts.h"

#include "utils/logger/logger.h"

#include <algorithm>
#include <fstream>
#include <sstream>

namespace worldgen {

bool RecordingScriptHost::RunFile(const std::string& file)
{
    mFile = file;
    // The names are dropped before the file is opened, so after a failed load DefinesFunction
    // answers false for every name.
    mFunctions.clear();
    std::ifstream in(file);
    if (!in) {
        logger_error << "Lua error - couldn't load script file: " << file << "\n";
        return false;
    }
    const std::string keyword = "function ";
    for (std::string line; std::getline(in, line);) {
        // The line must begin with the keyword, so indented or local functions are not found.
        if (line.compare(0, keyword.size(), keyword) != 0) {
            continue;
        }
        const size_t open = line.find('(', keyword.size());
        if (open != std::string::npos) {
            // The name is what lies between keyword and bracket: in "function init(x, y)" the
            // keyword takes 9 characters and the bracket stands at 13, which leaves the 4
            // characters of "init".
            mFunctions.push_back(line.substr(keyword.size(), open - keyword.size()));
        }
    }
    return true;
}

bool RecordingScriptHost::DefinesFunction(const std::string& name) const
{
    return std::find(mFunctions.begin(), mFunctions.end(), name) != mFunctions.end();
}

void RecordingScriptHost::CallSpawnFunction(const std::string& name, int32_t x, int32_t y, int32_t w,
                                            int32_t h, bool flag)
{
    mLog->push_back({mFile, name, x, y, w, h, flag});
}

// [SECTION] GameLuaManager

BiomeSpawnScripts::GameLuaManager::GameLuaManager(std::string file, std::unique_ptr<ISpawnScriptHost> host,
                                                  std::recursive_mutex& lock)
    : mFile(std::move(file)), mLock(lock), mHost(std::move(host))
{
    if (mHost) {
        mHost->SetColorRegistry(this);
    }
}

bool BiomeSpawnScripts::GameLuaManager::AddScriptColor(uint32_t color, const std::string& name)
{
    const std::lock_guard<std::recursive_mutex> guard(mLock);
    if (mColorToIndex.count(color) != 0) {
        // Written form: the colour as scripts and the table write it, red and blue exchanged back.
        const uint32_t written = ((color & 0xFFu) << 16) | ((color >> 16) & 0xFFu) | (color & 0xFF00FF00u);
        std::ostringstream hex;
        hex << std::hex << written;
        logger_error << "Lua error - AddScriptColor( " << hex.str() << ", " << name
                     << ") - already registered...\n";
        return false;
    }
    // The index is the list's size before the name is added, so these two lines must keep their
    // order. A name given for two colours is listed twice, and FindSpawnFunction then returns the
    // first.
    mColorToIndex[color] = static_cast<int32_t>(mNames.size());
    mNames.push_back(name);
    return true;
}

int32_t BiomeSpawnScripts::GameLuaManager::FindSpawnFunction(const std::string& name) const
{
    const std::lock_guard<std::recursive_mutex> guard(mLock);
    for (size_t i = 0; i < mNames.size(); ++i) {
        if (mNames[i] == name) {
            return static_cast<int32_t>(i);
        }
    }
    return -1;
}

int32_t BiomeSpawnScripts::GameLuaManager::FindSpawnFunctionByColor(uint32_t color) const
{
    const std::lock_guard<std::recursive_mutex> guard(mLock);
    const auto found = mColorToIndex.find(color);
    return found == mColorToIndex.end() ? -1 : found->second;
}

std::string BiomeSpawnScripts::GameLuaManager::GetSpawnFunctionName(int32_t index) const
{
    const std::lock_guard<std::recursive_mutex> guard(mLock);
    return index >= 0 && index < static_cast<int32_t>(mNames.size()) ? mNames[index] : std::string();
}

std::string BiomeSpawnScripts::GameLuaManager::GetSpawnFunctionNameByColor(uint32_t color) const
{
    return GetSpawnFunctionName(FindSpawnFunctionByColor(color));
}

int32_t BiomeSpawnScripts::GameLuaManager::FindOrRegisterFunction(const std::string& name)
{
    const std::lock_guard<std::recursive_mutex> guard(mLock);
    const int32_t found = FindSpawnFunction(name);
    if (found >= 0 || !mHost || !mHost->DefinesFunction(name)) {
        return found;
    }
    // The name gets an index but no colour, so FindSpawnFunctionByColor does not lead to this
    // entry. Later requests find it in the list and add nothing.
    mNames.push_back(name);
    return static_cast<int32_t>(mNames.size()) - 1;
}

void BiomeSpawnScripts::GameLuaManager::CallSpawnFunction(int32_t index, int32_t x, int32_t y, int32_t w,
                                                          int32_t h, bool flag)
{
    const std::lock_guard<std::recursive_mutex> guard(mLock);
    // QueueSpawnFunctionCall refuses only negative indices, so one past the end of the list is
    // caught here.
    if (index < 0 || index >= static_cast<int32_t>(mNames.size()) || mNames[index].empty() || !mHost) {
        return;
    }
    mHost->CallSpawnFunction(mNames[index], x, y, w, h, flag);
}

// [SECTION] The record

BiomeSpawnScripts::BiomeSpawnScripts()
    : mPending(kInitialQueueSize), mRecorded(std::make_shared<std::vector<RecordedSpawnCall>>())
{
}

bool BiomeSpawnScripts::LoadScriptTable(const std::string& file)
{
    const std::lock_guard<std::recursive_mutex> lock(mMutex);
    // A table that cannot be read leaves the one loaded before; a good one takes its place whole, so a
    // second world of the process does not list every row twice.
    WangScriptTable loaded;
    if (!LoadWangScriptTable(file, loaded)) {
        return false;
    }
    // Managers that already exist keep the colours they were made with; those made later read the
    // new table.
    WangScriptTable& table = GetWangScriptTable();
    table.rows = std::move(loaded.rows);
    table.color_to_function = std::move(loaded.color_to_function);
    ++table.generation;
    return true;
}

BiomeSpawnScripts::GameLuaManager* BiomeSpawnScripts::GetOrCreateGameLuaManager(const std::string& file)
{
    const std::lock_guard<std::recursive_mutex> lock(mMutex);
    return GetOrCreateLocked(file);
}

BiomeSpawnScripts::GameLuaManager* BiomeSpawnScripts::GetOrCreateLocked(const std::string& file)
{
    if (file.empty()) {
        return nullptr;
    }
    const auto found = mManagers.find(file);
    if (found != mManagers.end()) {
        return found->second.get();
    }
    std::unique_ptr<ISpawnScriptHost> host =
        mHostFactory ? mHostFactory() : std::make_unique<RecordingScriptHost>(mRecorded);
    auto manager = std::make_unique<GameLuaManager>(file, std::move(host), mMutex);
    for (const auto& [color, name] : GetWangScriptTable().color_to_function) {
        manager->AddScriptColor(color, name);
    }
    // The table's colours are in before the script runs, so a colour the script registers again is
    // refused and the table's entry stays. The manager is stored whatever RunFile returns, and
    // later requests for the file get it without running the file again.
    if (manager->GetHost()) {
        manager->GetHost()->RunFile(file);
    }
    GameLuaManager* result = manager.get();
    mManagers[file] = std::move(manager);
    return result;
}

void BiomeSpawnScripts::QueueSpawnFunctionCall(const std::string& file, int32_t function, int32_t x,
                                               int32_t y, int32_t w, int32_t h, bool flag)
{
    const std::lock_guard<std::recursive_mutex> lock(mMutex);
    GameLuaManager* manager = GetOrCreateLocked(file);
    if (manager == nullptr) {
        return;
    }
    if (function < 0) {
        logger_error << "Error - CallSpawnFunction(...) couldn't find function from " << file
                     << " for func_id " << function << "\n";
        return;
    }
    if (static_cast<size_t>(mPendingCount) >= mPending.size()) {
        // A full queue of 128 becomes 1 + trunc(153.6) = 154 entries.
        mPending.resize(1 + static_cast<size_t>(1.2 * mPendingCount));
    }
    // The entry holds a plain pointer to the manager. It stays good because managers are removed
    // only in Reset, which empties the queue too.
    mPending[mPendingCount++] = {manager, function, x, y, w, h, flag};
}

int32_t BiomeSpawnScripts::RunPendingSpawnCalls(int32_t most)
{
    const std::lock_guard<std::recursive_mutex> lock(mMutex);
    int32_t ran = 0;
    while (ran < most && mPendingCount > 0) {
        // The call is copied and its slot released before the script runs, because the script may
        // queue new calls on this thread, which can overwrite the slot or resize the vector. With
        // 3 waiting and a limit of 7, slots 2, 1 and 0 run and the result is 3.
        const SpawnFunctionCall call = mPending[--mPendingCount];
        call.manager->CallSpawnFunction(call.function, call.x, call.y, call.w, call.h, call.flag);
        ++ran;
    }
    return ran;
}

void BiomeSpawnScripts::ClearPendingSpawnCalls()
{
    const std::lock_guard<std::recursive_mutex> lock(mMutex);
    // The count alone marks what is waiting; the old entries stay in place until new calls
    // overwrite them.
    mPendingCount = 0;
}

int32_t BiomeSpawnScripts::GetPendingCount() const
{
    const std::lock_guard<std::recursive_mutex> lock(mMutex);
    return mPendingCount;
}

size_t BiomeSpawnScripts::GetQueueSize() const
{
    const std::lock_guard<std::recursive_mutex> lock(mMutex);
    return mPending.size();
}

void BiomeSpawnScripts::SetScriptHostFactory(ScriptHostFactory factory)
{
    const std::lock_guard<std::recursive_mutex> lock(mMutex);
    mHostFactory = std::move(factory);
}

void BiomeSpawnScripts::Reset()
{
    const std::lock_guard<std::recursive_mutex> lock(mMutex);
    mPendingCount = 0;
    mPending.assign(kInitialQueueSize, SpawnFunctionCall{});
    mManagers.clear();
    // The log is emptied in place, not replaced, because recording hosts and callers of
    // GetRecordedCalls share this vector.
    mRecorded->clear();
}

BiomeSpawnScripts& GetBiomeSpawnScripts()
{
    static BiomeSpawnScripts scripts;
    return scripts;
}

} // namespace worldgen
