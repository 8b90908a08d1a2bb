#pragma once
// GameDirector: lets event scripts react to the world without running every frame. The scripts live in
// their own script state "GameDirector", one path per non-empty line of the events file; each has a
// `can_run` and a `run` function. Every frame the director gathers a small record of values (frame,
// camera, night, the area just generated or just entered), hands the changed ones to the scripts as
// globals, and runs the scripts only when a trigger value changed or a new area was handled: a
// generated area (newest first, one a frame), or, after the camera enters a new 512-cell block, its
// eight neighbours on the next eight frames. Before the scripts run it gathers candidate spawn places
// in the area for "GetSpawnLocation". It also runs the queued biome spawn calls and wakes the scripts'
// waiting threads once a frame.
//
// Main thread only. The world is reached through DirectorWorld, so that tests drive it alone.

#include "utils/math/vector2.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

class LuaManager;

// An area the cell world generated this frame: its corner, whether it lies underground, its biome.
struct NewAreaRecord
{
    int32_t x = 0;
    int32_t y = 0;
    bool underground = false;
    std::string biome;
};

struct DirectorWorld
{
    std::function<int32_t()> frame;
    std::function<kuvo::math::CVector2<float>()> camera_center;
    // The world state's time of day, 0 to 1.
    std::function<float()> time_of_day;
    std::function<std::string(double x, double y)> biome_name_at;
    // A free standing place in the 512-cell box around the centre; false when none.
    std::function<bool(const kuvo::math::CVector2<int>& centre, kuvo::math::CVector2<int>& out)> find_spawn;
    // The queued biome spawn calls of this frame (at most seven).
    std::function<void()> run_queued_spawns;
    // Whether the tunable GAMEDIRECTOR_UPDATE_ENABLED is on.
    std::function<bool()> enabled;
};

template <typename T> struct DirectorValue
{
    T value{};
    bool trigger = false;
};

struct DirectorState
{
    DirectorValue<bool> is_initializing{false, true};
    DirectorValue<int32_t> frame;
    DirectorValue<int32_t> cam_x;
    DirectorValue<int32_t> cam_y;
    DirectorValue<float> night_darkness;
    DirectorValue<bool> new_world_created{false, true};
    DirectorValue<bool> new_world_entered{false, true};
    DirectorValue<int32_t> new_world_x;
    DirectorValue<int32_t> new_world_y;
    DirectorValue<bool> new_world_underground;
    DirectorValue<std::string> new_world_biome;
    DirectorValue<int32_t> cave_biome_y;
    int32_t block_x = 0;
    int32_t block_y = 0;
    int32_t neighbours_left = 0;
    bool force_run = false;
};

// The depth below which the scripts count the camera as in the caverns.
inline constexpr int32_t kCaveBiomeY = 800;
// The blocks the director visits: 512 cells square.
inline constexpr int32_t kDirectorBlockSize = 512;

class GameDirector
{
public:
    explicit GameDirector(DirectorWorld world);
    ~GameDirector();
    GameDirector(const GameDirector&) = delete;
    GameDirector& operator=(const GameDirector&) = delete;

    // A fresh script state for a game: the events file's lines appended to the scripts, the init
    // script run, one first run of the scripts with is_initializing set.
    void Init(const std::string& events_file, uint32_t world_seed);
    // One frame: queued spawns, then one update (with the newest queued area, if any), then the areas the
    // cell world produced this frame are queued. Nothing before Init.
    void Step(const std::vector<NewAreaRecord>& produced);
    // Gathers, hands the changed values to the scripts, runs them when a trigger changed.
    void Update(const NewAreaRecord* record);

    const std::vector<std::string>& GetEventScripts() const { return mEventScripts; }
    const std::vector<kuvo::math::CVector2<float>>& GetSpawnLocations() const { return mSpawnLocations; }
    const DirectorState& GetState() const { return mCurrent; }
    LuaManager* GetLuaManager() const { return mLua.get(); }

private:
    void Gather(const NewAreaRecord* record);
    void GatherNeighbour();
    bool SearchArea(kuvo::math::CVector2<float>& out) const;
    bool PushGlobals(const DirectorState& previous, bool force);
    void RunEventScripts();
    void WakeWaitingThreads();
    void NoteOverrun();

    DirectorWorld mWorld;
    DirectorState mCurrent;
    DirectorState mSent;
    std::unique_ptr<LuaManager> mLua;
    std::vector<std::string> mEventScripts;
    std::vector<kuvo::math::CVector2<float>> mSpawnLocations;
    std::vector<std::string> mRunnable;
    std::vector<NewAreaRecord> mQueue;
    std::optional<kuvo::math::CVector2<int>> mArea; // the corner of the generated area handled now
};
