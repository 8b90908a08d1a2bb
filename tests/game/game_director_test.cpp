// The game director: which frames run the event scripts (a new block's eight neighbours in turn, the
// generated areas newest first, nothing while the camera stands still or the director is switched
// off), the spawn places the scripts read (gathered, or searched in a generated area), and the
// scripts' draws each game starts afresh.

#include "game/application/game_state/game_director.h"
#include "lua/lua_manager.h"
#include "lua/script_sandbox.h"
#include "support/log_capture.h"
#include "support/scratch_working_folder.h"

#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <lua.hpp>
#include <memory>
#include <string>

namespace {

// The event script notes the area of every run and, when asked, reads the spawn places.
constexpr const char* kRecorder =
    "function can_run() return true end\n"
    "function run()\n"
    "  runs = (runs or '') .. new_world_x .. ',' .. new_world_y .. ';'\n"
    "  if read_places then\n"
    "    for i = 1, 6 do\n"
    "      local found, x, y = GetSpawnLocation()\n"
    "      places = (places or '') .. tostring(found) .. ' ' .. x .. ' ' .. y .. ';'\n"
    "    end\n"
    "  end\n"
    "end\n";

// Runs a real director on scripts written to disk and reads the outcome back from Lua globals. The
// world's callbacks capture the fixture, so a test steers a running director by changing mFrame,
// mCamera or mEnabled between steps.
class GameDirectorTest : public LogCapture
{
protected:
    void SetUp() override
    {
        LogCapture::SetUp();
        // The folder has to exist before the first Write, whose paths are relative to the working
        // folder; naming it after the running test gives the tests separate folders.
        mFolder = std::make_unique<ScratchWorkingFolder>(
            std::string("director_") + ::testing::UnitTest::GetInstance()->current_test_info()->name());
        Write("data/scripts/director_init.lua",
              "wakes = 0\nfunction wake_up_waiting_threads(n) wakes = wakes + n end\n");
        Write("data/scripts/recorder.lua", kRecorder);
        Write("data/events.txt", "data/scripts/recorder.lua\n\n");
        mWorld.frame = [this]() { return mFrame; };
        mWorld.camera_center = [this]() { return mCamera; };
        mWorld.time_of_day = []() { return 0.6f; };
        mWorld.biome_name_at = [](double, double) { return std::string("hills"); };
        mWorld.enabled = [this]() { return mEnabled; };
        mWorld.find_spawn = [this](const kuvo::math::CVector2<int>& centre, kuvo::math::CVector2<int>& out) {
            // Adding the running search count to y makes each result distinct: the first search
            // round (88, 188) answers (88, 189), the second (88, 190), so a script's list shows
            // which search a place came from.
            out = centre + kuvo::math::CVector2<int>(0, ++mSearches);
            return true;
        };
    }
    void TearDown() override
    {
        // The director goes first, while its scratch folder and the log capture still exist.
        mDirector.reset();
        mFolder.reset();
        LogCapture::TearDown();
    }
    static void Write(const std::string& path, const std::string& text)
    {
        std::filesystem::create_directories(std::filesystem::path(path).parent_path());
        std::ofstream(path) << text;
    }
    // Init already loads the scripts and makes the first run, so whatever that run should see
    // (mEnabled, find_spawn, a rewritten script file) must be set before this call.
    void Start()
    {
        mDirector = std::make_unique<GameDirector>(mWorld);
        mDirector->Init("data/events.txt", 1234);
    }
    std::string Global(const char* name)
    {
        lua_State* state = mDirector->GetLuaManager()->GetState();
        lua_getfield(state, LUA_GLOBALSINDEX, name);
        const char* text = lua_tostring(state, -1);
        // Numbers come back as text, while nil gives a null pointer and so an empty string. The
        // copy is made before the pop because Lua may free the text once it leaves the stack.
        const std::string value = text ? text : "";
        lua_pop(state, 1);
        return value;
    }
    void Frames(int count, const std::vector<NewAreaRecord>& first = {})
    {
        // The frame number advances before every step, and the area records go to the first step
        // alone; later steps get an empty list, so any further area run comes from the director's
        // own queue.
        for (int i = 0; i < count; ++i) {
            ++mFrame;
            mDirector->Step(i == 0 ? first : std::vector<NewAreaRecord>());
        }
    }

    std::unique_ptr<ScratchWorkingFolder> mFolder;
    DirectorWorld mWorld;
    std::unique_ptr<GameDirector> mDirector;
    kuvo::math::CVector2<float> mCamera{100.0f, 100.0f};
    int32_t mFrame = 0;
    int32_t mSearches = 0;
    bool mEnabled = true;
};

} // namespace

// The neighbours lie 512 away from the camera: 600 - 512 = 88 and 700 - 512 = 188, up to 1112 and
// 1212. Twelve frames cover the eight visits and leave four in which no run may be added.
TEST_F(GameDirectorTest, ANewBlockVisitsItsEightNeighboursInTurnThenRestsWhileTheCameraStandsStill)
{
    Start();
    EXPECT_EQ(Global("runs"), "0,0;") << "the first run, with is_initializing";
    mCamera = {600.0f, 700.0f};
    Frames(12);
    EXPECT_EQ(Global("runs"), "0,0;88,188;600,188;1112,188;88,700;1112,700;88,1212;600,1212;1112,1212;")
        << "offsets from the camera centre, not the block's corner";
    EXPECT_EQ(mDirector->GetEventScripts().size(), 1u) << "the empty line is no script";
    EXPECT_EQ(Global("wakes"), "13") << "the waiting threads wake every update, the first one included";
}

TEST_F(GameDirectorTest, ASecondWorldInOneProgramListsAndRunsEachScriptOnce)
{
    Start();
    Frames(2, {{10, 20, false, "hills"}});
    // Initialising the same director again must also drop the script's globals: a kept state would
    // still show 10,20; in the runs, and a script listed twice would add 0,0; twice.
    mDirector->Init("data/events.txt", 1234);
    EXPECT_EQ(mDirector->GetEventScripts().size(), 1u);
    EXPECT_EQ(Global("runs"), "0,0;") << "the new world's first run, once";
    Frames(2, {{30, 40, false, "hills"}});
    EXPECT_EQ(Global("runs"), "0,0;30,40;") << "nothing of the last world's queue";
}

TEST_F(GameDirectorTest, EachGameStartsTheScriptsDrawsAfreshFromItsSeed)
{
    Write("data/scripts/director_init.lua", "first_draw = Random(1000000)\n"
                                            "function wake_up_waiting_threads(n) end\n");
    auto first_draw = [this](uint32_t seed) {
        mDirector->Init("data/events.txt", seed);
        // These extra draws come after the init script has taken first_draw, so they leave that
        // value alone but move the generator on. Without reseeding, the next Init would then draw
        // something else.
        for (int i = 0; i < 5; ++i) {
            luaL_dostring(mDirector->GetLuaManager()->GetState(), "Random()");
        }
        return Global("first_draw");
    };
    Start();
    const std::string first = Global("first_draw");
    EXPECT_EQ(first_draw(1234), first) << "a later game of the same program draws as the first did";
    EXPECT_NE(first_draw(99), first) << "another seed, other draws";
    EXPECT_EQ(first_draw(1234), first);
}

TEST_F(GameDirectorTest, GeneratedAreasRunTheScriptsOneAFrameNewestFirst)
{
    Start();
    // The last record in the list counts as the newest, so 30,40 runs before 10,20 and the third
    // frame has nothing left. The biome ends as hills, from the older record that ran last.
    Frames(3, {{10, 20, false, "hills"}, {30, 40, true, "caverns"}});
    EXPECT_EQ(Global("runs"), "0,0;30,40;10,20;");
    EXPECT_EQ(Global("new_world_biome"), "hills");
}

TEST_F(GameDirectorTest, SwitchedOffNothingRunsAndNothingWakes)
{
    // Switched off before Start, so the first run inside Init is held back too. The init script is
    // still loaded: wakes reads 0, where an unset global would read as empty.
    mEnabled = false;
    Start();
    mCamera = {600.0f, 700.0f};
    Frames(5, {{10, 20, false, "hills"}});
    EXPECT_EQ(Global("runs"), "");
    EXPECT_EQ(Global("wakes"), "0");
    EXPECT_EQ(Global("cave_biome_y"), "0") << "only the first two forced pushes set the globals";
}

TEST_F(GameDirectorTest, SpawnPlacesAreTheGatheredCandidatesThenNone)
{
    Start();
    lua_State* state = mDirector->GetLuaManager()->GetState();
    // Set after Start, so the first run at 0,0 reads no places and the list holds those of the
    // single neighbour run alone.
    lua_pushboolean(state, 1);
    lua_setfield(state, LUA_GLOBALSINDEX, "read_places");
    mCamera = {600.0f, 700.0f};
    Frames(1);
    // Five places were gathered round (88, 188), with search counts 1 to 5 giving y 189 to 193.
    // The sixth call finds the list used up and returns false with zeros.
    EXPECT_EQ(Global("places"), "true 88 189;true 88 190;true 88 191;true 88 192;true 88 193;false 0 0;");
}

TEST_F(GameDirectorTest, InAGeneratedAreaEverySpawnPlaceIsSearchedFromTheAreasMiddle)
{
    mWorld.find_spawn = [this](const kuvo::math::CVector2<int>& centre, kuvo::math::CVector2<int>& out) {
        out = centre;
        // The third search fails although it has filled in a place; the script must then get 0 0,
        // not that place.
        return ++mSearches != 3;
    };
    Start();
    lua_State* state = mDirector->GetLuaManager()->GetState();
    lua_pushboolean(state, 1);
    lua_setfield(state, LUA_GLOBALSINDEX, "read_places");
    mSearches = 0;
    // The middle is 256 in from the area's corner on both axes: 1024 + 256 = 1280 and -512 + 256 =
    // -256. The second frame has no area left, so the count stays at the six calls of one run.
    Frames(2, {{1024, -512, false, "hills"}});
    EXPECT_EQ(Global("places"),
              "true 1280 -256;true 1280 -256;false 0 0;true 1280 -256;true 1280 -256;true 1280 -256;")
        << "each call searches anew, with no list to run out";
    EXPECT_EQ(mSearches, 6);
}

TEST_F(GameDirectorTest, AScriptRunningPastItsTimeLimitTwiceStopsTheDirectorForTheGame)
{
    // Either the event script's run or the waking of the waiting threads spins when asked.
    Write("data/scripts/director_init.lua", "wakes = 0\n"
                                            "function wake_up_waiting_threads(n)\n"
                                            "  wakes = wakes + n\n"
                                            "  if spin_wake then while true do end end\n"
                                            "end\n");
    // The recorder's own run is kept in a local before the name is redefined, and it is called
    // before the spin, so a run that is cut off has still been noted.
    Write("data/scripts/recorder.lua", std::string(kRecorder) + "local record = run\n"
                                                                "function run()\n"
                                                                "  record()\n"
                                                                "  if spin_run then while true do end end\n"
                                                                "end\n");
    SetScriptCallTimeLimit(0.05);
    for (const char* spin : {"spin_wake", "spin_run"}) {
        SCOPED_TRACE(spin);
        Start();
        lua_State* state = mDirector->GetLuaManager()->GetState();
        lua_pushboolean(state, 1);
        lua_setfield(state, LUA_GLOBALSINDEX, spin);
        // A jump this far puts the camera in a new block, which gives the event script neighbours
        // to run on in both of the frames that follow.
        mCamera.x += 2000.0f;
        TakeLog();
        Frames(1);
        EXPECT_EQ(TakeLog().find("the director is stopped"), std::string::npos) << "one run past is forgiven";
        Frames(1);
        EXPECT_NE(TakeLog().find("the director is stopped for this game"), std::string::npos);
        const std::string runs = Global("runs");
        const std::string wakes = Global("wakes");
        // With the spin switched off the scripts could finish again, so unchanged runs and wakes
        // over four more frames show that the director itself has stopped.
        lua_pushnil(state);
        lua_setfield(state, LUA_GLOBALSINDEX, spin);
        Frames(4);
        EXPECT_EQ(Global("runs"), runs);
        EXPECT_EQ(Global("wakes"), wakes);
        // Start would build the new director before the assignment destroys the old one; resetting
        // here keeps the two from overlapping.
        mDirector.reset();
    }
    // The limit is set through a free function and outlives the fixture, so the default has to be
    // put back for later tests.
    SetScriptCallTimeLimit(kScriptCallTimeLimitSeconds);
}
