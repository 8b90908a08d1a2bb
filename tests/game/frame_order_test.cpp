/*
 * Runs whole frames of DeathMatch::Update against a test platform and checks which steps are
 * reached, in what order, and what each leaves behind. Subclasses override RunFrameStep to note
 * the step or the profiler's state before handing on to the real one. A frame is expected to go
 * through the leading steps and then either the paused or the game branch, unless a modal screen
 * ends it early. Screens, hooks, pending flags and tunables are global, so each test sets what it
 * needs before updating, and the state has to be put back afterwards.
 */
#include "audio/audio_engine.h"
#include "game/application/game_state/game_globals.h"
#include "game/application/session/death_match.h"
#include "game/application/session/session_hooks.h"
#include "game/application/session/startup_screens.h"
#include "game/bankless_audio.h"
#include "game/frame_test.h"
#include "persistence/magic_numbers.h"
#include "support/scratch_working_folder.h"
#include "zoru/fileio/xml_file_io_vfs.h"
#include "zoru/frame_profiler.h"
#include "zoru/iplatform.h"

#include <chrono>
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace {

// Records every step the frame reaches, then runs it.
class RecordingDeathMatch : public DeathMatch
{
public:
    std::vector<std::string> steps;

protected:
    bool RunFrameStep(FrameStep step, float dt) override
    {
        // Noted before the step runs, so the step that ends a frame is still the last entry of the
        // list.
        steps.push_back(FrameStepName(step));
        return DeathMatch::RunFrameStep(step, dt);
    }
};

// Notes the profiler's frame start as the path-finding wait and the idle countdown begin.
class ProfiledDeathMatch : public DeathMatch
{
public:
    std::vector<double> starts;

protected:
    bool RunFrameStep(FrameStep step, float dt) override
    {
        // The start is read before the step's own work, which gives two entries a frame: one on
        // reaching the wait, one on reaching the countdown.
        if (step == FrameStep::PathFindingWait || step == FrameStep::DemoMode) {
            starts.push_back(GetFrameProfiler().GetFrameStart());
        }
        return DeathMatch::RunFrameStep(step, dt);
    }
};

// The steps shared by paused and running frames. Order matters here, as tests cut prefixes from
// it: the first 5 end at AutosavePrompt, the first 6 at OldSavegamePrompt and the first 7 at
// StartAfterScreens.
const std::vector<std::string> kLeading = {"StoreCallbacks",    "CursorVisibility", "TestSaveChooser",
                                           "ReleaseNotes",      "AutosavePrompt",   "OldSavegamePrompt",
                                           "StartAfterScreens", "AudioFadeIn",      "StartLogoRelease",
                                           "PathFindingWait",   "DemoMode",         "CoopAndIntro"};
// What follows the leading steps while paused, in place of the whole game list. GlobalsUpdate is
// not in it, so the frame number stands still.
const std::vector<std::string> kPaused = {"PausedDebugUI", "PausedMenu", "PausedTunables", "PausedStreaming",
                                          "PausedSessionEnd"};
const std::vector<std::string> kGame = {
    "GameOverScreen", "PathFindingStart", "WaitForChunks", "PlacePlayers",
    "StartLogoFade",  "Tweens",           "Camera",        "DebugUI",
    "GlobalsUpdate",  "GameWorldUpdate",  "UIRootUpdate",  "RigidBodyWait",
    "SystemsUpdate",  "Streaming",        "Spawning",      "GridParticleVertices",
    "GridEndOfFrame", "SessionEndOfFrame"};

// Takes the first list by value, so the shared constants are left unchanged.
std::vector<std::string> Join(std::vector<std::string> a, const std::vector<std::string>& b)
{
    a.insert(a.end(), b.begin(), b.end());
    return a;
}

class FrameOrder : public FrameTest<>
{
protected:
    // Clears the global screens, start hook and demo mode before the base fixture goes, as the
    // hooks capture locals of a test that has already returned.
    void TearDown() override
    {
        SetStartupScreensPending(false, false);
        SetAutosaveNoticePending(false);
        SetGameScreenHooks({});
        SetStartNewGameHook({});
        DEBUG_DEMO_MODE = false;
        FrameTest::TearDown();
    }
};

TEST_F(FrameOrder, GameFrameRunsEveryStepInOrder)
{
    RecordingDeathMatch application;
    const int32_t frame = GetGameGlobals().frame_number;
    application.Update(1.0f / 60.0f);
    EXPECT_EQ(application.steps, Join(kLeading, kGame));
    EXPECT_EQ(GetGameGlobals().frame_number, frame + 1);
}

// A snap asked for during a frame holds for the next frame's systems only.
TEST_F(FrameOrder, ACameraSnapHoldsForOneFrameAfterItIsAskedFor)
{
    RecordingDeathMatch application;
    GetGameGlobals().RequestCameraSnap();
    // The request alone does not set the flag; the next update turns it on and the one after turns
    // it off.
    EXPECT_FALSE(GetGameGlobals().camera_snap);
    application.Update(1.0f / 60.0f);
    EXPECT_TRUE(GetGameGlobals().camera_snap);
    application.Update(1.0f / 60.0f);
    EXPECT_FALSE(GetGameGlobals().camera_snap);
}

TEST_F(FrameOrder, PausedFrameRunsOnlyThePausedBranchFromFrameOne)
{
    RecordingDeathMatch application;
    mPause = 4;
    const int32_t frame = GetGameGlobals().frame_number;
    application.Update(1.0f / 60.0f);
    EXPECT_EQ(application.steps, Join(kLeading, kPaused));
    EXPECT_EQ(GetGameGlobals().frame_number, frame);

    // Frame 0 runs the whole game step even with the pause menu flag set.
    application.steps.clear();
    // The recorder is cleared but the pause flag stays at 4, so the platform's frame number alone
    // makes the difference.
    mPlatform.frame = 0;
    application.Update(1.0f / 60.0f);
    EXPECT_EQ(application.steps, Join(kLeading, kGame));
}

// The effects fade back in every frame, paused ones too: a pause menu opened at once does not hold them.
TEST_F(FrameOrder, TheEffectsFadeInAlsoWhilePaused)
{
    BanklessGameAudio game_audio;
    AudioEngine& audio = game_audio.audio;
    ASSERT_TRUE(audio.IsAvailable());
    audio.effects_fade = 0.0f;
    RecordingDeathMatch application;
    mPause = 4;
    application.Update(1.0f / 60.0f);
    // With a speed of 0 the check below would pass without any fading, so that is ruled out first.
    ASSERT_GT(AUDIO_GAME_START_FADE_SPEED, 0.0f);
    EXPECT_FLOAT_EQ(audio.effects_fade, AUDIO_GAME_START_FADE_SPEED / 60.0f);
}

// A paused frame polls the tunables' files by its own length: one long frame is enough for a change
// to be read.
TEST_F(FrameOrder, APausedFramePollsTheTunablesByItsOwnLength)
{
    ScratchWorkingFolder folder("paused_tunables");
    zoru::InstallXmlFileIO(folder.Files());
    std::filesystem::create_directories("data");
    std::ofstream("data/magic_numbers.xml")
        << "<MagicNumbers DEBUG_DEMO_MODE_RESET_WARNING_TIME_FRAMES=\"123\" >\n</MagicNumbers>\n";
    GetMagicNumbersImpl().Load();
    std::ofstream("data/magic_numbers.xml")
        << "<MagicNumbers DEBUG_DEMO_MODE_RESET_WARNING_TIME_FRAMES=\"124\" >\n</MagicNumbers>\n";
    // Two writes in quick succession could carry the same file time, so the second is moved five
    // seconds on to make the change visible.
    std::filesystem::last_write_time("data/magic_numbers.xml",
                                     std::filesystem::last_write_time("data/magic_numbers.xml") +
                                         std::chrono::seconds(5));
    RecordingDeathMatch application;
    mPause = 4;
    application.Update(1.0f / 60.0f);
    EXPECT_EQ(DEBUG_DEMO_MODE_RESET_WARNING_TIME_FRAMES, 123) << "a sixtieth of a second is no poll";
    application.Update(2.0f);
    EXPECT_EQ(DEBUG_DEMO_MODE_RESET_WARNING_TIME_FRAMES, 124);
    // The tunable is global and would otherwise stay at 124 for later tests.
    DEBUG_DEMO_MODE_RESET_WARNING_TIME_FRAMES = 900;
    zoru::UninstallXmlFileIO();
}

// The profiler's frame starts between the path-finding wait and the idle countdown, and not in a frame
// that a modal screen ends.
TEST_F(FrameOrder, TheProfilersFrameStartsAfterThePathFindingWaitUnlessAScreenEndsTheFrame)
{
    ProfiledDeathMatch application;
    std::vector<double>& starts = application.starts;
    mPlatform.time = 5.0;
    application.Update(1.0f / 60.0f);
    mPlatform.time = 6.0;
    application.Update(1.0f / 60.0f);
    // Two frames with two entries each. The first entry of a frame still shows the start of the
    // frame before: the second frame reads 5 at the wait and 6 at the countdown.
    ASSERT_EQ(starts.size(), 4u);
    EXPECT_NE(starts[0], 5.0);
    EXPECT_EQ(starts[1], 5.0);
    EXPECT_EQ(starts[2], 5.0);
    EXPECT_EQ(starts[3], 6.0);

    // The third hook is the test save chooser; returning 1 keeps it open, so the frame ends before
    // the profiler could take 7 as its start.
    SetGameScreenHooks({{}, {}, [] { return 1; }, {}, {}, {}});
    GetGameGlobals().load_test_save = true;
    mPlatform.time = 7.0;
    application.Update(1.0f / 60.0f);
    GetGameGlobals().load_test_save = false;
    EXPECT_EQ(GetFrameProfiler().GetFrameStart(), 6.0) << "the chooser ended the frame first";
}

TEST_F(FrameOrder, HooksRunInTheirStep)
{
    RecordingDeathMatch application;
    std::vector<std::string> seen;
    SetFrameStepHook(FrameStep::Camera, [&](float) { seen.push_back("camera"); });
    SetFrameStepHook(FrameStep::GameOverScreen, [&](float) { seen.push_back("game over"); });
    application.Update(1.0f / 60.0f);
    // The GameOverScreen step is reached in every game frame, but its hook stays silent until the
    // run has ended.
    EXPECT_EQ(seen, std::vector<std::string>{"camera"});
    application.SetRunEnded(true);
    seen.clear();
    application.Update(1.0f / 60.0f);
    EXPECT_EQ(seen, (std::vector<std::string>{"game over", "camera"}));
}

TEST_F(FrameOrder, AnsweredReleaseNotesLeadToThePromptInTheSameFrameThenTheGame)
{
    RecordingDeathMatch application;
    int starts = 0;
    int prompt_open = 1;
    SetStartNewGameHook([&](DeathMatch&) { starts += 1; });
    // The release notes answer 0, closed, at once, while the old savegame prompt stays open until
    // prompt_open drops to 0.
    SetGameScreenHooks({{}, {}, {}, [] { return 0; }, [&] { return prompt_open; }, {}});
    SetStartupScreensPending(true, true);
    // The count runs on across tests, so it is compared with its value from before.
    const int answered = GetAnsweredOldSavegamePrompts();

    application.Update(1.0f / 60.0f);
    EXPECT_EQ(application.steps, std::vector<std::string>(kLeading.begin(), kLeading.begin() + 6));
    EXPECT_EQ(starts, 0);

    prompt_open = 0;
    application.steps.clear();
    application.Update(1.0f / 60.0f);
    // The seventh step, StartAfterScreens, starts the game and ends this frame; the game steps
    // wait for the next one.
    EXPECT_EQ(application.steps, std::vector<std::string>(kLeading.begin(), kLeading.begin() + 7));
    EXPECT_EQ(starts, 1);
    EXPECT_EQ(GetAnsweredOldSavegamePrompts(), answered + 1);

    // Both screens answered: later frames run the game.
    application.steps.clear();
    application.Update(1.0f / 60.0f);
    EXPECT_EQ(application.steps, Join(kLeading, kGame));
    EXPECT_EQ(starts, 1);
}

TEST_F(FrameOrder, TestSaveChooserStartsTheGameOnceClosedAndEndsEveryFrame)
{
    RecordingDeathMatch application;
    int starts = 0;
    int open = 1;
    SetStartNewGameHook([&](DeathMatch&) { starts += 1; });
    SetGameScreenHooks({{}, {}, [&] { return open; }, {}, {}, {}});
    GetGameGlobals().load_test_save = true;
    application.Update(1.0f / 60.0f);
    EXPECT_EQ(starts, 0);
    open = 0;
    application.Update(1.0f / 60.0f);
    EXPECT_EQ(starts, 1);
    // Two frames of three steps, each ending at TestSaveChooser. The closing frame ends there too,
    // since load_test_save is still set.
    EXPECT_EQ(application.steps.size(), 6u);
    GetGameGlobals().load_test_save = false;
}

// The release notes of a new version still come after the chooser, and the game starts once, after them.
TEST_F(FrameOrder, AClosedChooserLeavesTheStartToTheReleaseNotesStillToCome)
{
    RecordingDeathMatch application;
    int starts = 0;
    int notes_open = 1;
    SetStartNewGameHook([&](DeathMatch&) { starts += 1; });
    SetGameScreenHooks({{},
                        {},
                        [] {
                            // The chooser withdraws its own request as it closes, so later frames
                            // get past it to the release notes.
                            GetGameGlobals().load_test_save = false;
                            return 0;
                        },
                        [&] { return notes_open; },
                        {},
                        {}});
    SetStartupScreensPending(true, false);
    GetGameGlobals().load_test_save = true;
    application.Update(1.0f / 60.0f);
    application.Update(1.0f / 60.0f);
    EXPECT_EQ(starts, 0);
    notes_open = 0;
    // More frames than the start needs, so a second start would be caught.
    for (int frame = 0; frame < 3; ++frame) {
        application.Update(1.0f / 60.0f);
    }
    EXPECT_EQ(starts, 1);
}

// The autosave notice ends every frame while it shows, and the game starts once it is answered.
TEST_F(FrameOrder, AutosaveNoticeHoldsTheStartUntilAnswered)
{
    RecordingDeathMatch application;
    int starts = 0;
    int notice_open = 1;
    SetStartNewGameHook([&](DeathMatch&) { starts += 1; });
    SetGameScreenHooks({{}, {}, {}, {}, {}, [&] { return notice_open; }});
    SetAutosaveNoticePending(true);
    application.Update(1.0f / 60.0f);
    // The frame stops at AutosavePrompt, the fifth leading step.
    EXPECT_EQ(application.steps, std::vector<std::string>(kLeading.begin(), kLeading.begin() + 5));
    EXPECT_EQ(starts, 0);
    notice_open = 0;
    application.Update(1.0f / 60.0f);
    application.Update(1.0f / 60.0f);
    EXPECT_EQ(starts, 1);
}

TEST_F(FrameOrder, IdleDemoModeRestartsClean)
{
    RecordingDeathMatch application;
    DEBUG_DEMO_MODE = true;
    const int timeout = DEBUG_DEMO_MODE_RESET_TIMEOUT_FRAMES;
    DEBUG_DEMO_MODE_RESET_TIMEOUT_FRAMES = 3;
    int warnings = 0;
    SetFrameStepHook(FrameStep::DemoMode, [&warnings](float) { ++warnings; });
    // A key press restarts the countdown from the timeout, so it has to come after the timeout is
    // set to 3. Two frames then pass without an exit and the third asks for it.
    application.OnKeyDown(4, 97);
    for (int i = 0; i < 2; ++i) {
        application.Update(1.0f / 60.0f);
    }
    EXPECT_EQ(mPlatform.exits, 0);
    application.Update(1.0f / 60.0f);
    EXPECT_EQ(mPlatform.exits, 1);
    EXPECT_EQ(warnings, 3) << "the warning shows in the reset's own frame too";
    EXPECT_EQ(GetGameGlobals().restart_mode, 3);
    // The restart mode and the timeout are global and would otherwise reach later tests.
    GetGameGlobals().restart_mode = 0;
    DEBUG_DEMO_MODE_RESET_TIMEOUT_FRAMES = timeout;
}

} // namespace
