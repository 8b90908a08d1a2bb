#include "audio/audio_engine.h"
#include "game/application/game_state/game_globals.h"
#include "game/application/game_state/game_pause.h"
#include "game/bankless_audio.h"

#include <gtest/gtest.h>
#include <string>
#include <utility>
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

    // By default a gamepad, audio and a recorder are all present and the game is not over, so a
    // test changes just the condition it is about.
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
    // Declared last because members are built in order: it takes the address of the mask and a
    // reference to the targets, which must come first.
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
    // The resume cue follows the menu's bit and not the end of the pause: it plays here while the
    // wand choice still keeps the game paused.
    pause.ClearFlag(PAUSE_REASON::MENU);
    EXPECT_TRUE(pause.IsPaused()); // the wand choice still holds it
    EXPECT_EQ(targets.cues, (std::vector<std::string>{"ui/game_paused", "ui/game_resume"}));
    EXPECT_TRUE(targets.game_paused);
    EXPECT_TRUE(pause.HasFlags(PAUSE_REASON::NEW_WAND_CHOICE));
    // HasFlags wants every bit it is given; one of the two being set is not enough.
    EXPECT_FALSE(pause.HasFlags(PAUSE_REASON::NEW_WAND_CHOICE | PAUSE_REASON::MENU));
}

TEST_F(Pause, ResumingAfterGameOverLeavesTheRecorderPaused)
{
    pause.SetFlag(PAUSE_REASON::REPLAY_EDITOR);
    // The game ends while the pause is on, so clearing the last reason would normally restart the
    // recorder; the flag must stay as SetFlag left it.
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
    // The reticles begin visible, are hidden by the pause, and come back on resuming only if a
    // gamepad is connected.
    EXPECT_FALSE(targets.reticles);
    EXPECT_TRUE(targets.cues.empty());
    EXPECT_FALSE(targets.game_paused);
    // A negative mask is not paused.
    mask = -4;
    // -4 has bits set, so a plain test for non-zero would wrongly report a pause.
    EXPECT_FALSE(pause.IsPaused());
}

// The game's own targets on a running engine without banks: any reason holds the game's sounds, and
// only the pause menu's reason holds the music bus.
TEST(PauseAudio, OnlyThePauseMenuStopsTheMusic)
{
    BanklessGameAudio game_audio;
    AudioEngine& audio = game_audio.audio;
    ASSERT_TRUE(audio.IsAvailable());
    int32_t mask = 0;
    // Swapped after the ASSERT above, whose early return would otherwise leave the globals
    // pointing at a local that is gone.
    int32_t* old_mask = std::exchange(GetGameGlobals().pause_state, &mask);
    struct Step
    {
        bool set;
        int32_t reason;
        bool sfx_paused;
        bool music_paused;
    };
    // The steps build on one another. The replay editor's reason is held from the first to the
    // last, so clearing the menu frees the music but not the sounds, and just the final step
    // empties the mask.
    const Step steps[] = {
        {true, PAUSE_REASON::REPLAY_EDITOR, true, false}, {true, PAUSE_REASON::MENU, true, true},
        {false, PAUSE_REASON::MENU, true, false},         {true, PAUSE_REASON::OPTIONS, true, false},
        {false, PAUSE_REASON::OPTIONS, true, false},      {false, PAUSE_REASON::REPLAY_EDITOR, false, false},
    };
    for (const Step& step : steps) {
        if (step.set) {
            GetGamePause().SetFlag(step.reason);
        } else {
            GetGamePause().ClearFlag(step.reason);
        }
        EXPECT_EQ(audio.sfx_paused, step.sfx_paused) << step.set << " " << step.reason;
        EXPECT_EQ(audio.music_paused, step.music_paused) << step.set << " " << step.reason;
    }
    GetGameGlobals().pause_state = old_mask;
}

} // namespace
