#include "game/application/game_state/game_pause.h"

#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace {

// Records what the pause state applies; the audio keeps its menu flag as the engine does.
class RecordingTargets final : public IPauseTargets
{
public:
    bool IsAnyGamepadConnected() override { return gamepad; }
    void SetReticlesVisible(bool visible) override { reticles = visible; }
    bool HasAudio() override { return audio; }
    bool IsAudioMenuPaused() override { return menu_paused; }
    void SetAudioPaused(bool game, bool menu) override
    {
        game_paused = game;
        menu_paused = menu;
    }
    void PlayInterfaceCue(const std::string& event) override { cues.push_back(event); }
    bool HasRecorder() override { return recorder; }
    void SetRecordingPaused(bool paused) override { recording_paused = paused; }
    bool IsGameOver() override { return game_over; }

    bool gamepad = true;
    bool reticles = true;
    bool audio = true;
    bool game_paused = false;
    bool menu_paused = false;
    bool recorder = true;
    bool recording_paused = false;
    bool game_over = false;
    std::vector<std::string> cues;
};

class Pause : public ::testing::Test
{
protected:
    int32_t mask = 0;
    RecordingTargets targets;
    GamePause pause{&mask, targets};
};

TEST_F(Pause, MenuToggledTwicePausesThenResumesWithOneCueEach)
{
    pause.ToggleFlag(PAUSE_REASON::MENU);
    EXPECT_TRUE(pause.IsPaused());
    EXPECT_TRUE(targets.game_paused);
    EXPECT_FALSE(targets.reticles);
    EXPECT_TRUE(targets.recording_paused);
    pause.ToggleFlag(PAUSE_REASON::MENU);
    EXPECT_FALSE(pause.IsPaused());
    EXPECT_TRUE(targets.reticles);
    EXPECT_FALSE(targets.recording_paused);
    EXPECT_EQ(targets.cues, (std::vector<std::string>{"ui/game_paused", "ui/game_resume"}));
}

TEST_F(Pause, OnlyTheMenuReasonHasCues)
{
    pause.SetFlag(PAUSE_REASON::MENU);
    pause.SetFlag(PAUSE_REASON::NEW_WAND_CHOICE);
    EXPECT_EQ(targets.cues, (std::vector<std::string>{"ui/game_paused"}));
    pause.ClearFlag(PAUSE_REASON::MENU);
    EXPECT_TRUE(pause.IsPaused()); // the wand choice still holds it
    EXPECT_EQ(targets.cues, (std::vector<std::string>{"ui/game_paused", "ui/game_resume"}));
    EXPECT_TRUE(targets.game_paused);
    EXPECT_TRUE(pause.HasFlags(PAUSE_REASON::NEW_WAND_CHOICE));
    EXPECT_FALSE(pause.HasFlags(PAUSE_REASON::NEW_WAND_CHOICE | PAUSE_REASON::MENU));
}

TEST_F(Pause, ResumingAfterGameOverLeavesTheRecorderPaused)
{
    pause.SetFlag(PAUSE_REASON::REPLAY_EDITOR);
    targets.game_over = true;
    pause.ClearFlag(PAUSE_REASON::REPLAY_EDITOR);
    EXPECT_TRUE(targets.recording_paused);
}

TEST_F(Pause, ReticlesStayHiddenWithoutAGamepadAndNothingReachesMissingAudio)
{
    targets.gamepad = false;
    targets.audio = false;
    pause.SetFlag(PAUSE_REASON::MENU);
    pause.ClearFlag(PAUSE_REASON::MENU);
    EXPECT_FALSE(targets.reticles);
    EXPECT_TRUE(targets.cues.empty());
    EXPECT_FALSE(targets.game_paused);
    // A negative mask is not paused.
    mask = -4;
    EXPECT_FALSE(pause.IsPaused());
}

} // namespace
