// The scripted screen: its state and the registry, the ids its script gets for sprites and sliders,
// the callbacks of mouse, keys and updates, time-outs on the platform's clock, a reload that keeps the
// stored values, and errors inside callbacks and time-outs that are logged while the screen goes on.

#include "game/application/room_wiring/lua_ui.h"
#include "game/frame_platform.h"
#include "lua/lua_binding.h"
#include "lua/script_services.h"
#include "support/log_capture.h"
#include "support/scratch_working_folder.h"

#include <chrono>
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <lua.hpp>
#include <memory>
#include <string>

namespace {

// Gives each test a scratch folder named after it, a fake platform whose clock, frame count and
// playback flag the test sets by hand, and a fresh screen. The screen is made last and destroyed
// first, so the platform and the folder are there for its whole life. The log capture wraps all of
// it, so errors from the screen's start and end are caught too.
class LuaUiTest : public LogCapture
{
protected:
    void SetUp() override
    {
        LogCapture::SetUp();
        mFolder = std::make_unique<ScratchWorkingFolder>(
            std::string("lua_ui_") + ::testing::UnitTest::GetInstance()->current_test_info()->name());
        // The path is relative, so the scratch folder has to be in place before this runs.
        std::filesystem::create_directories("data/ui");
        mPrevious = zoru::IPlatform::SetInstance(&mPlatform);
        mUi = std::make_unique<LuaUI>();
    }
    void TearDown() override
    {
        // The screen goes while its platform is still installed; the platform is a member of the
        // fixture and must not stay installed after the test.
        mUi.reset();
        zoru::IPlatform::SetInstance(mPrevious);
        SetScriptServices({});
        mFolder.reset();
        LogCapture::TearDown();
    }
    // Runs the script as the screen's file.
    void Load(const std::string& script)
    {
        // The stream is a temporary: it closes and flushes at the end of this statement, so DoFile
        // below reads the whole script.
        std::ofstream("data/ui/screen.lua") << script;
        // A failed ASSERT leaves only this helper, not the test that called it. The log is taken
        // just when the load fails, so after a good load it is still there for the test to read.
        ASSERT_TRUE(mUi->DoFile("data/ui/screen.lua")) << TakeLog();
    }
    // A global of the screen's state as text ("nil" when unset).
    std::string Global(const char* name)
    {
        // Reads through the Lua stack: the global is pushed, copied into a std::string and popped,
        // so the stack ends as it began. The copy must come before the pop, after which Lua may
        // free the string. Numbers come back as text, which is why the tests compare with "1" or
        // "0.25".
        lua_State* state = mUi->GetLuaManager()->GetState();
        lua_getglobal(state, name);
        std::string text = lua_isnil(state, -1) ? "nil" : ReadStringOr(state, -1, "");
        lua_pop(state, 1);
        return text;
    }
    // Gives the sprite an image size, so that the pointer can hit it.
    void GiveSize(int id, float side) { mUi->GetSprite(id)->texture_size = as::Vec2(side, side); }

    std::unique_ptr<ScratchWorkingFolder> mFolder;
    FramePlatform mPlatform;
    zoru::IPlatform* mPrevious = nullptr;
    // Declared last, so it would be destroyed before the platform and the folder even without the
    // reset in TearDown.
    std::unique_ptr<LuaUI> mUi;
};

} // namespace

TEST_F(LuaUiTest, EachStateLeadsToItsScreenOnlyWhileItLives)
{
    // The raw pointers serve as keys for the lookup; neither is dereferenced once its state has
    // been closed.
    lua_State* first = mUi->GetLuaManager()->GetState();
    EXPECT_EQ(LuaUI::FindByState(first), mUi.get());
    EXPECT_EQ(mUi->GetLuaManager()->GetName(), "Lua UI");
    mUi->Reset();
    lua_State* second = mUi->GetLuaManager()->GetState();
    EXPECT_EQ(LuaUI::FindByState(second), mUi.get());
    // The new state may be allocated at the old one's address, and then the lookup rightly finds
    // the screen. The old key must be unknown only when the two differ.
    if (second != first) {
        EXPECT_EQ(LuaUI::FindByState(first), nullptr);
    }
    EXPECT_FLOAT_EQ(mUi->GetScaleX(), 2.0f);
    mUi.reset();
    EXPECT_EQ(LuaUI::FindByState(second), nullptr);
    // The LUI_ functions live in the screen's state only.
    LuaManager other("other");
    // A missing global pushes nil, so there is a value to pop in either case.
    lua_getglobal(other.GetState(), "LUI_LoadSprite");
    EXPECT_TRUE(lua_isnil(other.GetState(), -1));
    lua_pop(other.GetState(), 1);
}

TEST_F(LuaUiTest, SpritesAndSlidersGetIdsAndAnswerByKind)
{
    // The slider takes two ids, one for its image and one for itself: sprite 1, image 2, slider 3,
    // text 4. That is why the script asks for the slider value of 2, which is a plain sprite and
    // answers -1, while the setters answer 0 for a wrong kind or an unknown id.
    Load(R"(
        sprite = LUI_LoadSprite("data/ui/none.png")
        slider = LUI_LoadSlider("data/ui/none.png")
        text = LUI_LoadTextSprite("data/ui/none.xml")
        image_value = LUI_GetSliderValue(2)
        slider_value = LUI_GetSliderValue(slider)
        set_on_sprite = LUI_SetSliderValue(sprite, 0.5)
        set_on_slider = LUI_SetSliderValue(slider, 0.25)
        after_set = LUI_GetSliderValue(slider)
        text_on_sprite = LUI_SpriteSetText(sprite, "a")
        text_on_text = LUI_SpriteSetText(text, "a")
        unknown_move = LUI_SpriteMoveTo(99, 1, 2)
        LUI_SpriteSetAlpha(sprite, 1.7) ; LUI_SpriteSetColor(sprite, 2, 0.5, 0)
        LUI_SpriteAddAsChild(text, sprite)
        front = LUI_SpriteBringToFront(sprite)
        loop = LUI_SpriteAddAsChild(sprite, text)
        missing_value = LUI_GetValue("never")
    )");
    EXPECT_EQ(Global("sprite"), "1");
    EXPECT_EQ(Global("slider"), "3");
    EXPECT_EQ(Global("text"), "4");
    EXPECT_EQ(Global("image_value"), "-1");
    EXPECT_EQ(Global("slider_value"), "0");
    EXPECT_EQ(Global("set_on_sprite"), "0");
    EXPECT_EQ(Global("set_on_slider"), "1");
    EXPECT_EQ(Global("after_set"), "0.25");
    EXPECT_EQ(Global("text_on_sprite"), "0");
    EXPECT_EQ(Global("text_on_text"), "1");
    EXPECT_EQ(Global("unknown_move"), "0");
    EXPECT_EQ(Global("front"), "0") << "a sprite under another is not the screen's child";
    EXPECT_EQ(Global("loop"), "0") << "a sprite is never put under its own child";
    EXPECT_EQ(Global("missing_value"), "");
    as::Sprite* sprite = mUi->GetSprite(1);
    // Alpha is held to the range up to 1, so 1.7 becomes 1; a colour part is not, and the 2 below
    // stays 2.
    EXPECT_FLOAT_EQ(sprite->GetAlpha(), 1.0f);
    EXPECT_FLOAT_EQ(sprite->color[0], 2.0f);
    EXPECT_EQ(sprite->GetParent(), mUi->GetSprite(4));
    EXPECT_EQ(mUi->GetSprite(2)->GetName(), "slider_image");
}

TEST_F(LuaUiTest, CallbacksAreSetOnlyByTheirExactNames)
{
    // The first name differs from the second just in its small "o" and is refused with 0.
    Load(R"(
        unknown = LUI_SetCallbacks("onMouseOver", "f")
        known = LUI_SetCallbacks("OnMouseOver", "over")
        updates = 0
        function tick() updates = updates + 1 end
        LUI_SetCallbacks("OnUpdate", "tick")
    )");
    EXPECT_EQ(Global("unknown"), "0");
    EXPECT_EQ(Global("known"), "1");
    EXPECT_EQ(mUi->GetCallback(LuaUiCallback::kMouseOver), "over");
    mUi->Update(0.016f);
    mUi->Update(0.016f);
    EXPECT_EQ(Global("updates"), "2");
    lua_State* state = mUi->GetLuaManager()->GetState();
    // The chunk runs in the screen's own state, so the LUI_ function it calls reaches this same
    // screen.
    luaL_dostring(state, "LUI_SetCallbacks('OnUpdate', '')");
    mUi->Update(0.016f);
    EXPECT_EQ(Global("updates"), "2");
}

TEST_F(LuaUiTest, PointerAndButtonsCallTheScriptInOrder)
{
    // note(name) returns a function that appends its name and its arguments to calls, so one
    // string records both the order and the values. The callbacks are assigned as globals because
    // LUI_SetCallbacks takes names, not functions.
    Load(R"(
        calls = ""
        local function note(name) return function(...) calls = calls .. name .. "(" .. table.concat({...}, ",") .. ") " end end
        over, out, down, up = note("over"), note("out"), note("down"), note("up")
        down_global, up_global, key_down = note("gdown"), note("gup"), note("key")
        LUI_SetCallbacks("OnMouseOver", "over") ; LUI_SetCallbacks("OnMouseOut", "out")
        LUI_SetCallbacks("OnMouseDown", "down") ; LUI_SetCallbacks("OnMouseUp", "up")
        LUI_SetCallbacks("OnMouseDownGlobal", "down_global") ; LUI_SetCallbacks("OnMouseUpGlobal", "up_global")
        LUI_SetCallbacks("OnKeyDown", "key_down")
        button = LUI_LoadSprite("data/ui/none.png")
        LUI_SpriteMoveTo(button, 10, 10)
        nameless = LUI_LoadSprite("data/ui/none.png")
        LUI_SpriteMoveTo(nameless, 50, 10) ; LUI_SpriteSetName(nameless, "")
    )");
    // The test gives the sizes itself. Ten script units are 20 pixels, so the second sprite, moved
    // to 50, covers pixels 100 to 120 and the pointer at 105 lies on it.
    GiveSize(1, 10.0f);
    GiveSize(2, 10.0f);
    // Script units are two pixels: the button covers pixels 20 to 40.
    EXPECT_FALSE(mUi->OnMouseMove({25.0f, 25.0f}));
    // Of these calls only the press on the named button returns true; the moves and the release
    // return false even over it.
    EXPECT_TRUE(mUi->OnMouseDown({25.0f, 25.0f}, 1));
    EXPECT_FALSE(mUi->OnMouseUp({25.0f, 25.0f}, 1));
    EXPECT_FALSE(mUi->OnMouseMove({105.0f, 25.0f})) << "the nameless sprite counts as empty space";
    EXPECT_FALSE(mUi->OnMouseDown({105.0f, 25.0f}, 2));
    mUi->OnKeyDown(44, 32);
    // By event: the move gives over(1); the press gdown(1) up(0) down(1); the release gup(1) up(1)
    // down(0); moving off gives out(1) over(0); the second press gives gdown(2) alone. The global
    // callbacks get the button's number, the others a sprite's id, with 0 for no sprite.
    EXPECT_EQ(Global("calls"),
              "over(1) gdown(1) up(0) down(1) gup(1) up(1) down(0) out(1) over(0) gdown(2) key(44) ");
}

TEST_F(LuaUiTest, TimeOutsRunInDueOrderOnceThePlatformsClockIsPastThem)
{
    // The clock is set before the script loads, because the script sets its time-outs while
    // loading and they count from this moment: "a" falls due at 10.5, "b" at 10.2.
    mPlatform.time = 10.0;
    Load(R"(
        order = ""
        function a() order = order .. "a" end
        function b() order = order .. "b" end
        function c() order = order .. "c" end
        function d() order = order .. "d" end
        function broken() error("boom") end
        LUI_SetTimeOut(0.5, "a")
        LUI_SetTimeOut(0.2, "b")
        LUI_SetTimeOut(0.2, "broken")
        LUI_SetTimeOut(0.2, "c")
        LUI_SetTimeOut(0.3, "missing")
        LUI_SetTimeOut(0.001, "d")
        not_a_name = LUI_SetTimeOut(0.1, {})
    )");
    EXPECT_EQ(Global("not_a_name"), "nil");
    EXPECT_EQ(mUi->GetTimeoutCount(), 6u);
    mUi->Update(5.0f);
    EXPECT_EQ(Global("order"), "") << "the screen's updates are not its clock";
    // 0.2f is slightly more than 0.2. Widening it puts the clock exactly on the due time of a
    // delay held in single precision; a plain 0.2 would fall just short and miss the case of
    // equality.
    mPlatform.time = 10.0 + static_cast<double>(0.2f);
    mUi->RunTimeouts();
    EXPECT_EQ(Global("order"), "d") << "a time-out runs only once the clock is strictly past it";
    // Drops what was logged so far, so the messages checked below come from the next run.
    TakeLog();
    mPlatform.time = 10.6;
    mUi->RunTimeouts();
    // After "d", the three set for 0.2 run in the order they were set: "b", the one that fails,
    // "c". Then comes the missing function at 0.3, and "a" at 0.5 last. Neither failure stops
    // those behind it.
    EXPECT_EQ(Global("order"), "dbca");
    const std::string log = TakeLog();
    EXPECT_NE(log.find("boom"), std::string::npos) << log;
    EXPECT_NE(log.find("Couldn't find function: missing"), std::string::npos) << log;
    // Time-outs that failed or found no function are removed as well, so they are not tried again.
    EXPECT_EQ(mUi->GetTimeoutCount(), 0u);
}

TEST_F(LuaUiTest, InAPlaybackTimeOutsFallDueByThePlatformsFrames)
{
    // Playback is switched on before the load, since the time-out is set by the script as it
    // loads.
    mPlatform.playing_back = true;
    mPlatform.time = 50.0;
    mPlatform.frame = 120;
    Load(R"(
        function done() ran = "yes" end
        LUI_SetTimeOut(0.5, "done")
    )");
    mPlatform.time = 60.0;
    mUi->RunTimeouts();
    EXPECT_EQ(Global("ran"), "nil") << "the clock is not read in a playback";
    // Half a second is 30 frames at 60 a second, so 31 frames on is strictly past it.
    mPlatform.frame += 31;
    mUi->Update(0.0f);
    EXPECT_EQ(Global("ran"), "yes");
}

TEST_F(LuaUiTest, AReloadRebuildsTheScreenAndKeepsItsValuesAndCallbacks)
{
    // The script stores "1" on its first run and "2" on a run that finds the value, so reading "2"
    // later shows both that it ran again and that the value outlived the reload.
    Load(R"(
        first = LUI_LoadSprite("data/ui/none.png")
        LUI_SetCallbacks("OnKeyUp", "released")
        if LUI_GetValue("loads") == "" then LUI_StoreValue("loads", "1") else LUI_StoreValue("loads", "2") end
    )");
    GiveSize(1, 10.0f);
    mUi->OnMouseMove({5.0f, 5.0f});
    ASSERT_NE(mUi->GetHoveredSprite(), nullptr);
    // Called directly, so the test does not depend on the file's time stamp or on the wait between
    // looks at the file.
    mUi->OnFileChanged("data/ui/screen.lua");
    EXPECT_EQ(Global("first"), "1") << "ids start again at 1";
    EXPECT_EQ(mUi->GetValue("loads"), "2");
    EXPECT_EQ(mUi->GetCallback(LuaUiCallback::kKeyUp), "released");
    EXPECT_EQ(mUi->GetHoveredSprite(), nullptr);
    // The old sprite is gone; without the clearing there would be two children.
    EXPECT_EQ(mUi->GetChildren().size(), 1u);
}

TEST_F(LuaUiTest, AKilledSpriteTakesItsChildrenAndItsHoldsAlong)
{
    Load(R"(
        parent = LUI_LoadSprite("data/ui/none.png")
        child = LUI_LoadSprite("data/ui/none.png")
        LUI_SpriteAddAsChild(parent, child)
        function error_on_out() error("out fails") end
        LUI_SetCallbacks("OnMouseOut", "error_on_out")
    )");
    // Only the parent gets a size, so the pointer meets the parent and not the child lying at the
    // same place.
    GiveSize(1, 10.0f);
    mUi->OnMouseMove({5.0f, 5.0f});
    mUi->OnMouseDown({5.0f, 5.0f}, 1);
    ASSERT_EQ(mUi->GetPressedSprite(), mUi->GetSprite(1));
    lua_State* state = mUi->GetLuaManager()->GetState();
    // The kill comes from the script while the sprite is both hovered and pressed, so the screen
    // has to drop both pointers or they would dangle.
    luaL_dostring(state, "killed = LUI_SpriteKill(parent) ; child_moves = LUI_SpriteMoveTo(child, 1, 1)");
    EXPECT_EQ(Global("killed"), "1");
    EXPECT_EQ(Global("child_moves"), "0");
    EXPECT_EQ(mUi->GetHoveredSprite(), nullptr);
    EXPECT_EQ(mUi->GetPressedSprite(), nullptr);
    EXPECT_TRUE(mUi->GetChildren().empty());
    // An error inside a callback is logged; the screen goes on.
    luaL_dostring(state, "again = LUI_LoadSprite('data/ui/none.png')");
    // Ids of killed sprites are not given out again: 1 and 2 are gone and the new sprite is 3.
    GiveSize(3, 10.0f);
    TakeLog();
    // Onto the sprite and off again, which calls the failing OnMouseOut.
    mUi->OnMouseMove({5.0f, 5.0f});
    mUi->OnMouseMove({500.0f, 5.0f});
    EXPECT_NE(TakeLog().find("out fails"), std::string::npos);
    EXPECT_EQ(mUi->GetHoveredSprite(), nullptr);
}

TEST_F(LuaUiTest, AnEditedScriptFileRebuildsTheScreenWithinTwoFrames)
{
    Load("version = 1\nLUI_LoadSprite('data/ui/none.png')\nLUI_LoadSprite('data/ui/none.png')");
    std::ofstream("data/ui/screen.lua") << "version = 2\nLUI_LoadSprite('data/ui/none.png')";
    const auto stamp = std::filesystem::last_write_time("data/ui/screen.lua");
    // Two writes this close together can get the same time stamp on a coarse file system; five
    // seconds ahead makes the change certain to be seen.
    std::filesystem::last_write_time("data/ui/screen.lua", stamp + std::chrono::seconds(5));
    mUi->Update(0.02f);
    EXPECT_EQ(Global("version"), "1") << "the file is looked at every 0.03 s";
    // The two updates add up to 0.04 s, past the 0.03 s between looks.
    mUi->Update(0.02f);
    EXPECT_EQ(Global("version"), "2");
    EXPECT_EQ(mUi->GetChildren().size(), 1u);
}
