// The developer's script functions: DEBUG_MARK hands its marker (red and textless by default) to the
// game, reads its message as any text argument is read, refuses too few arguments, and DEBUG_GetMouseWorld
// gives the mouse's world position.

#include "lua_test_fixture.h"

#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace {

// One recorded debug_mark call. The fixture fills it from a braced list, so the fields must stay
// in the order x, y, text, r, g, b; swapping two of the floats would still compile and mix up the
// values.
struct Mark
{
    float x, y;
    std::string text;
    float r, g, b;
};

class LuaDebugFunctionsTest : public LuaTest
{
protected:
    // The hooks are set in place after the base SetUp, so the other services it may have put there
    // are kept. The marking hook writes to marks through this, so it may be called only while the
    // fixture lives.
    void SetUp() override
    {
        LuaTest::SetUp();
        ScriptServices& services = GetScriptServices();
        services.debug_mark = [this](const kuvo::math::CVector2<float>& p, const std::string& text, float r,
                                     float g, float b) {
            marks.push_back({p.x, p.y, text, r, g, b});
        };
        services.mouse_world = [] { return kuvo::math::CVector2<float>(12.5f, -40.0f); };
    }
    std::vector<Mark> marks;
};

TEST_F(LuaDebugFunctionsTest, MarksTakeTheirTextAndColourWithRedByDefault)
{
    LuaManager manager("test");
    // Four calls leave three marks: the last gives one argument where two are needed, so it is
    // logged and marks nothing, yet the script itself does not fail.
    ASSERT_TRUE(Run(manager, "DEBUG_MARK(10, 20)\n"
                             "DEBUG_MARK(1, 2, 'here', 0, 0.5, 1)\n"
                             "DEBUG_MARK(3, 4, 99)\n"
                             "DEBUG_MARK(5)\n"));
    ASSERT_EQ(marks.size(), 3u);
    EXPECT_EQ(marks[0].x, 10.0f);
    EXPECT_EQ(marks[0].y, 20.0f);
    EXPECT_EQ(marks[0].text, "");
    EXPECT_EQ(marks[0].r, 1.0f);
    EXPECT_EQ(marks[0].g, 0.0f);
    EXPECT_EQ(marks[0].b, 0.0f);
    EXPECT_EQ(marks[1].text, "here");
    EXPECT_EQ(marks[1].g, 0.5f);
    EXPECT_EQ(marks[1].b, 1.0f);
    EXPECT_EQ(marks[2].text, "99") << "a number is shown as its text";
    marks.clear();
    // The nil is the fourth of five arguments and counts as given, while the sixth is absent: the
    // colour becomes 0, 1, 0.
    ASSERT_TRUE(Run(manager, "DEBUG_MARK(1, 2, 't', nil, 1)\n"));
    ASSERT_EQ(marks.size(), 1u);
    EXPECT_EQ(marks[0].r, 0.0f) << "a nil given for red is no red";
    EXPECT_EQ(marks[0].g, 1.0f);
    EXPECT_EQ(marks[0].b, 0.0f) << "blue not given keeps its default";
    const std::string log = TakeLog();
    EXPECT_NE(log.find("DEBUG_MARK( x, y, string message, color_r=1, color_g=0, color_b=0 ) requires 2 "
                       "params, only 1 given"),
              std::string::npos);
    EXPECT_EQ(log.find("wasn't a string"), std::string::npos) << "a missing message is no fault";
}

TEST_F(LuaDebugFunctionsTest, AMessageThatIsNoTextIsReportedAndLeftEmpty)
{
    LuaManager manager("test");
    ASSERT_TRUE(Run(manager, "DEBUG_MARK(3, 4, {})\n"));
    ASSERT_EQ(marks.size(), 1u);
    EXPECT_EQ(marks[0].text, "");
    EXPECT_NE(TakeLog().find("param 3 wasn't a string, string was expected"), std::string::npos);
}

TEST_F(LuaDebugFunctionsTest, TheMouseInTheWorldAndTheOriginWithoutAGame)
{
    LuaManager manager("test");
    ASSERT_TRUE(Run(manager, "x, y = DEBUG_GetMouseWorld()\n"));
    EXPECT_EQ(Global(manager, "x"), "12.5");
    EXPECT_EQ(Global(manager, "y"), "-40");
    // Empty services drop both hooks. The mouse then reads as the origin, and DEBUG_MARK, with no
    // hook to call, must still return without failing the script.
    SetScriptServices({});
    ASSERT_TRUE(Run(manager, "x, y = DEBUG_GetMouseWorld()\n"
                             "DEBUG_MARK(1, 2)\n"));
    EXPECT_EQ(Global(manager, "x"), "0");
}

} // namespace
