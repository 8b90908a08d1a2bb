// The functions that read the running game's world generator: the biome's name at a place (the camera
// centre by default) and the place's height within its biome's span; without a game they answer
// neutrally.

#include "grid/generation/procedural_terrain.h"
#include "lua_test_fixture.h"

#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace {

// Gives the tests a small world to ask about: one column of two biomes, hills above caves, and a
// camera standing in the caves. Scripts reach it through the world_generator and camera_center
// services, which SetUp adds to the set the base fixture has just installed. The expected values
// fit rows 512 high, so hills end and caves begin at y 1024. Tests run Lua text in a manager of
// their own and read the answers back as globals; some first replace or add services.
class LuaWorldFunctionsTest : public LuaTest
{
protected:
    void SetUp() override
    {
        // Has to come first: the base installs a whole new set of services, which would wipe out
        // the two added below.
        LuaTest::SetUp();
        mCaves.name = "caves";
        mHills.name = "hills";
        mCaves.noise_biome_edges = mHills.noise_biome_edges = false;
        // One column: hills on rows 0 and 1, caves on rows 2 and 3.
        ASSERT_TRUE(mTerrain.SetBiomeMap({&mHills, &mHills, &mCaves, &mCaves}, 1, 4, 0.0, 0.0));
        ScriptServices& services = GetScriptServices();
        // Both lambdas reach into the fixture through this, so they must not outlast it; the base
        // TearDown swaps in an empty set while the members still exist.
        services.world_generator = [this]() -> const ProceduralTerrain* { return &mTerrain; };
        services.camera_center = [this]() { return mCamera; };
    }

    Biome mCaves;
    Biome mHills;
    // Declared after the two biomes whose addresses it is given, so it is destroyed before them.
    FlatProceduralTerrain mTerrain{nullptr, 0};
    // At y 1500 the centre falls in row 2 (1500 / 512 = 2.9), in the caves, so a default answer
    // differs from the hills at y 100.
    kuvo::math::CVector2<float> mCamera{10.0f, 1500.0f};
};

} // namespace

TEST_F(LuaWorldFunctionsTest, BiomeNameAtTheGivenPlaceElseAtTheCameraCentre)
{
    LuaManager manager("test");
    ASSERT_TRUE(Run(manager, "given = BiomeMapGetName(3, 100)\n"
                             "centre = BiomeMapGetName()\n"
                             "centre_y = BiomeMapGetName(3)\n"
                             "above = BiomeMapGetName(3, -5000)\n"));
    EXPECT_EQ(Global(manager, "given"), "hills");
    EXPECT_EQ(Global(manager, "centre"), "caves");
    EXPECT_EQ(Global(manager, "centre_y"), "caves") << "x given, y the camera centre's";
    EXPECT_EQ(Global(manager, "above"), "hills") << "rows are clamped into the map";
}

TEST_F(LuaWorldFunctionsTest, VerticalPositionWithinTheBiomesRows)
{
    LuaManager manager("test");
    // The caves span y 1024 to 2048, so 1536 gives (1536 - 1024) / 1024 = 0.5. The call without y
    // logs its error and leaves the global unset, yet the chunk still runs to its end.
    ASSERT_TRUE(Run(manager, "top = BiomeMapGetVerticalPositionInsideBiome(0, 1024)\n"
                             "half = BiomeMapGetVerticalPositionInsideBiome(0, 1536)\n"
                             "short = BiomeMapGetVerticalPositionInsideBiome(0)\n"));
    EXPECT_EQ(Global(manager, "top"), "0");
    EXPECT_EQ(Global(manager, "half"), "0.5");
    EXPECT_EQ(Global(manager, "short"), "");
    EXPECT_NE(TakeLog().find("LUA Error in (): BiomeMapGetVerticalPositionInsideBiome( x, y ) requires 2 "
                             "params, only 1 given"),
              std::string::npos);
}

TEST_F(LuaWorldFunctionsTest, WithoutARunningGameNoNameAndPositionZero)
{
    SetScriptServices({});
    LuaManager manager("test");
    ASSERT_TRUE(Run(manager, "name = BiomeMapGetName(1, 2)\n"
                             "height = BiomeMapGetVerticalPositionInsideBiome(1, 2)\n"));
    EXPECT_EQ(Global(manager, "name"), "");
    EXPECT_EQ(Global(manager, "height"), "0");
}

TEST_F(LuaWorldFunctionsTest, ScreenShakeComesFromTheGivenPlaceElseTheCameraCentre)
{
    std::vector<std::string> shakes;
    GetScriptServices().screen_shake = [&shakes](float strength, const kuvo::math::CVector2<float>& at) {
        // Cutting to int keeps the expected text short: to_string on the float itself would give
        // "20.000000".
        shakes.push_back(std::to_string(static_cast<int>(strength)) + "@" +
                         std::to_string(static_cast<int>(at.x)) + "," +
                         std::to_string(static_cast<int>(at.y)));
    };
    LuaManager manager("test");
    ASSERT_TRUE(Run(manager, "GameScreenshake(20)\n"
                             "GameScreenshake(30, 5)\n"
                             "GameScreenshake(40, 5, 6)\n"));
    EXPECT_EQ(shakes, (std::vector<std::string>{"20@10,1500", "30@10,1500", "40@5,6"}))
        << "one coordinate alone is ignored";
}

TEST_F(LuaWorldFunctionsTest, TheAllTimeOrbCountAndTheCompletionGoThroughTheGamesServices)
{
    LuaManager manager("test");
    ASSERT_TRUE(Run(manager, "before = GameGetOrbCountAllTime()\n"));
    EXPECT_EQ(Global(manager, "before"), "0") << "no game, no orbs";
    int completed = 0;
    // Set after the manager was built and still seen by the next call, so services are looked up
    // at call time.
    GetScriptServices().orb_count_all_time = []() { return 3; };
    GetScriptServices().game_completed = [&completed]() { ++completed; };
    ASSERT_TRUE(Run(manager, "orbs = GameGetOrbCountAllTime()\nGameOnCompleted()\n"));
    EXPECT_EQ(Global(manager, "orbs"), "3");
    EXPECT_EQ(completed, 1);
}

TEST_F(LuaWorldFunctionsTest, TheIntroPlaysOnlyWhileTheGameSaysSo)
{
    LuaManager manager("test");
    // A boolean needs tostring here, because Global reads through lua_tostring, which yields null
    // for booleans and would give "".
    ASSERT_TRUE(Run(manager, "alone = tostring(GameIsIntroPlaying())\n"));
    EXPECT_EQ(Global(manager, "alone"), "false") << "no game, no intro";
    GetScriptServices().intro_playing = []() { return true; };
    ASSERT_TRUE(Run(manager, "playing = tostring(GameIsIntroPlaying())\n"));
    EXPECT_EQ(Global(manager, "playing"), "true");
}
