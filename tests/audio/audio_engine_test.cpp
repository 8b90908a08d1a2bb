/*
 * Plays events from a small test bank through the audio facade and judges the result by the sound
 * that comes out. The usual path is PlayEvent for a handle, Update to start voices and pass on
 * changed parameters, volumes and positions, then RenderPeak, which pulls a block of frames from
 * the engine and returns its loudest sample. Ends and beats reached while rendering show on the
 * facade after a later Update, so the order of these calls matters. The installed engine, the
 * hooks and the audio context are program-wide, and a test that sets them clears them before its
 * locals go.
 */
#include "audio/audio_context.h"
#include "audio/audio_engine.h"
#include "audio/impact_audio_output.h"
#include "audio_test_bank.h"
#include "grid/cells/cell_data.h"

#include <SDL.h>
#include <chrono>
#include <cmath>
#include <cstdlib>
#include <fstream>
#include <gtest/gtest.h>
#include <iterator>
#include <thread>

namespace {

using audio_test::AudioBankTest;
using audio_test::RenderPeak;

constexpr const char* kUi = "data/audio/Desktop/ui.snd";
constexpr const char* kMaterials = "data/audio/Desktop/materials.snd";
constexpr const char* kMusic = "data/audio/Desktop/music.snd";

TEST_F(AudioBankTest, ButtonClickStartsInTheNextUpdateSoundsThenFallsSilentAndIsReleased)
{
    AudioEngine audio(true, PullDef());
    audio_impl::AudioEngineImpl& engine = *audio.GetImpl();
    const int32_t handle = audio.PlayEvent(kUi, "ui/button_click", AudioPlayParams(0.0f, 0.0f));
    EXPECT_EQ(handle, 0);
    // These frames come out silent and use up nothing of the click, which begins only after the
    // update.
    EXPECT_EQ(RenderPeak(engine, 256), 0.0f) << "nothing sounds before the update starts it";
    audio.Update(1.0f / 60.0f);
    // The click covers frames 0 to 2399, so the first two blocks of 1024 are full of it, the third
    // holds its last 352 frames and the fourth is silent.
    EXPECT_GT(RenderPeak(engine, 1024), 0.3f);
    EXPECT_GT(RenderPeak(engine, 1024), 0.3f);
    RenderPeak(engine, 1024); // the 2400-frame click ends in this block
    EXPECT_EQ(RenderPeak(engine, 1024), 0.0f);
    EXPECT_NE(audio.GetEventInstance(handle), nullptr) << "the end is heard of at the next update";
    audio.Update(1.0f / 60.0f);
    audio.Update(1.0f / 60.0f);
    EXPECT_EQ(audio.GetEventInstance(handle), nullptr);
    // Handle 0 has been released by now, yet the count goes on with 1, so an old handle cannot
    // come to mean a newer event.
    EXPECT_EQ(audio.PlayEvent(kUi, "ui/button_click", AudioPlayParams()), 1) << "handles are never reused";
}

TEST_F(AudioBankTest, UnknownEventIsLookedUpOnceAndGivesNoHandle)
{
    AudioEngine audio(true, PullDef());
    EXPECT_EQ(audio.PlayEvent(kUi, "ui/no_such_event", AudioPlayParams()), -1);
    // Names another bank but the same event: the failed lookup is remembered by event name, so the
    // count stays at 1.
    EXPECT_EQ(audio.PlayEvent(kMaterials, "ui/no_such_event", AudioPlayParams()), -1);
    EXPECT_EQ(audio.GetImpl()->GetDescriptionLookups(), 1);
}

TEST_F(AudioBankTest, IntroRefusesDestroyAndCollisionEventsOnly)
{
    AudioEngine audio(true, PullDef());
    bool intro = true;
    // The hook reads intro by reference, so changing the variable below takes effect without
    // installing it again.
    SetAudioFacadeHooks({[&intro]() { return intro; }, nullptr, nullptr});
    EXPECT_EQ(audio.PlayEvent(kMaterials, "collision/wood_break", AudioPlayParams()), -1);
    EXPECT_EQ(audio.PlayEvent(kMaterials, "props/crate/destroy", AudioPlayParams()), -1);
    EXPECT_NE(audio.PlayEvent(kUi, "ui/item_equipped", AudioPlayParams()), -1);
    intro = false;
    // The refusal was not remembered, unlike an unknown name: the same calls now give handles.
    EXPECT_NE(audio.PlayEvent(kMaterials, "collision/wood_break", AudioPlayParams()), -1);
    EXPECT_NE(audio.PlayEvent(kMaterials, "props/crate/destroy", AudioPlayParams()), -1);
    // The hook refers to a local variable, so it has to go before the test returns.
    SetAudioFacadeHooks({});
}

TEST_F(AudioBankTest, InterfaceCuesPlayThroughTheInstalledFacadeOnly)
{
    PlayUIButtonClick(); // no facade installed: nothing happens
    AudioEngine audio(true, PullDef());
    SetAudioEngine(&audio);
    PlayUIButtonClick();
    PlayUIButtonDenied(); // not in the test bank: no handle
    audio.Update(1.0f / 60.0f);
    EXPECT_GT(RenderPeak(*audio.GetImpl(), 1024), 0.3f);
    EXPECT_NE(audio.GetEventInstance(0), nullptr);
    // The click took handle 0 and the denied cue took none, so the next event gets 1.
    EXPECT_EQ(audio.PlayEvent(kUi, "ui/button_click", AudioPlayParams()), 1);
    // The facade is installed as a plain pointer to a local, so it is taken out before that local
    // is destroyed.
    SetAudioEngine(nullptr);
}

TEST(AudioEngineFacade, WithoutAnEngineEveryCallIsNeutral)
{
    // Built without an engine, so lookups give -1, null or false, and the output argument below
    // keeps its 7.
    AudioEngine audio(false);
    EXPECT_EQ(audio.PlayEvent(kUi, "ui/button_click", AudioPlayParams()), -1);
    EXPECT_EQ(audio.GetEventInstance(0), nullptr);
    EXPECT_EQ(audio.GetListener(0), nullptr);
    EXPECT_EQ(audio.RequestVolumeUpdate(), nullptr);
    int32_t value = 7;
    EXPECT_FALSE(audio.GetEventUserPropertyInt(kMusic, "music/test/00", "group", value));
    EXPECT_EQ(value, 7);
    audio.Update(1.0f / 60.0f);
}

TEST_F(AudioBankTest, ListenerPlacesTheSourceByDistanceAndSide)
{
    AudioEngine audio(true, PullDef());
    audio_impl::AudioEngineImpl& engine = *audio.GetImpl();
    const float listener[4] = {0.0f, 0.0f, 0.0f, 0.0f};
    audio.SetListener(0, listener);
    // Only index 0 has been set; an index beyond it or below zero gives null instead of reading
    // outside the list.
    EXPECT_EQ(audio.GetListener(1), nullptr);
    EXPECT_EQ(audio.GetListener(-1), nullptr);
    ASSERT_NE(audio.GetListener(0), nullptr);
    AudioPlayParams right(200.0f, 0.0f);
    // Without the lowpass the comparison rests on distance and side alone.
    right.use_lowpass = false;
    const int32_t handle = audio.PlayEvent(kMaterials, "materials/hum", right);
    audio.Update(1.0f / 60.0f);
    float balance = 0.0f;
    const float near = RenderPeak(engine, 4800, &balance);
    EXPECT_GT(near, 0.01f);
    EXPECT_GT(balance, 0.0f) << "a source to the right is louder on the right";
    // The instance is live state: a position written into it is picked up by the next Update.
    audio.GetEventInstance(handle)->x = 8.0f;
    audio.Update(1.0f / 60.0f);
    // Thrown away, so that a peak left over from the old position cannot count in the measurement
    // that follows.
    RenderPeak(engine, 256);
    EXPECT_GT(RenderPeak(engine, 4800), near) << "nearer is louder";
    audio.GetEventInstance(handle)->x = 600.0f;
    audio.Update(1.0f / 60.0f);
    RenderPeak(engine, 256);
    EXPECT_EQ(RenderPeak(engine, 4800), 0.0f) << "beyond the maximum distance nothing is heard";
}

TEST_F(AudioBankTest, BusesFollowTheFacadesPauseFlagsAndVolumes)
{
    AudioEngine audio(true, PullDef());
    audio_impl::AudioEngineImpl& engine = *audio.GetImpl();
    AudioPlayParams at_listener;
    at_listener.use_lowpass = false;
    audio.PlayEvent(kMaterials, "materials/hum", at_listener);
    audio.Update(1.0f / 60.0f);
    RenderPeak(engine, 256);
    // The reference for the rest of the test: 4800 frames, or 0.1 s at 48000 per second, after the
    // opening block has been dropped.
    const float loud = RenderPeak(engine, 4800);
    EXPECT_GT(loud, 0.3f);
    // Set through the returned pointer here and cleared on the facade itself below; either way the
    // bus follows at the next Update.
    audio.RequestVolumeUpdate()->sfx_paused = true;
    audio.Update(1.0f / 60.0f);
    EXPECT_EQ(RenderPeak(engine, 4800), 0.0f) << "bus:/game_sfx paused";
    audio.sfx_paused = false;
    audio.master_fade = 0.5f;
    audio.Update(1.0f / 60.0f);
    RenderPeak(engine, 256);
    // The hum comes back after the pause, at half the level because of master_fade. The tolerance
    // is 5 percent of the full level.
    EXPECT_NEAR(RenderPeak(engine, 4800), loud * 0.5f, loud * 0.05f);
}

TEST_F(AudioBankTest, EffectsVolumeSetsTheUiBusInTheNextFrame)
{
    AudioEngine audio(true, PullDef());
    audio_impl::AudioEngineImpl& engine = *audio.GetImpl();
    float effects = 1.0f;
    SetAudioFacadeHooks({nullptr, nullptr, [&effects]() { return effects; }});
    audio.PlayEvent(kUi, "ui/button_click", AudioPlayParams());
    audio.Update(1.0f / 60.0f);
    const float full = RenderPeak(engine, 1024);
    // With the 1024 frames before, this makes 3072, more than the click's 2400, so the first click
    // is over and cannot add to the second measurement.
    RenderPeak(engine, 2048);
    effects = 0.25f;
    audio.PlayEvent(kUi, "ui/button_click", AudioPlayParams());
    audio.Update(1.0f / 60.0f);
    // The hook is asked again in the update, so the second click already plays at a quarter of the
    // first one's level.
    EXPECT_NEAR(RenderPeak(engine, 1024), full * 0.25f, full * 0.05f);
    SetAudioFacadeHooks({});
}

TEST_F(AudioBankTest, TempoDeliversBeatsAndBarsAndTheEndFastMarker)
{
    AudioEngine audio(true, PullDef());
    audio_impl::AudioEngineImpl& engine = *audio.GetImpl();
    const int32_t handle = audio.PlayEvent(kMusic, "music/test/00", AudioPlayParams());
    audio.Update(1.0f / 60.0f);
    const AudioTimeline* timeline = audio.GetEventTimeline(handle);
    ASSERT_NE(timeline, nullptr);
    EXPECT_EQ(timeline->length_ms, 3000);
    for (int32_t block = 0; block < 100; ++block) { // 100 x 1024 frames: 2.13 s
        RenderPeak(engine, 1024);
    }
    audio.Update(1.0f / 60.0f);
    audio.Update(1.0f / 60.0f);
    // Fetched anew after the updates instead of relying on the earlier pointer.
    timeline = audio.GetEventTimeline(handle);
    ASSERT_NE(timeline, nullptr);
    EXPECT_EQ(timeline->beat_count, 5); // 0, 0.5, 1.0, 1.5 and 2.0 s at 120 per minute
    // Beats are 0.5 s apart, and the fifth, at 2.0 s, opens the second bar. That is why the last
    // beat below is 1 and the last bar 2.
    EXPECT_EQ(timeline->bar_count, 2);
    EXPECT_EQ(timeline->last_beat, 1);
    EXPECT_EQ(timeline->last_bar, 2);
    EXPECT_EQ(timeline->end_fast_frame, 0);
    // 102400 frames at 48000 per second are about 2133 ms, still short of the 3000 ms length.
    EXPECT_GT(timeline->timeline_position_ms, 2000);
}

TEST_F(AudioBankTest, UserPropertiesRoundHalvesAwayFromZero)
{
    AudioEngine audio(true, PullDef());
    int32_t value = 0;
    EXPECT_TRUE(audio.GetEventUserPropertyInt(kMusic, "music/test/00", "group", value));
    EXPECT_EQ(value, 2);
    EXPECT_TRUE(audio.GetEventUserPropertyInt(kMusic, "music/test/00", "half", value));
    // Away from zero, a half such as -2.5 becomes -3, where rounding up or to the even number
    // would give -2.
    EXPECT_EQ(value, -3);
    EXPECT_FALSE(audio.GetEventUserPropertyInt(kMusic, "music/test/00", "missing", value));
    EXPECT_FALSE(audio.GetEventUserPropertyInt(kUi, "ui/button_click", "group", value));
}

TEST_F(AudioBankTest, BankListingLeavesOutSnapshotsAndRefusesPathsOutsideTheAudioFolder)
{
    AudioEngine audio(true, PullDef());
    std::vector<std::string> names;
    audio.GetBankEventNames("data/audio/Desktop/ui.bank", names);
    // The whole list is compared, so a snapshot that slipped in would make this fail.
    EXPECT_EQ(names, (std::vector<std::string>{"ui/button_click", "ui/item_equipped"}));
    // Puts a readable bank outside the folder, so that the empty list below comes from the path
    // being refused and not from a missing file.
    audio_test::WriteText(mRoot / "data/audio/outside.bank", audio_test::kUiBank);
    names.clear();
    audio.GetBankEventNames("data/audio/Desktop/../outside.snd", names);
    EXPECT_TRUE(names.empty());
}

TEST_F(AudioBankTest, EventStartedPausedGetsItsVoiceWhenSetPlaying)
{
    AudioEngine audio(true, PullDef());
    audio_impl::AudioEngineImpl& engine = *audio.GetImpl();
    AudioPlayParams paused;
    // Such an event gets a handle and an instance, but no voice until is_playing is set and an
    // Update has run.
    paused.is_playing = false;
    paused.use_lowpass = false;
    const int32_t handle = audio.PlayEvent(kMaterials, "materials/hum", paused);
    ASSERT_NE(handle, -1);
    audio.SetAudioEventParameter(handle, "intensity", 0.0f); // no voice yet: nothing happens
    audio.Update(1.0f / 60.0f);
    EXPECT_EQ(RenderPeak(engine, 1024), 0.0f);
    audio.GetEventInstance(handle)->is_playing = true;
    audio.Update(1.0f / 60.0f); // creates the voice and starts it
    // Also shows that the 0 set while there was no voice was dropped and not kept for later.
    EXPECT_GT(RenderPeak(engine, 1024), 0.3f);
    audio.SetAudioEventParameter(handle, "intensity", 0.0f);
    // One block is passed over before measuring, so sound from before the change is not counted.
    RenderPeak(engine, 1024);
    EXPECT_EQ(RenderPeak(engine, 1024), 0.0f) << "a volume parameter at 0 silences the event";
    // Clearing is_alive asks for the release; the next Update carries it out and the handle then
    // gives null.
    audio.GetEventInstance(handle)->is_alive = false;
    audio.Update(1.0f / 60.0f);
    EXPECT_EQ(audio.GetEventInstance(handle), nullptr);
}

TEST_F(AudioBankTest, DeviceOpensOnTheDummyDriverAndStopsBeforeTheEngineGoes)
{
    ::setenv("SDL_AUDIODRIVER", "dummy", 1); // SDL's silent driver, which every SDL build carries
    AudioEngineDef def = PullDef();
    def.open_device = true;
    // Held by pointer so that the engine can be destroyed in the middle of the test and SDL's
    // state checked afterwards.
    auto audio = std::make_unique<AudioEngine>(true, def);
    ASSERT_TRUE(audio->IsAvailable());
    const int32_t handle = audio->PlayEvent(kMaterials, "materials/hum", AudioPlayParams());
    audio->Update(1.0f / 60.0f); // starts the voice; from now on only the device's thread renders it
    int32_t position = 0;
    // The device's thread runs on its own clock, so the test polls for at most 400 x 5 ms, about 2
    // s, and leaves as soon as the position moves. No Update runs in this loop, so the progress
    // must come from that thread.
    for (int i = 0; i < 400 && position <= 0; ++i) {
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
        const AudioTimeline* timeline = audio->GetEventTimeline(handle);
        position = timeline ? timeline->timeline_position_ms : 0;
    }
    EXPECT_GT(position, 0) << "the device's callback rendered the voice";
    audio.reset();
    // The engine closed its device (which waits for a running callback) and let the subsystem go.
    EXPECT_EQ(SDL_WasInit(SDL_INIT_AUDIO), 0u);
}

TEST_F(AudioBankTest, CaptureWritesTheMixOfEachUpdatesFrameTimeToAWaveFile)
{
    AudioEngineDef def = PullDef();
    def.open_device = true; // a capture takes the device's place
    // The folders in this path need not exist beforehand as far as the test goes: it only names
    // the file and later expects it to be readable.
    def.capture_file = (mRoot / "rec/screenshots/recorded_audio.wav").string();
    auto audio = std::make_unique<AudioEngine>(true, def);
    ASSERT_TRUE(audio->IsAvailable());
    audio->PlayEvent(kUi, "ui/button_click", AudioPlayParams());
    // 1/32 s is 1500 frames; a negative and a non-finite frame time add nothing.
    for (float dt : {0.03125f, 0.03125f, -1.0f, std::nanf(""), 0.03125f}) {
        audio->Update(dt);
    }
    audio.reset(); // completes the file's header
    std::ifstream in(def.capture_file, std::ios::binary);
    const std::vector<uint8_t> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    SoundData sound;
    ASSERT_TRUE(ParseWav(bytes.data(), bytes.size(), sound));
    EXPECT_EQ(sound.channels, 2);
    EXPECT_EQ(sound.sample_rate, 48000);
    // Only the three updates of 1/32 s count, which makes 4500 frames.
    EXPECT_EQ(sound.Frames(), 3 * 1500);
    // The click starts at the first update's render and lasts 2400 frames: heard at first, then not.
    float first = 0.0f;
    float last = 0.0f;
    for (int64_t i = 0; i < sound.Frames(); ++i) {
        // Splits the file at frame 3000, after the second update's share. The click ends at frame
        // 2400, so the last 1500 frames must be exactly silent.
        float& peak = i >= 2 * 1500 ? last : first;
        // Samples are interleaved in pairs, so index i * 2 picks the first channel of frame i.
        peak = std::max(peak, std::fabs(sound.samples[static_cast<std::size_t>(i) * 2]));
    }
    EXPECT_GT(first, 0.3f);
    EXPECT_EQ(last, 0.0f);
}

TEST_F(AudioBankTest, CaptureThatCannotBeWrittenLeavesTheEngineAsWithout)
{
    AudioEngineDef def = PullDef();
    def.capture_file = (mRoot / "data/audio/Desktop/ui.bank/recorded_audio.wav").string(); // a file as folder
    AudioEngine audio(true, def);
    // A capture file that cannot be opened does not count as a failed engine; events still start
    // and render.
    EXPECT_TRUE(audio.IsAvailable());
    const int32_t handle = audio.PlayEvent(kUi, "ui/button_click", AudioPlayParams());
    audio.Update(1.0f / 60.0f);
    EXPECT_GT(RenderPeak(*audio.GetImpl(), 1024), 0.3f) << "pull mode renders as before";
    EXPECT_NE(audio.GetEventInstance(handle), nullptr);
}

} // namespace

namespace {

// Every line walk meets `blocked` blocking nodes and never reaches its end.
class WalledContext : public IAudioContext
{
public:
    int32_t CountBlockedNodes(int32_t, int32_t, int32_t, int32_t) const override { return blocked; }
    bool IsLineClear(int32_t, int32_t, int32_t, int32_t) const override { return false; }
    float SampleFog(float, float) const override { return 255.0f; }
    // Changed by the test between updates to see whether the walls are counted again.
    int32_t blocked = 6;
};

TEST_F(AudioBankTest, StaticSourceIsMeasuredOnceAndItsDivisorScalesTheValue)
{
    AudioEngine audio(true, PullDef());
    WalledContext walls;
    SetAudioContext(&walls);
    const float listener[4] = {0.0f, 0.0f, 0.0f, 0.0f};
    audio.SetListener(0, listener);
    AudioPlayParams params(10.0f, 0.0f);
    // Asks for one measurement, kept in the instance together with the lowpass_measured flag,
    // instead of a new one in later updates.
    params.lowpass_static = true;
    params.lowpass_divisor = 2.0f;
    const int32_t handle = audio.PlayEvent(kMaterials, "materials/hum", params);
    audio.Update(1.0f / 60.0f);
    const AudioPlayParams* live = audio.GetEventInstance(handle);
    ASSERT_NE(live, nullptr);
    EXPECT_TRUE(live->lowpass_measured);
    // With 6 blocked nodes: 6 x 4 x 0.25 = 6, divided by 10 gives 0.6, and the divisor of 2 set
    // above makes it 0.3.
    EXPECT_FLOAT_EQ(live->lowpass_static_value, 6 * 4 * 0.25f / 10.0f / 2.0f);
    walls.blocked = 0; // the cells around it dug away: the value stays
    audio.Update(1.0f / 60.0f);
    // With no blocked nodes a second measurement would give 0, so 0.3 shows that the first value
    // was kept.
    EXPECT_FLOAT_EQ(audio.GetEventInstance(handle)->lowpass_static_value, 0.3f);
    // The context is a local of this test, so the program-wide pointer to it is cleared before it
    // goes.
    SetAudioContext(nullptr);
}

} // namespace

TEST_F(AudioBankTest, ParametersSetBeforeTheFirstUpdateReachTheVoiceUnlessTheEventStartedPaused)
{
    AudioEngine audio(true, PullDef());
    const int32_t quiet = audio.PlayEvent(kMaterials, "materials/hum", AudioPlayParams(0.0f, 0.0f));
    // The event is set to play but its voice does not exist before the first Update, so the value
    // has to be held until then.
    audio.SetAudioEventParameter(quiet, "intensity", 0.0f);
    audio.Update(1.0f / 60.0f);
    EXPECT_EQ(RenderPeak(*audio.GetImpl(), 1024), 0.0f) << "the intensity set at once mutes the hum";
    // Ends the first hum and renders past it, so that the last measurement hears only the second
    // event.
    audio.GetEventInstance(quiet)->is_alive = false;
    audio.Update(1.0f / 60.0f);
    RenderPeak(*audio.GetImpl(), 4096);

    AudioPlayParams paused(0.0f, 0.0f);
    paused.is_playing = false;
    const int32_t later = audio.PlayEvent(kMaterials, "materials/hum", paused);
    // Dropped, because the event started paused. Setting is_playing afterwards does not bring the
    // value back, so the hum is heard.
    audio.SetAudioEventParameter(later, "intensity", 0.0f);
    audio.GetEventInstance(later)->is_playing = true;
    audio.Update(1.0f / 60.0f);
    EXPECT_GT(RenderPeak(*audio.GetImpl(), 1024), 0.1f) << "a paused event had nothing to set";
}

TEST_F(AudioBankTest, AWoodenBodyBreakingPlaysThroughTheFacade)
{
    AudioEngine audio(true, PullDef());
    // The impact output plays through the installed facade, so this has to come before the first
    // break sound.
    SetAudioEngine(&audio);
    FacadeImpactAudioOutput output;
    ImpactAudio impacts(nullptr, nullptr, &output);
    grid::CellData wood;
    wood.audio_materialbreakaudio_type = MATERIALBREAKAUDIO_TYPE::WOOD;
    impacts.PlayBreakSound(&wood, 0.0f, 0.0f, 10.0f); // (0.01 x 10)^2 is too quiet
    EXPECT_EQ(audio.GetEventInstance(0), nullptr);
    // (0.01 x 100)^2 = 1 is loud enough. It receives handle 0, since the quiet break before it
    // never became an event.
    impacts.PlayBreakSound(&wood, 0.0f, 0.0f, 100.0f);
    ASSERT_NE(audio.GetEventInstance(0), nullptr);
    audio.Update(1.0f / 60.0f);
    EXPECT_GT(RenderPeak(*audio.GetImpl(), 1024), 0.1f);
    SetAudioEngine(nullptr);
}
