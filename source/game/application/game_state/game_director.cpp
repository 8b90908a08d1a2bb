#include "game/application/game_state/game_director.h"

#include "lua/director_spawn_context.h"
#include "lua/lua_builtin_functions.h"
#include "lua/lua_manager.h"
#include "lua/lua_script_loading.h"
#include "lua/script_random.h"
#include "lua/script_sandbox.h"
#include "utils/logger/logger.h"
#include "zoru/fileio/file_system.h"

#include <cmath>
#include <lua.hpp>
#include <type_traits>

namespace {

constexpr const char* kDirectorInitScript = "data/scripts/director_init.lua";
// The candidate spawn places gathered around a neighbour block.
constexpr int32_t kSpawnSearches = 5;
constexpr int kDirectorOverrunsBeforeStop = 2;

// The neighbour offsets, visited with the countdown from 8 down to 1.
constexpr int32_t kNeighbourOffsets[9][2] = {{0, 0},  {1, 1},  {0, 1},  {-1, 1}, {1, 0},
                                             {-1, 0}, {1, -1}, {0, -1}, {-1, -1}};

zoru::FileSystem& DirectorFiles()
{
    zoru::FileSystem* files = zoru::GetPlatformFileSystem();
    return files ? *files : *zoru::GetFileSystemSingleton();
}

void SetGlobal(lua_State* state, bool value, const char* name)
{
    lua_pushboolean(state, value ? 1 : 0);
    lua_setfield(state, LUA_GLOBALSINDEX, name);
}
void SetGlobal(lua_State* state, int32_t value, const char* name)
{
    lua_pushnumber(state, value);
    lua_setfield(state, LUA_GLOBALSINDEX, name);
}
void SetGlobal(lua_State* state, float value, const char* name)
{
    lua_pushnumber(state, value);
    lua_setfield(state, LUA_GLOBALSINDEX, name);
}
void SetGlobal(lua_State* state, const std::string& value, const char* name)
{
    lua_pushlstring(state, value.data(), value.size());
    lua_setfield(state, LUA_GLOBALSINDEX, name);
}

template <typename T> bool IsRaised(const T& value)
{
    if constexpr (std::is_same_v<T, bool>) {
        return value;
    } else {
        return true;
    }
}

// Sets the global when forced or changed. True when a trigger value changed to raised: a flag that
// falls back to false (the frame after a new area) is handed over but runs nothing, so a still camera
// runs no scripts.
template <typename T>
bool PushValue(lua_State* state, const DirectorValue<T>& value, const DirectorValue<T>& previous, bool force,
               const char* name)
{
    if (!force && value.value == previous.value) {
        return false;
    }
    SetGlobal(state, value.value, name);
    return value.trigger && IsRaised(value.value);
}

} // namespace

GameDirector::GameDirector(DirectorWorld world) : mWorld(std::move(world)) {}

GameDirector::~GameDirector()
{
    SetDirectorSpawnLocations(nullptr);
    SetDirectorAreaSearch(nullptr);
}

void GameDirector::Init(const std::string& events_file, uint32_t world_seed)
{
    // Every game starts the scripts' draws afresh from its seed, also a later game of the same
    // process, so that a seeded run repeats whatever was played before it.
    SeedScriptRandomForGame(world_seed);
    mLua = std::make_unique<LuaManager>("GameDirector");
    // The director is kept from one world to the next: a new world starts from nothing of the last
    // one's, or every event script would be listed (and run) once more per load.
    mCurrent = DirectorState();
    mSent = DirectorState();
    mEventScripts.clear();
    mRunnable.clear();
    mQueue.clear();
    mSpawnLocations.clear();
    mArea.reset();
    for (const std::string& line : DirectorFiles().ReadTextFileLines(events_file)) {
        if (!line.empty()) {
            mEventScripts.push_back(line);
        }
    }
    mLua->RegisterLuaFunction("GetSpawnLocation", lua_GetSpawnLocation);
    mLua->RegisterLuaFunction("GetSpawnLocationNear", lua_GetSpawnLocationNear);
    mLua->DoFile(kDirectorInitScript);
    PushGlobals(mSent, true);
    mCurrent.is_initializing.value = true;
    Update(nullptr);
    mCurrent.is_initializing.value = false;
    mSent = mCurrent;
    PushGlobals(mSent, true);
}

void GameDirector::Step(const std::vector<NewAreaRecord>& produced)
{
    if (!mLua) {
        return;
    }
    if (mWorld.run_queued_spawns) {
        mWorld.run_queued_spawns();
    }
    if (mQueue.empty()) {
        Update(nullptr);
    } else {
        const NewAreaRecord record = mQueue.back();
        mQueue.pop_back();
        Update(&record);
    }
    mQueue.insert(mQueue.end(), produced.begin(), produced.end());
}

void GameDirector::Update(const NewAreaRecord* record)
{
    if (!mLua || (mWorld.enabled && !mWorld.enabled()) || ScriptStateDisabled(mLua->GetState())) {
        return;
    }
    mSpawnLocations.clear();
    Gather(record);
    if (PushGlobals(mSent, false)) {
        RunEventScripts();
    }
    mSent = mCurrent;
    WakeWaitingThreads();
}

void GameDirector::Gather(const NewAreaRecord* record)
{
    mCurrent.force_run = false;
    mCurrent.frame.value = mWorld.frame ? mWorld.frame() : 0;
    const kuvo::math::CVector2<float> camera =
        mWorld.camera_center ? mWorld.camera_center() : kuvo::math::CVector2<float>(0.0f, 0.0f);
    mCurrent.cam_x.value = static_cast<int32_t>(camera.x);
    mCurrent.cam_y.value = static_cast<int32_t>(camera.y);
    const float t = mWorld.time_of_day ? mWorld.time_of_day() : 0.0f;
    const float darkness = (0.2f - std::fabs(0.6f - t)) * 5.0f;
    mCurrent.night_darkness.value = darkness > 0.0f ? darkness : 0.0f;
    mCurrent.new_world_created.value = record != nullptr;
    mArea.reset();
    if (record) {
        mArea = kuvo::math::CVector2<int>(record->x, record->y);
        mCurrent.new_world_x.value = record->x;
        mCurrent.new_world_y.value = record->y;
        mCurrent.new_world_underground.value = record->underground;
        if (!record->biome.empty()) {
            mCurrent.new_world_biome.value = record->biome;
        }
        // Every handled area runs the scripts, also the second of two areas in a row.
        mCurrent.force_run = true;
    } else {
        mCurrent.new_world_entered.value = false;
        const auto block_x =
            static_cast<int32_t>(std::floor(static_cast<double>(camera.x) / kDirectorBlockSize));
        const auto block_y =
            static_cast<int32_t>(std::floor(static_cast<double>(camera.y) / kDirectorBlockSize));
        if (block_x != mCurrent.block_x || block_y != mCurrent.block_y) {
            mCurrent.block_x = block_x;
            mCurrent.block_y = block_y;
            mCurrent.neighbours_left = 8;
        }
        if (mCurrent.neighbours_left > 0) {
            GatherNeighbour();
        }
    }
    mCurrent.cave_biome_y.value = kCaveBiomeY;
}

// A standing place anywhere in the generated area handled now, searched from its middle.
bool GameDirector::SearchArea(kuvo::math::CVector2<float>& out) const
{
    const kuvo::math::CVector2<int> half(kDirectorBlockSize / 2, kDirectorBlockSize / 2);
    kuvo::math::CVector2<int> found;
    if (!mArea || !mWorld.find_spawn || !mWorld.find_spawn(*mArea + half, found)) {
        return false;
    }
    out = {static_cast<float>(found.x), static_cast<float>(found.y)};
    return true;
}

// The next neighbour of the entered block (offsets from the camera centre, not the block's corner),
// its candidate spawn places and its biome.
void GameDirector::GatherNeighbour()
{
    const int32_t m = mCurrent.neighbours_left;
    mCurrent.new_world_x.value = mCurrent.cam_x.value + kDirectorBlockSize * kNeighbourOffsets[m][0];
    mCurrent.new_world_y.value = mCurrent.cam_y.value + kDirectorBlockSize * kNeighbourOffsets[m][1];
    mCurrent.neighbours_left = m - 1;
    const kuvo::math::CVector2<int> centre(mCurrent.new_world_x.value, mCurrent.new_world_y.value);
    for (int32_t i = 0; i < kSpawnSearches && mWorld.find_spawn; ++i) {
        kuvo::math::CVector2<int> found;
        if (mWorld.find_spawn(centre, found)) {
            mSpawnLocations.emplace_back(static_cast<float>(found.x), static_cast<float>(found.y));
        }
    }
    if (mWorld.biome_name_at) {
        mCurrent.new_world_biome.value =
            mWorld.biome_name_at(mCurrent.new_world_x.value + 256.0, mCurrent.new_world_y.value + 256.0);
    }
    mCurrent.new_world_entered.value = true;
    mCurrent.force_run = true;
}

bool GameDirector::PushGlobals(const DirectorState& previous, bool force)
{
    lua_State* state = mLua->GetState();
    const DirectorState& c = mCurrent;
    bool trigger = false;
    trigger |= PushValue(state, c.is_initializing, previous.is_initializing, force, "is_initializing");
    trigger |= PushValue(state, c.frame, previous.frame, force, "frame");
    trigger |= PushValue(state, c.cam_x, previous.cam_x, force, "cam_x");
    trigger |= PushValue(state, c.cam_y, previous.cam_y, force, "cam_y");
    trigger |= PushValue(state, c.night_darkness, previous.night_darkness, force, "night_darkness");
    trigger |= PushValue(state, c.new_world_created, previous.new_world_created, force, "new_world_created");
    trigger |= PushValue(state, c.new_world_entered, previous.new_world_entered, force, "new_world_entered");
    trigger |= PushValue(state, c.new_world_x, previous.new_world_x, force, "new_world_x");
    trigger |= PushValue(state, c.new_world_y, previous.new_world_y, force, "new_world_y");
    trigger |= PushValue(state, c.new_world_underground, previous.new_world_underground, force,
                         "new_world_underground");
    trigger |= PushValue(state, c.new_world_biome, previous.new_world_biome, force, "new_world_biome");
    trigger |= PushValue(state, c.cave_biome_y, previous.cave_biome_y, force, "cave_biome_y");
    return trigger || c.force_run;
}

void GameDirector::RunEventScripts()
{
    SetDirectorSpawnLocations(&mSpawnLocations);
    SetDirectorAreaSearch(
        mArea ? DirectorAreaSearch([this](kuvo::math::CVector2<float>& out) { return SearchArea(out); })
              : DirectorAreaSearch());
    mRunnable.clear();
    for (const std::string& script : mEventScripts) {
        bool can_run = false;
        mLua->DoFileFuncCall(script, "can_run", &can_run);
        NoteOverrun();
        if (can_run) {
            mRunnable.push_back(script);
        }
    }
    for (const std::string& script : mRunnable) {
        mLua->DoFileFuncCall(script, "run");
        NoteOverrun();
    }
}

void GameDirector::WakeWaitingThreads()
{
    lua_State* state = mLua->GetState();
    const int top = lua_gettop(state);
    lua_getfield(state, LUA_GLOBALSINDEX, "wake_up_waiting_threads");
    lua_pushnumber(state, 1);
    if (ScriptProtectedCall(state, 1, 0) != 0) {
        logger_error << "Lua error (director, waking its waiting threads): " << LuaErrorText(state) << "\n";
    }
    lua_settop(state, top);
    NoteOverrun();
}

// Every update calls the scripts again, so one that runs past its limits would cost each frame its whole
// time limit: at the second such call the director stops for the rest of the game.
void GameDirector::NoteOverrun()
{
    lua_State* state = mLua->GetState();
    if (ScriptCallRanPastItsLimits(state) && CountScriptOverrun(state, kDirectorOverrunsBeforeStop)) {
        logger_error << "Error - Lua - the director's scripts ran past their time or memory limit "
                     << kDirectorOverrunsBeforeStop << " times: the director is stopped for this game\n";
    }
}
