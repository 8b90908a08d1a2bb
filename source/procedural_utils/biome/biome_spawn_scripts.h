#pragma once
// BiomeSpawnScripts: the process-wide record behind the spawn functions of biome scripts: the wang
// script table (which colour stands for which function), one GameLuaManager per script file (the
// function names by index and the colours registered for them), and the queue of spawn calls that
// world generation leaves for the game loop to run a few at a time.
//
// The scripts themselves run in a script host (ISpawnScriptHost) that the scripting layer provides
// through the host factory; without one, RecordingScriptHost stands in (tools and tests of this
// library): it defines the functions the table names and records every call.
//
// Everything that changes the record takes its lock: worlds are built on a job, and the queue is run
// from the game loop.

#include "procedural_utils/biome/spawn_functions.h"

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

namespace worldgen {

// What a script registers its colours with (the script function RegisterSpawnFunction).
class ISpawnColorRegistry
{
public:
    // A new colour appends the name and maps to its index; a colour already present is refused, logged.
    virtual bool AddScriptColor(uint32_t color, const std::string& name) = 0;

protected:
    ~ISpawnColorRegistry() = default;
};

class ISpawnScriptHost
{
public:
    virtual ~ISpawnScriptHost() = default;
    // Loads and runs the script file; false (reported by the host) when it could not.
    virtual bool RunFile(const std::string& file) = 0;
    // Calls the script's global function of that name with (x, y, w, h, flag); a name the script does
    // not define does nothing.
    virtual void CallSpawnFunction(const std::string& name, int32_t x, int32_t y, int32_t w, int32_t h,
                                   bool flag) = 0;
    // Whether the script defines a global function of that name.
    virtual bool DefinesFunction(const std::string& name) const = 0;
    // The registry of the manager that owns the host, given before the host runs its file.
    virtual void SetColorRegistry(ISpawnColorRegistry* /*registry*/) {}
};

struct RecordedSpawnCall
{
    std::string script;
    std::string function;
    int32_t x = 0;
    int32_t y = 0;
    int32_t w = 0;
    int32_t h = 0;
    bool flag = false;

    bool operator==(const RecordedSpawnCall&) const = default;
};

// The stand-in host: knows the functions a script declares ("function name(" at the start of a line)
// and appends every call to the shared log instead of running it.
class RecordingScriptHost : public ISpawnScriptHost
{
public:
    explicit RecordingScriptHost(std::shared_ptr<std::vector<RecordedSpawnCall>> log) : mLog(std::move(log))
    {
    }
    bool RunFile(const std::string& file) override;
    void CallSpawnFunction(const std::string& name, int32_t x, int32_t y, int32_t w, int32_t h,
                           bool flag) override;
    bool DefinesFunction(const std::string& name) const override;

private:
    std::shared_ptr<std::vector<RecordedSpawnCall>> mLog;
    std::string mFile;
    std::vector<std::string> mFunctions;
};

using ScriptHostFactory = std::function<std::unique_ptr<ISpawnScriptHost>()>;

class BiomeSpawnScripts
{
public:
    // The spawn functions of one script file: index k is the k-th name registered.
    class GameLuaManager : public ISpawnFunctions, public ISpawnColorRegistry
    {
    public:
        // Every operation takes `lock` (the holder's), so that the script state is driven by one
        // thread at a time: chunk jobs look functions up while the game loop runs queued calls.
        GameLuaManager(std::string file, std::unique_ptr<ISpawnScriptHost> host, std::recursive_mutex& lock);
        // A new colour appends the name and maps to its index; a colour already present is refused,
        // logged with the colour in its written form (red and blue exchanged back).
        bool AddScriptColor(uint32_t color, const std::string& name) override;
        int32_t FindSpawnFunction(const std::string& name) const override;
        int32_t FindSpawnFunctionByColor(uint32_t color) const override;
        // The index of a function the script defines without a colour ("init"): registered by name on
        // first request; -1 when neither the table nor the script has it.
        int32_t FindOrRegisterFunction(const std::string& name);
        // Runs the function of the index in the host; an index without a name does nothing.
        void CallSpawnFunction(int32_t index, int32_t x, int32_t y, int32_t w, int32_t h, bool flag);
        // The name at the index; empty outside the list.
        std::string GetSpawnFunctionName(int32_t index) const;
        std::string GetSpawnFunctionNameByColor(uint32_t color) const;
        const std::string& GetFile() const { return mFile; }
        ISpawnScriptHost* GetHost() const { return mHost.get(); }

    private:
        std::string mFile;
        std::recursive_mutex& mLock;
        std::unique_ptr<ISpawnScriptHost> mHost;
        std::vector<std::string> mNames;
        std::map<uint32_t, int32_t> mColorToIndex;
    };

    struct SpawnFunctionCall
    {
        GameLuaManager* manager = nullptr;
        int32_t function = 0;
        int32_t x = 0;
        int32_t y = 0;
        int32_t w = 0;
        int32_t h = 0;
        bool flag = false;
    };

    static constexpr size_t kInitialQueueSize = 128;
    static constexpr int32_t kCallsPerUpdate = 7;

    BiomeSpawnScripts();

    // Loads the wang script table (the process-wide one, GetWangScriptTable) afresh: its rows are
    // cleared first, so a second load does not list every row twice.
    bool LoadScriptTable(const std::string& file);

    // The manager of the file, made on first request (the table's colours registered in ascending
    // order, then the file run in its host); null for an empty name.
    GameLuaManager* GetOrCreateGameLuaManager(const std::string& file);

    // Queues (manager of file, function, x, y, w, h, flag). No manager: nothing. A function below 0 is
    // refused, logged. A full queue grows to 1 + trunc(1.2 x count) entries.
    void QueueSpawnFunctionCall(const std::string& file, int32_t function, int32_t x, int32_t y, int32_t w,
                                int32_t h, bool flag);
    // Runs at most `most` queued calls, newest first; returns how many ran.
    int32_t RunPendingSpawnCalls(int32_t most = kCallsPerUpdate);
    // Drops every queued call (a world that ends leaves nothing for the next one).
    void ClearPendingSpawnCalls();
    int32_t GetPendingCount() const;
    size_t GetQueueSize() const;

    // How hosts are made for new managers; the recording stand-in (logging into GetRecordedCalls) by
    // default.
    void SetScriptHostFactory(ScriptHostFactory factory);
    std::shared_ptr<std::vector<RecordedSpawnCall>> GetRecordedCalls() const { return mRecorded; }

    // Forgets managers, queue and recorded calls (the table stays): a new world's start in tests.
    void Reset();

private:
    GameLuaManager* GetOrCreateLocked(const std::string& file);

    mutable std::recursive_mutex mMutex;
    std::vector<SpawnFunctionCall> mPending;
    int32_t mPendingCount = 0;
    std::map<std::string, std::unique_ptr<GameLuaManager>> mManagers;
    std::shared_ptr<std::vector<RecordedSpawnCall>> mRecorded;
    ScriptHostFactory mHostFactory;
};

// The process-wide record, made on first use (under a static's guard).
BiomeSpawnScripts& GetBiomeSpawnScripts();

} // namespace worldgen
