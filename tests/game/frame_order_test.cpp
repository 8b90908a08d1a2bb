#include "game/application/game_state/game_globals.h"
#include "game/application/session/death_match.h"
#include "game/application/session/session_hooks.h"
#include "game/application/session/startup_screens.h"
#include "game/frame_test.h"
#include "persistence/magic_numbers.h"
#include "zoru/iplatform.h"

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
        steps.push_back(FrameStepName(step));
        return DeathMatch::RunFrameStep(step, dt);
    }
};

const std::vector<std::string> kLeading = {"StoreCallbacks",    "CursorVisibility", "TestSaveChooser",
                                           "ReleaseNotes",      "AutosavePrompt",   "OldSavegamePrompt",
                                           "StartAfterScreens", "AudioFadeIn",      "StartLogoRelease",
                                           "PathFindingWait",   "DemoMode",         "CoopAndIntro"};
const std::vector<std::string> kPaused = {"PausedDebugUI", "PausedMenu", "PausedTunables", "PausedStreaming",
                                          "PausedSessionEnd"};
const std::vector<std::string> kGame = {
    "GameOverScreen", "PathFindingStart", "WaitForChunks", "PlacePlayers",
    "StartLogoFade",  "Tweens",           "Camera",        "DebugUI",
    "GlobalsUpdate",  "GameWorldUpdate",  "UIRootUpdate",  "RigidBodyWait",
    "SystemsUpdate",  "Streaming",        "Spawning",      "GridParticleVertices",
    "GridEndOfFrame", "SessionEndOfFrame"};

std::vector<std::string> Join(std::vector<std::string> a, const std::vector<std::string>& b)
{
    a.insert(a.end(), b.begin(), b.end());
    return a;
}

class FrameOrder : public FrameTest<>
{
protected:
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
    mPlatform.frame = 0;
    application.Update(1.0f / 60.0f);
    EXPECT_EQ(application.steps, Join(kLeading, kGame));
}

TEST_F(FrameOrder, HooksRunInTheirStep)
{
    RecordingDeathMatch application;
    std::vector<std::string> seen;
    SetFrameStepHook(FrameStep::Camera, [&](float) { seen.push_back("camera"); });
    SetFrameStepHook(FrameStep::GameOverScreen, [&](float) { seen.push_back("game over"); });
    application.Update(1.0f / 60.0f);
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
    SetGameScreenHooks({{}, {}, {}, [] { return 0; }, [&] { return prompt_open; }, {}});
    SetStartupScreensPending(true, true);
    const int answered = GetAnsweredOldSavegamePrompts();

    application.Update(1.0f / 60.0f);
    EXPECT_EQ(application.steps, std::vector<std::string>(kLeading.begin(), kLeading.begin() + 6));
    EXPECT_EQ(starts, 0);

    prompt_open = 0;
    application.steps.clear();
    application.Update(1.0f / 60.0f);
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
    application.OnKeyDown(4, 97);
    for (int i = 0; i < 2; ++i) {
        application.Update(1.0f / 60.0f);
    }
    EXPECT_EQ(mPlatform.exits, 0);
    application.Update(1.0f / 60.0f);
    EXPECT_EQ(mPlatform.exits, 1);
    EXPECT_EQ(GetGameGlobals().restart_mode, 3);
    GetGameGlobals().restart_mode = 0;
    DEBUG_DEMO_MODE_RESET_TIMEOUT_FRAMES = timeout;
}

} // namespace
