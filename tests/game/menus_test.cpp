/*
 * Drives the pause menu, its pages and the confirmation prompts frame by frame on a fake platform,
 * and checks what reaches the configuration, the window device, the pause mask and the stack of
 * menu screens. A click aims at the rectangle a widget had when it was last drawn, so a page must
 * be drawn once before it can be clicked. A changed display setting is followed by a question when
 * the options page is left, and the answer or the countdown keeps or reverts it. The menus keep
 * their state in globals, so the fixture resets it around each test.
 */
#include "game/application/game_state/game_globals.h"
#include "game/application/game_state/game_pause.h"
#include "game/application/menus/controls_menu.h"
#include "game/application/menus/display_settings.h"
#include "game/application/menus/menu_back.h"
#include "game/application/menus/menu_confirmations.h"
#include "game/application/menus/menu_flow.h"
#include "game/application/menus/options_menu.h"
#include "game/application/menus/options_state.h"
#include "game/application/menus/pause_menu.h"
#include "game/application/session/relaunch.h"
#include "persistence/magic_numbers.h"
#include "persistence/selkor_app_config.h"
#include "persistence/translations.h"
#include "ui/gui_test_support.h"
#include "ui/imgui_text.h"
#include "ui/menus/input_listener.h"
#include "ui/menus/menu_gui.h"
#include "zoru/igraphics.h"
#include "zoru/iplatform.h"
#include "zoru/keyboard.h"

#include <algorithm>
#include <fstream>
#include <gtest/gtest.h>

namespace {

// Stands in for the window: it stores what the menus ask of it, so a test can read back the last
// mode, size and vertical sync.
class MenuGraphics : public zoru::IGraphics
{
public:
    void GetDisplayModes(std::vector<zoru::DisplayMode>* out) override { *out = modes; }
    int GetFullscreen() override { return fullscreen; }
    void SetFullscreen(int mode) override { fullscreen = mode; }
    void SetWindowSize(int w, int h) override { size = {w, h}; }
    void SetVsync(int mode) override { vsync = mode; }
    void SetWindowPositionCentered() override { centred += 1; }
    kuvo::math::CVector2<int> GetDisplaySize() override { return {1920, 1080}; }

    // Two sizes, so one step on from 1280 x 720 is 1920 x 1080. A test may empty the list to stand
    // for a device that reports no modes.
    std::vector<zoru::DisplayMode> modes{{1280, 720}, {1920, 1080}};
    int fullscreen = 0;
    std::pair<int, int> size{1280, 720};
    // Starts outside the modes the menu sets, so a 0 found here proves that the device was told.
    int vsync = -1;
    int centred = 0;
};

// Hands the menus this object's own graphics, keyboard and configuration. The tests write settings
// and fire keys on the very objects the menus use, and read the results there.
class MenuPlatform : public zoru::IPlatform
{
public:
    void StartMainLoop() override {}
    zoru::IGraphics* GetGraphics() override { return &graphics; }
    void* GetAuxiliaryDevice() override { return nullptr; }
    zoru::FileSystem* GetFileSystem() override { return nullptr; }
    zoru::Mouse* GetMouse() override { return nullptr; }
    zoru::Keyboard* GetKeyboard() override { return &keyboard; }
    int GetJoystickCount() override { return 0; }
    // Only the keycode 'k' has a name here; the key-binding test relies on it for the label "K".
    std::string GetKeyName(int keycode) override { return keycode == 'k' ? "K" : ""; }
    zoru::AppConfig* GetApplicationConfig() override { return &config; }
    // Counts the requests and ends nothing, so the test goes on and can check the number.
    void Exit() override { exits += 1; }

    MenuGraphics graphics;
    zoru::Keyboard keyboard;
    SelkorAppConfig config;
    int exits = 0;
};

// The ids the menus' own drawing code gives its widgets. They must be kept in step with it: when
// they differ, Widget reports "no widget" or a click lands on another control.
constexpr uint64_t kContinueButton = 237;
constexpr uint64_t kOptionsButton = 241;
constexpr uint64_t kReleaseNotesButton = 243;
constexpr uint64_t kCreditsButton = 245;
constexpr uint64_t kCreditsGameById = 85;
constexpr uint64_t kCreditsFirstNameId = 87;
constexpr uint64_t kCreditsLastNameId = 91;
constexpr uint64_t kCreditsTextId = 93;
constexpr uint64_t kReleaseNotesWarningId = 79;
constexpr uint64_t kReleaseNotesTextId = 81;
constexpr uint64_t kReleaseNotesNoneId = 83;
constexpr uint64_t kProgressButton = 239;
// The yes and no ids are shared by the display question and the new-game question, so the test
// must know which prompt is showing.
constexpr uint64_t kYesButton = 69;
constexpr uint64_t kNoButton = 71;
// This is 113. The kick action's second binding has the same id plus 1000, so 1113.
constexpr uint64_t kKickPrimary = 99 + 2 * 7;

// The pause menu as the paused frame runs it, on a fake platform; clicks go to widget records.
class Menus : public gui_test::GuiFixture
{
protected:
    void SetUp() override
    {
        GuiFixture::SetUp();
        mPrevious = zoru::IPlatform::SetInstance(&platform);
        // Points the game's pause state at a member of the fixture, so a test can read the reasons
        // as a plain number, 0 meaning not paused. TearDown clears the pointer before the member
        // dies.
        GetGameGlobals().pause_state = &mask;
        GetGameGlobals().restart_mode = 0;
        // More screens than the tests ever stack, so this empties the stack whatever an earlier
        // test left on it.
        PopMenuScreens(100);
        SetMenuBackCallback(nullptr);
        GetOptionsMenuState() = OptionsMenuState{};
        GetKeyCaptureState() = KeyCaptureState{};
        CreateInputListener();
        GetTranslations() = TranslationTable{};
        // A small table in place of the shipped one: the $0 is replaced by the parameter, so the
        // question with 15 seconds left reads "Keep? 15".
        GetTranslations().ReadCsvLines(
            {"key,en,,", "menuoptions_display_areyousure,Keep? $0,", "menuoptions_resolution,Size $0,"},
            true);
    }
    void TearDown() override
    {
        // The menus are closed first, while the pause mask, the listener and the fake platform
        // they may touch are still in place.
        CloseMenus(false);
        DestroyInputListener();
        PopMenuScreens(100);
        GetGameGlobals().pause_state = nullptr;
        zoru::IPlatform::SetInstance(mPrevious);
        // Tests change these two tunables, which are process-wide; they go back to their values
        // here, or the next test would start with them changed.
        DEBUG_PAUSE_SIMULATION = false;
        AUDIO_MUSIC_VOLUME_DEFAULT = 0.75f;
        GetTranslations() = TranslationTable{};
        GuiFixture::TearDown();
    }

    // One paused frame: the menu draws, then the update ends (the listener's inputs go).
    void Frame()
    {
        // Draws just while the menu's pause reason is set, so once the menu has closed a frame
        // merely moves the input on.
        if (GetGamePause().HasFlags(PAUSE_REASON::MENU)) {
            DrawPauseMenu();
        }
        // The inputs are cleared after the drawing, so the menu sees each event in one frame and
        // not again in the next.
        ClearInputListenerEvents();
        GameMouse::Get().ClearFrameState();
        input.frame += 1;
        input.time += 1.0 / 60.0;
        // Only the edges are cleared. The held state of the buttons stays, which lets a press in
        // one frame be followed by a release in a later one.
        input.left_just_down = input.left_just_up = input.right_just_down = false;
    }
    ImGuiWidget& Widget(uint64_t id)
    {
        // ADD_FAILURE does not stop the test, so a reference must still be returned. The static
        // record outlives the call and gives the caller something valid to read.
        static ImGuiWidget missing;
        ImGuiWidget* widget = FindMenuGui() ? FindMenuGui()->Impl().FindWidget(id) : nullptr;
        if (!widget) {
            ADD_FAILURE() << "no widget " << id;
            return missing;
        }
        return *widget;
    }
    // A press and a release over the widget, a frame each (a click counts on the release).
    void Click(uint64_t id, int button = 1)
    {
        // The centre is copied before the first frame, because drawing may move or remove the
        // widget between press and release.
        const GuiVec2 at = Widget(id).Centre();
        Press(at.x, at.y, button);
        Frame();
        Release(at.x, at.y, button);
        Frame();
    }
    void OpenOptions()
    {
        // This opens the pause menu, so the helper must be called with the menus closed; with the
        // pause menu up it would close it instead. The last frame draws the options page, whose
        // widgets can then be found.
        MenuBack();
        Frame();
        Click(kOptionsButton);
        Frame();
    }

    MenuPlatform platform;
    zoru::IPlatform* mPrevious = nullptr;
    int32_t mask = 0;
};

TEST_F(Menus, EscapeOpensAndClosesThePauseMenuAndReturnsFromAPageStillPaused)
{
    MenuBack();
    EXPECT_TRUE(GetGamePause().HasFlags(PAUSE_REASON::MENU));
    Frame();
    ASSERT_NE(FindMenuGui(), nullptr);
    Click(kProgressButton);
    // The pause menu itself is not on the stack: one entry is the page over it, and an empty stack
    // with the MENU reason set is the pause menu.
    EXPECT_EQ(GetMenuScreenStack().size(), 1u);
    MenuBack();
    EXPECT_TRUE(GetMenuScreenStack().empty());
    EXPECT_TRUE(GetGamePause().HasFlags(PAUSE_REASON::MENU));
    MenuBack();
    EXPECT_EQ(mask, 0);
    EXPECT_EQ(FindMenuGui(), nullptr);
}

// The pause menu, the credits and the release notes stack their lines with no gap between them, and
// their vertical spacing steps add none either.
// The notice of a session that did not end as it should has one answer, OK: Return and space give it,
// as they close the release notes before it (a player pressed Return and nothing happened).
TEST_F(Menus, TheAutosaveNoticesOkTakesReturnAndSpace)
{
    // The Return that closed the release notes in this frame, just before the notice's first drawing,
    // answers only them.
    platform.keyboard.OnFrameStart();
    // The arguments are the scancode and the keycode: 40 and 13 for Return, and below 44 and 32
    // for space.
    platform.keyboard.FireKeyDownEvent(40, 13);
    // The prompt returns 1 while it is still showing.
    EXPECT_EQ(ShowAutosavePrompt(), 1);
    EXPECT_FALSE(IsMenuFadeRunning()) << "the key that closed the screen before";
    platform.keyboard.FireKeyUpEvent(40, 13);
    // A new keyboard frame is begun after the release, so the loop starts with no key freshly
    // pressed.
    platform.keyboard.OnFrameStart();
    for (const int scancode : {40, 44}) {
        SCOPED_TRACE(scancode);
        EXPECT_EQ(ShowAutosavePrompt(), 1);
        EXPECT_FALSE(IsMenuFadeRunning()) << "nothing pressed yet";
        platform.keyboard.OnFrameStart();
        platform.keyboard.FireKeyDownEvent(scancode, scancode == 40 ? 13 : 32);
        EXPECT_EQ(ShowAutosavePrompt(), 1);
        EXPECT_TRUE(IsMenuFadeRunning()) << "the answer fades the notice out";
        platform.keyboard.FireKeyUpEvent(scancode, scancode == 40 ? 13 : 32);
        platform.keyboard.OnFrameStart();
        // The fade is global state; it is ended here so that the second key starts from an idle
        // notice.
        EndMenuFade();
    }
}

TEST_F(Menus, ThePauseMenuCreditsAndReleaseNotesStackTheirLinesWithoutAGap)
{
    MenuBack();
    Frame();
    ASSERT_NE(FindMenuGui(), nullptr);
    // y1 is a widget's lower edge and y0 the upper edge of the next, so equal values mean that no
    // gap lies between them.
    EXPECT_FLOAT_EQ(Widget(kContinueButton).y1, Widget(kProgressButton).y0);
    EXPECT_FLOAT_EQ(Widget(kProgressButton).y1, Widget(kOptionsButton).y0);
    Click(kCreditsButton);
    Frame();
    EXPECT_FLOAT_EQ(Widget(kCreditsGameById).y1, Widget(kCreditsFirstNameId).y0);
    EXPECT_FLOAT_EQ(Widget(kCreditsLastNameId).y1, Widget(kCreditsTextId).y0) << "after a spacing step";
    MenuBack();
    Frame();
    Click(kReleaseNotesButton);
    Frame();
    const ImGuiWidget& warning = Widget(kReleaseNotesWarningId);
    auto& gui = FindMenuGui()->Impl();
    const ImGuiWidget* notes = gui.FindWidget(kReleaseNotesTextId);
    // The page draws either the notes or the line saying there are none, depending on the data
    // found; whichever was drawn is measured.
    const ImGuiWidget* none = gui.FindWidget(kReleaseNotesNoneId);
    ASSERT_TRUE(notes || none);
    EXPECT_FLOAT_EQ(warning.y1, (notes ? notes : none)->y0) << "after two spacing steps";
}

TEST_F(Menus, OptionsOpenWithTheirReasonAndARightClickResetsTheMusicToTheTunable)
{
    // The tunable, the shipped default of 0.75 and the current 0.2 all differ, so finding 0.6
    // after the click shows where the value was read from.
    AUDIO_MUSIC_VOLUME_DEFAULT = 0.6f;
    platform.config.audio_music_volume = 0.2f;
    OpenOptions();
    EXPECT_TRUE(GetGamePause().HasFlags(PAUSE_REASON::MENU | PAUSE_REASON::OPTIONS));
    Click(171, 2);
    EXPECT_FLOAT_EQ(platform.config.audio_music_volume, 0.6f);
    // Leaving by the back action keeps the new value; no display change, so no confirmation.
    MenuBack();
    EXPECT_FALSE(GetGamePause().HasFlags(PAUSE_REASON::OPTIONS));
    EXPECT_TRUE(GetMenuScreenStack().empty());
}

TEST_F(Menus, VerticalSyncCyclesToOffAfterAdaptiveAndTellsTheDevice)
{
    platform.config.graphics_settings.vsync = 2;
    OpenOptions();
    Click(155);
    EXPECT_EQ(platform.config.graphics_settings.vsync, 0);
    EXPECT_EQ(platform.graphics.vsync, 0);
    EXPECT_EQ(NextVsyncMode(0), 1);
    // A mode outside the known ones, as an edited configuration could hold, goes to off and has no
    // text key.
    EXPECT_EQ(NextVsyncMode(7), 0);
    EXPECT_EQ(VsyncModeKey(7), "");
}

// The pointer resting on the brightness slider leaves the page dark behind it; holding the slider's
// knob shows the picture undimmed, and letting go darkens it again.
// The Options button's click leaves the pointer on the brightness slider: resting there lights nothing
// until the pointer has been off the picture sliders; a held knob lights the picture at once.
TEST_F(Menus, APictureSliderLightsThePictureOnlyOnceThePointerCameToIt)
{
    OpenOptions();
    const GuiVec2 slider = Widget(165).Centre();
    // Here the button lies elsewhere: the page opens afresh with the pointer already on the slider.
    MoveMouse(slider.x, slider.y);
    // Marks the page as just opened, so the pointer counts as having been there from the start and
    // not as having come to the slider.
    MarkOptionsFreshlyOpened();
    Frame();
    Frame();
    EXPECT_FALSE(GetOptionsMenuState().adjusting_picture);
    Press(slider.x, slider.y);
    Frame();
    Frame();
    EXPECT_TRUE(GetOptionsMenuState().adjusting_picture);
    Release(slider.x, slider.y);
    Frame();
    Frame();
    EXPECT_FALSE(GetOptionsMenuState().adjusting_picture);
    // The same resting place that left the page dark at first lights the picture now, because the
    // pointer has been away in between.
    MoveMouse(1.0f, 1.0f);
    Frame();
    MoveMouse(slider.x, slider.y);
    Frame();
    Frame();
    EXPECT_TRUE(GetOptionsMenuState().adjusting_picture);
}

TEST(OptionsDimming, AdjustingThePictureClearsTheTintInFiveFramesAndItReturnsInNine)
{
    float alpha = 0.75f;
    int frames = 0;
    // Runs until the tint is fully gone, so the step must really reach 0 and not merely approach
    // it, or the loop would never end. At 60 frames a second, five frames are about 0.08 s and the
    // nine of the return 0.15 s.
    while (alpha > 0.0f) {
        alpha = NextDimAlpha(alpha, true);
        frames += 1;
    }
    EXPECT_EQ(frames, 5);
    frames = 0;
    while (alpha < 0.75f) {
        alpha = NextDimAlpha(alpha, false);
        frames += 1;
    }
    EXPECT_EQ(frames, 9);
}

TEST(OptionsLanguage, TheNextLanguageWrapsAndAnUnknownOneStartsAtTheFirst)
{
    EXPECT_EQ(NextLanguageId({"en", "fi", "sv"}, "sv"), "en");
    EXPECT_EQ(NextLanguageId({"en", "fi", "sv"}, "en"), "fi");
    EXPECT_EQ(NextLanguageId({"en", "fi"}, "xx"), "en");
    // An empty list has no first language to fall back on and must be handled before any wrapping
    // by its size.
    EXPECT_EQ(NextLanguageId({}, "en"), "");
}

TEST_F(Menus, AWindowModeChangeCountsDownFifteenSecondsAndRevertsOnFrameNineHundred)
{
    OpenOptions();
    Click(149);
    LeaveOptionsMenu();
    EXPECT_EQ(platform.graphics.fullscreen, 1);
    // The options page and the question over it.
    ASSERT_EQ(GetMenuScreenStack().size(), 2u);
    std::vector<std::string> questions;
    for (int frame = 1; frame <= 900; ++frame) {
        Frame();
        // Fifteen seconds are 900 frames. Frame 841 comes after 840 of them, 14 seconds, so one
        // second is left. The remaining time is rounded up, which is why frame 899 still shows 1
        // and not 0.
        if (frame == 1 || frame == 841 || frame == 899) {
            questions.push_back(Widget(67).label);
        }
        if (frame < 900) {
            EXPECT_EQ(platform.graphics.fullscreen, 1) << frame;
        }
    }
    EXPECT_EQ(questions[0], "Keep? 15");
    EXPECT_EQ(questions[1], "Keep? 1");
    EXPECT_EQ(questions[2], "Keep? 1");
    EXPECT_EQ(platform.graphics.fullscreen, 0);
    EXPECT_EQ(GetMenuScreenStack().size(), 1u);
    // The revert closes the question alone; the options page is still open and keeps its pause
    // reason.
    EXPECT_TRUE(GetGamePause().HasFlags(PAUSE_REASON::OPTIONS));
}

// The shipped display question counts down on a line of its own, under a wider line that never changes:
// the box, as wide as its widest line and centred, stands still while the figures go from "15" to "9".
TEST_F(Menus, TheShippedDisplayQuestionCountsDownOnALineNarrowerThanItsFixedOne)
{
    std::ifstream csv(std::string(TOLVEK_DATA_DIR) + "/translations/common.csv");
    // The filter below keeps rows with one key, which drops the file's own header, so a header
    // naming the key and language columns is put in front.
    std::vector<std::string> lines{"key,en,,"};
    for (std::string line; std::getline(csv, line);) {
        // rfind with position 0 looks at the start of the line only, so this is a starts-with
        // test.
        if (line.rfind("menuoptions_display_areyousure,", 0) == 0) {
            lines.push_back(line);
        }
    }
    // The header and exactly one row: a missing file, a missing key or a key given twice stops the
    // test here.
    ASSERT_EQ(lines.size(), 2u);
    GetTranslations().ReadCsvLines(lines, true);
    ImGuiContext& context = GetMenuGui();
    const auto width = [&context](const std::string& text) {
        return context.GetTextDimensions(text, 1.0f, ImGuiFontRef{}, 2.0f).x;
    };
    const std::vector<std::string> at15 =
        SplitGuiLines(GetTranslations().TranslateWithParam("$menuoptions_display_areyousure", "15"));
    const std::vector<std::string> at9 =
        SplitGuiLines(GetTranslations().TranslateWithParam("$menuoptions_display_areyousure", "9"));
    // An ASSERT, since the loop below uses the same index for both lists.
    ASSERT_EQ(at15.size(), at9.size());
    float fixed = 0.0f;
    float counting = 0.0f;
    for (std::size_t i = 0; i < at15.size(); ++i) {
        // A line that reads the same at 15 and at 9 is a fixed one; the others carry the figures,
        // and the wider of their two widths counts.
        if (at15[i] == at9[i]) {
            fixed = std::max(fixed, width(at15[i]));
        } else {
            counting = std::max({counting, width(at15[i]), width(at9[i])});
        }
    }
    // Without a counting line the next check would pass with nothing compared.
    EXPECT_GT(counting, 0.0f);
    EXPECT_GT(fixed, counting);
}

TEST_F(Menus, NoRestoresTheOpeningDisplayAndTheBackActionKeepsTheNewOne)
{
    platform.config.backbuffer_width = 1280;
    platform.config.backbuffer_height = 720;
    // The pass that answers no comes first and restores 1280 x 720, so the second pass starts from
    // the same size.
    for (const bool by_back : {false, true}) {
        OpenOptions();
        Click(151, 2); // the next resolution: 1920 x 1080
        LeaveOptionsMenu();
        EXPECT_EQ(platform.graphics.size, (std::pair<int, int>{1920, 1080}));
        Frame();
        if (by_back) {
            MenuBack();
        } else {
            Click(kNoButton);
        }
        const std::pair<int, int> shown =
            by_back ? std::pair<int, int>{1920, 1080} : std::pair<int, int>{1280, 720};
        EXPECT_EQ(platform.graphics.size, shown) << by_back;
        EXPECT_EQ(platform.config.backbuffer_width, shown.first) << by_back;
        ASSERT_EQ(GetMenuScreenStack().size(), 1u) << "the options page shows again " << by_back;
        // The countdown does not run on behind the page.
        for (int frame = 0; frame < 900; ++frame) {
            // 900 frames are the whole countdown: a question still ticking unseen would revert the
            // size within them.
            Frame();
        }
        EXPECT_EQ(platform.graphics.size, shown) << by_back;
        if (by_back) {
            // Leaving again asks again, and yes keeps the size.
            LeaveOptionsMenu();
            Frame();
            Click(kYesButton);
            EXPECT_EQ(platform.graphics.size, shown);
        } else {
            // Nothing is changed now, so leaving the options asks nothing. Both branches end at
            // the pause menu, which the MenuBack after them closes, as the next pass's OpenOptions
            // needs.
            MenuBack();
        }
        MenuBack();
        EXPECT_EQ(mask, 0) << by_back;
    }
}

TEST_F(Menus, ARevertRestoresTheOpeningSizeEvenWhenTheListLacksItAndNoListShowsASafeRow)
{
    // A size that is not in the fake device's list, as a window resized by hand could have.
    platform.config.backbuffer_width = 1000;
    platform.config.backbuffer_height = 600;
    OpenOptions();
    // Leaving untouched changes nothing, though the list lacks the size in effect.
    LeaveOptionsMenu();
    EXPECT_TRUE(GetMenuScreenStack().empty());
    // Long enough apart that the next click is not a double click.
    for (int i = 0; i < 30; ++i) {
        Frame();
    }
    Click(kOptionsButton);
    Frame();
    Click(151, 2);
    LeaveOptionsMenu();
    EXPECT_EQ(platform.graphics.size, (std::pair<int, int>{1920, 1080}));
    Frame();
    Click(kNoButton);
    // The size itself has to be remembered on opening, not its place in the list, as this one has
    // no place there.
    EXPECT_EQ(platform.graphics.size, (std::pair<int, int>{1000, 600}));
    platform.graphics.modes.clear();
    Frame();
    // With no modes to choose from, the row falls back to the size in effect.
    EXPECT_EQ(Widget(151).label, "Size 1000 x 600");
}

// The controls page over the options.
class ControlsMenu : public Menus
{
protected:
    void SetUp() override
    {
        // The base fixture must be set up first, as opening the options needs its platform,
        // listener and pause mask. The controls page then lies over the options page, two screens
        // deep.
        Menus::SetUp();
        OpenOptions();
        Click(177);
        Frame();
    }
    // A reference into the configuration the page reads, so a binding written here shows in the
    // next frame.
    KeyBinding& Kick() { return platform.config.keyboard_controls.key_kick; }
};

TEST_F(ControlsMenu, AClickCapturesAndTheNextKeyBindsWithItsName)
{
    // A copy of another action's binding, to show that capturing for one row leaves the others
    // alone.
    const KeyBinding up = platform.config.keyboard_controls.key_up;
    Click(kKickPrimary);
    Frame();
    EXPECT_EQ(Widget(kKickPrimary).label, "Press something");
    platform.keyboard.FireKeyDownEvent(14, 'k');
    // The first frame takes the key before the listener's events are cleared at its end; the
    // second draws the button with its new name.
    Frame();
    Frame();
    // The binding stores the scancode, 14, while the name on the button comes from the keycode
    // 'k'.
    EXPECT_EQ(Kick().primary, 14);
    EXPECT_EQ(Widget(kKickPrimary).label, "K");
    EXPECT_EQ(platform.config.keyboard_controls.key_up.primary, up.primary);
    EXPECT_EQ(GetKeyCaptureState().row, kNoCapture);
}

TEST_F(ControlsMenu, ARightClickRestoresBothDefaultsAndEmptyBindingsReadUnboundOrUnknown)
{
    const KeyBindingsConfig defaults(true);
    // Scancode 0 means nothing is bound and reads "Unbound"; 33 is a bound key without a stored
    // name and reads "Unknown".
    Kick() = KeyBinding{0, 33, "", ""};
    Frame();
    EXPECT_EQ(Widget(kKickPrimary).label, "Unbound");
    EXPECT_EQ(Widget(kKickPrimary + 1000).label, "Unknown");
    // The click is on the second binding, yet it restores the first as well.
    Click(kKickPrimary + 1000, 2);
    EXPECT_EQ(Kick().primary, defaults.key_kick.primary);
    EXPECT_EQ(Kick().secondary, defaults.key_kick.secondary);
    EXPECT_EQ(Kick().primary_name, defaults.key_kick.primary_name);
}

TEST_F(ControlsMenu, EscapeWhileCapturingLeavesThePageWithoutBindingEscape)
{
    const int before = Kick().primary;
    Click(kKickPrimary);
    // Escape reaches the listener and the back action in the same frame. The page must drop the
    // capture as it closes, or the pending key would be bound in the frame after.
    platform.keyboard.FireKeyDownEvent(41, 27);
    MenuBack();
    Frame();
    EXPECT_EQ(Kick().primary, before);
    EXPECT_EQ(GetKeyCaptureState().row, kNoCapture);
    EXPECT_EQ(GetMenuScreenStack().size(), 1u);
}

TEST_F(ControlsMenu, ResetAllRestoresEveryActionIncludingTheOneWithoutARow)
{
    // This action has no button on the page, so a reset that went through the rows alone would
    // leave 77 and 78 in place.
    platform.config.keyboard_controls.key_drop_item = KeyBinding{77, 78, "x", "y"};
    Kick() = KeyBinding{};
    Click(145);
    const KeyBindingsConfig defaults(true);
    EXPECT_EQ(platform.config.keyboard_controls.key_drop_item.primary, defaults.key_drop_item.primary);
    EXPECT_EQ(platform.config.keyboard_controls.key_drop_item.secondary, defaults.key_drop_item.secondary);
    EXPECT_EQ(Kick().primary, defaults.key_kick.primary);
}

TEST_F(Menus, TheNewGameQuestionsNoGoesBackToThePauseMenuStillPaused)
{
    MenuBack();
    Frame();
    Click(247);
    Frame();
    ASSERT_EQ(GetMenuScreenStack().size(), 1u);
    // Answering no takes just the question off the stack; the MENU reason stays, so the game does
    // not run on behind the pause menu.
    Click(kNoButton);
    EXPECT_TRUE(GetMenuScreenStack().empty());
    EXPECT_TRUE(GetGamePause().HasFlags(PAUSE_REASON::MENU));
    EXPECT_EQ(platform.exits, 0);
}

TEST_F(Menus, KeepingAnOlderSaveClosesThePromptAndTheMenus)
{
    GetGameGlobals().load_test_save = true;
    // Returns 1 while the prompt waits and 0 in the call that takes the answer.
    EXPECT_EQ(ShowOldSaveGamePrompt(), 1);
    Frame();
    const GuiVec2 yes = Widget(69).Centre();
    // The click is spelled out because this prompt is drawn by its own call: the press and the
    // release must each be seen by that call before Frame clears the mouse's edges.
    Press(yes.x, yes.y);
    EXPECT_EQ(ShowOldSaveGamePrompt(), 1);
    Frame();
    Release(yes.x, yes.y);
    EXPECT_EQ(ShowOldSaveGamePrompt(), 0);
    EXPECT_FALSE(GetGameGlobals().load_test_save);
    EXPECT_EQ(FindMenuGui(), nullptr);
    EXPECT_EQ(platform.exits, 0);
}

TEST_F(Menus, SessionActionsSetTheRestartAndExitAndOnlyTheEndingOnesUnpause)
{
    DEBUG_PAUSE_SIMULATION = true;
    RestartKeepWorldAction();
    // Restarting with the world kept leaves the pause as it was; starting a daily run lifts it.
    EXPECT_TRUE(DEBUG_PAUSE_SIMULATION);
    EXPECT_EQ(GetGameGlobals().restart_mode, 2);
    NewDailyRunAction();
    EXPECT_FALSE(DEBUG_PAUSE_SIMULATION);
    // One request to exit from each of the two actions.
    EXPECT_EQ(platform.exits, 2);
    EXPECT_EQ(RestartArguments(GetGameGlobals().restart_mode), "-no_logo_splashes -daily_run ");
}

} // namespace

namespace {

// The fade to black before the session ends tells the platform so, once, from its first frame.
TEST_F(Menus, TheFadeToBlackSetsThePlatformsFlag)
{
    // The flag must be off beforehand, or finding it set after the start would prove nothing.
    ASSERT_FALSE(platform.QueryPlatformFlag());
    StartMenuFade([]() {});
    EXPECT_TRUE(platform.QueryPlatformFlag());
    // The fade outlives the test's objects, so it is ended here and does not run into the next
    // test.
    EndMenuFade();
}

} // namespace
