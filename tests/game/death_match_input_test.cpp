#include "debug/debug_settings.h"
#include "game/application/death_match.h"
#include "game/application/game_globals.h"
#include "persistence/magic_numbers.h"
#include "game/frame_platform.h"
#include "zoru/iplatform.h"

#include <gtest/gtest.h>

namespace {

constexpr int32_t kPauseMenu = 4;

class DeathMatchInput : public ::testing::Test
{
protected:
    void SetUp() override
    {
        mPrevious = zoru::IPlatform::SetInstance(&mPlatform);
        GetGameGlobals().pause_state = &mPause;
        // The stand-in menu: back opens the pause menu when closed and closes it when open.
        GameScreenHooks hooks;
        hooks.menu_back = [this] {
            mPause ^= kPauseMenu;
            menu_backs += 1;
        };
        hooks.inventory_open = [this] { return inventory; };
        SetGameScreenHooks(hooks);
    }
    void TearDown() override
    {
        SetGameScreenHooks({});
        GetGameGlobals().pause_state = nullptr;
        ESC_QUITS_GAME = false;
        zoru::IPlatform::SetInstance(mPrevious);
    }

    FramePlatform mPlatform;
    zoru::IPlatform* mPrevious = nullptr;
    int32_t mPause = 0;
    int menu_backs = 0;
    bool inventory = false;
};

TEST_F(DeathMatchInput, EscapeIsIgnoredInTheFirstTenFramesUnlessTheReplayEditorIsOpen)
{
    DeathMatch application;
    struct Case
    {
        int frame;
        int32_t pause;
        bool inventory;
        int menu_backs;
    };
    for (const Case c : {Case{1, 0, false, 0}, Case{10, 0, false, 0}, Case{11, 0, false, 1},
                         Case{11, 0, true, 0}, Case{3, 16, false, 1}, Case{3, 16, true, 1}}) {
        mPlatform.frame = c.frame;
        mPause = c.pause;
        inventory = c.inventory;
        menu_backs = 0;
        application.OnKeyDown(41, 27);
        EXPECT_EQ(menu_backs, c.menu_backs) << "frame " << c.frame << " pause " << c.pause;
    }
    mPlatform.frame = 20;
    menu_backs = 0;
    application.OnKeyDown(40, 13);
    EXPECT_EQ(menu_backs, 0);
}

TEST_F(DeathMatchInput, EscapeQuitsWhenTheTunableSaysSo)
{
    DeathMatch application;
    ESC_QUITS_GAME = true;
    mPlatform.frame = 1;
    application.OnKeyDown(41, 27);
    EXPECT_EQ(mPlatform.exits, 1);
    EXPECT_EQ(menu_backs, 0);
}

// A gamepad's start button is the back action, as Escape is; other buttons are not.
TEST_F(DeathMatchInput, TheGamepadStartButtonTogglesThePauseMenu)
{
    DeathMatch application;
    application.OnJoystickButtonDown(nullptr, zoru::Joystick::JOY_START);
    EXPECT_EQ(mPause, kPauseMenu);
    application.OnJoystickButtonDown(nullptr, zoru::Joystick::JOY_BACK);
    EXPECT_EQ(mPause, kPauseMenu);
    application.OnJoystickButtonDown(nullptr, zoru::Joystick::JOY_START);
    EXPECT_EQ(mPause, 0);
    EXPECT_EQ(menu_backs, 2);
}

TEST_F(DeathMatchInput, FocusLossPausesAndItsReturnUnpausesOnlyWhatTheLossOpened)
{
    DeathMatch application;
    application.OnWindowFocusChanged(false);
    EXPECT_EQ(menu_backs, 0) << "no world loaded";
    application.SetWorldLoaded(true);

    application.OnWindowFocusChanged(false);
    EXPECT_EQ(mPause, kPauseMenu);
    application.OnWindowFocusChanged(true);
    EXPECT_EQ(mPause, 0);
    EXPECT_EQ(menu_backs, 2);

    // The player opened the menu: losing and regaining the focus leave it open.
    mPause = kPauseMenu;
    menu_backs = 0;
    application.OnWindowFocusChanged(false);
    application.OnWindowFocusChanged(true);
    EXPECT_EQ(mPause, kPauseMenu);
    EXPECT_EQ(menu_backs, 0);
}

TEST(GameGlobalsStep, PausedSimulationStopsTheGameTimeButNotTheFrameClock)
{
    GameGlobals& globals = GetGameGlobals();
    const int32_t frame = globals.frame_number;
    const float time = globals.game_time;
    GetDebugSettings()->mPauseSimulation = true;
    globals.Update(false);
    EXPECT_EQ(globals.frame_number, frame + 1);
    EXPECT_EQ(globals.game_time, time);
    GetDebugSettings()->mPauseSimulation = false;
    globals.Update(false);
    EXPECT_EQ(globals.game_time, time + 0.016666668f);
}

} // namespace
