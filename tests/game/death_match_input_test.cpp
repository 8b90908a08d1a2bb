#include "as/as_test_support.h"
#include "debug/debug_settings.h"
#include "game/application/game_state/game_globals.h"
#include "game/application/session/death_match.h"
#include "game/application/session/demo_idle.h"
#include "game/application/session/startup_screens.h"
#include "game/application/start/intro_sequence.h"
#include "game/frame_platform.h"
#include "persistence/magic_numbers.h"
#include "persistence/selkor_app_config.h"
#include "support/log_capture.h"
#include "ui/imgui_draw_queue.h"
#include "zoru/igraphics.h"
#include "zoru/iplatform.h"

#include <algorithm>
#include <gtest/gtest.h>
#include <string>
#include <utility>
#include <vector>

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
        hooks.open_replay_editor = [this] { editor_opens += 1; };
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
    int editor_opens = 0;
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

TEST_F(DeathMatchInput, EscapeQuitsWhenTheTunableSaysSoEvenOverAStartUpScreen)
{
    DeathMatch application;
    ESC_QUITS_GAME = true;
    mPlatform.frame = 1;
    application.OnKeyDown(41, 27);
    EXPECT_EQ(mPlatform.exits, 1);
    EXPECT_EQ(menu_backs, 0);
    SetStartupScreensPending(true, false);
    application.OnKeyDown(41, 27);
    SetStartupScreensPending(false, false);
    EXPECT_EQ(mPlatform.exits, 2);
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

// Either binding of the editor's key opens it, and neither while the game is paused (under the menu).
TEST_F(DeathMatchInput, TheReplayEditorKeyOpensTheEditorByEitherBindingUnlessPaused)
{
    SelkorAppConfig config;
    config.keyboard_controls.key_replayedit_open.primary = 68;
    config.keyboard_controls.key_replayedit_open.secondary = 69;
    mPlatform.config = &config;
    DeathMatch application;
    application.SetWorldLoaded(true);
    mPlatform.frame = 20;
    application.OnKeyDown(68, 0);
    application.OnKeyDown(69, 0);
    EXPECT_EQ(editor_opens, 2);
    mPause = kPauseMenu;
    application.OnKeyDown(68, 0);
    application.OnKeyDown(69, 0);
    application.OnJoystickButtonDown(nullptr, 25);
    EXPECT_EQ(editor_opens, 2);
    mPause = 0;
    application.OnJoystickButtonDown(nullptr, 25);
    EXPECT_EQ(editor_opens, 3);
    mPlatform.config = nullptr;
}

// The mouse and released keys count as a player at the controls, as pressed keys do.
TEST_F(DeathMatchInput, MouseInputAndReleasedKeysRestartTheDemoIdleCountdown)
{
    DeathMatch application;
    const std::function<void()> inputs[] = {
        [&] {
            application.MouseMove({10.0f, 20.0f});
        },
        [&] {
            application.MouseButtonDown({10.0f, 20.0f}, 1);
        },
        [&] {
            application.MouseButtonUp({10.0f, 20.0f}, 1);
        },
        [&] { application.OnKeyUp(4, 97); },
    };
    for (const auto& input : inputs) {
        RestartDemoIdleCountdown();
        CountDownDemoIdle();
        ASSERT_EQ(GetDemoIdleCountdown(), DEBUG_DEMO_MODE_RESET_TIMEOUT_FRAMES - 1);
        input();
        EXPECT_EQ(GetDemoIdleCountdown(), DEBUG_DEMO_MODE_RESET_TIMEOUT_FRAMES);
    }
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

class JoystickLog : public LogCapture
{
};

TEST_F(JoystickLog, AGamepadComingAndGoingIsLogged)
{
    DeathMatch application;
    TakeLog(); // the platform's lines, logged by the constructor
    application.OnJoystickConnected(nullptr);
    application.OnJoystickDisconnected(nullptr);
    EXPECT_EQ(TakeLog(), "OnJoystickConnected()\nOnJoystickDisconnected()\n");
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

// The frame step copies the running world's active area once the world is loaded; its readers get that
// copy until the next step, however the world's own area moves in between.
TEST(GameGlobalsStep, TheActiveWorldAreaIsTheCopyOfTheFramesStep)
{
    GameGlobals& globals = GetGameGlobals();
    types::aabb loaded{-512.0f, -1024.0f, 1024.0f, 512.0f};
    const auto kept = std::exchange(globals.active_world_area_source, [&loaded] { return loaded; });
    const types::aabb before = globals.active_world_area;
    globals.Update(false);
    EXPECT_EQ(globals.active_world_area.max_x, before.max_x) << "no world loaded yet";
    globals.Update(true);
    loaded.max_x = 1536.0f;
    EXPECT_EQ(globals.active_world_area.min_x, -512.0f);
    EXPECT_EQ(globals.active_world_area.min_y, -1024.0f);
    EXPECT_EQ(globals.active_world_area.max_x, 1024.0f);
    EXPECT_EQ(globals.active_world_area.max_y, 512.0f);
    globals.Update(true);
    EXPECT_EQ(globals.active_world_area.max_x, 1536.0f);
    globals.active_world_area_source = kept;
    globals.active_world_area = before;
}

// The globals' frame steps the scripts' time-outs and then the music by 1/60 s, also before a world is
// loaded; the director's step comes before them once it is.
TEST(GameGlobalsStep, TheScriptsTimeOutsThenTheMusicStepWithTheGlobals)
{
    GameGlobals& globals = GetGameGlobals();
    std::vector<std::string> steps;
    const auto kept_scripts =
        std::exchange(globals.script_timeouts, [&steps] { steps.push_back("scripts"); });
    const auto kept_music = std::exchange(globals.music_step, [&steps](float dt) {
        steps.push_back(dt == 1.0f / 60.0f ? "music 1/60" : "music " + std::to_string(dt));
    });
    for (const bool loaded : {false, true}) {
        steps.clear();
        globals.Update(loaded);
        EXPECT_EQ(steps, (std::vector<std::string>{"scripts", "music 1/60"})) << loaded;
    }
    globals.script_timeouts = kept_scripts;
    globals.music_step = kept_music;
}

} // namespace

namespace {

// Draws nothing; keeps the textures of what was drawn, so a frame shows whether the interface drew.
class QuietGraphics final : public zoru::IGraphics
{
public:
    void SetCurrentShader(zoru::IShader*) override {}
    zoru::GraphicsVec2 GetInternalSize() override { return {64.0f, 48.0f}; }
    zoru::GraphicsVec2 GetWindowSize() override { return {64.0f, 48.0f}; }
    void SetTextureFilteringMode(zoru::ITexture*, zoru::TEXTURE_FILTERING_MODE) override {}
    void BindTexture(zoru::ITexture* texture) override { bound = texture; }
    void DrawVertices(const zoru::Vertex_PosTexColor*, int, const zoru::DrawParams&) override
    {
        drawn.push_back(bound);
    }

    zoru::ITexture* bound = nullptr;
    std::vector<zoru::ITexture*> drawn;
};

// While the intro runs, the interface's queued commands are dropped every frame, so the frame that
// hands the controls over does not show the whole intro's worth of them at once; paused, they draw.
TEST_F(DeathMatchInput, TheIntroDropsTheQueuedInterfaceEveryFrame)
{
    DeathMatch application;
    as_test::FakeTexture texture(4, 4);
    as::Sprite panel;
    panel.texture = &texture;
    panel.texture_size = {4.0f, 4.0f};
    ImGuiDrawCommand command;
    command.sprite = &panel;
    command.kind = ImGuiDrawKind::kFramedRect;
    command.size = {10.0f, 10.0f};
    GetIntroState().table = &GetDefaultIntro();
    for (const int32_t pause : {0, kPauseMenu}) {
        QuietGraphics graphics;
        mPause = pause;
        GetImGuiDrawQueue().push_back(command);
        application.Draw(&graphics);
        EXPECT_TRUE(GetImGuiDrawQueue().empty()) << "pause " << pause;
        const bool drew = std::count(graphics.drawn.begin(), graphics.drawn.end(), &texture) > 0;
        EXPECT_EQ(drew, pause != 0) << "pause " << pause;
    }
    GetIntroState().table = nullptr;
    GetImGuiDrawQueue().clear();
}

} // namespace
