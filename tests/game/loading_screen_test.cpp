// The loading screen: the splash's schedule (the studio's logo for 1/0.6 s, the title held while the
// load runs, a second splash skipping the logo, the developer's skip) and the hand-over that runs the
// game's first frame in the loading screen's frame.

#include "audio/audio_engine.h"
#include "audio/audio_test_bank.h"
#include "game/application/game_state/game_globals.h"
#include "game/application/session/death_match.h"
#include "game/application/session/loading_screen.h"
#include "game/application/start/logo_splash.h"
#include "game/application/start/start_overlay.h"
#include "game_utils/actionscript/sprite.h"
#include "game_utils/tween/tween.h"
#include "persistence/magic_numbers.h"
#include "zoru/iplatform.h"

#include <gtest/gtest.h>

namespace {

class SplashPlatform : public zoru::IPlatform
{
public:
    SplashPlatform()
    {
        mInternalWidth = 427.0f;
        mInternalHeight = 242.0f;
    }
    void StartMainLoop() override {}
    zoru::IGraphics* GetGraphics() override { return nullptr; }
    void* GetAuxiliaryDevice() override { return nullptr; }
    zoru::FileSystem* GetFileSystem() override { return nullptr; }
    zoru::Mouse* GetMouse() override { return nullptr; }
    std::string GetKeyName(int) override { return ""; }
    int GetJoystickCount() override { return 0; }
    double GetTime() override { return time; }
    std::uint32_t GetRandomSeed() override { return 7; }
    bool IsPlayingBack() override { return playing_back; }
    void Exit() override { exits += 1; }

    double time = 100.0;
    bool playing_back = false;
    int exits = 0;
};

class CountingDeathMatch : public DeathMatch
{
public:
    void Update(float) override { updates += 1; }
    int updates = 0;
};

class LoadingScreenTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        mPrevious = zoru::IPlatform::SetInstance(&mPlatform);
        // The splash is process-wide: start each test where a fresh process starts, the timer at 0.
        AdvanceSplashTimer(0.0f, 0.0f, LogoSplashPhase::Finished, 0.0f);
        GetGameGlobals().no_logo_splashes = false;
        DEBUG_NO_LOGO_SPLASHES = false;
    }
    void TearDown() override
    {
        DEBUG_NO_LOGO_SPLASHES = false;
        zoru::IPlatform::SetInstance(mPrevious);
    }
    // Frames of the splash until it finishes (at most `limit`).
    int FramesUntilFinished(bool has_game, int load_status, int limit = 1000)
    {
        int frames = 0;
        while (frames < limit && UpdateLogoSplashForLoad(has_game, load_status)) {
            ++frames;
        }
        return frames;
    }

    SplashPlatform mPlatform;
    zoru::IPlatform* mPrevious = nullptr;
};

TEST_F(LoadingScreenTest, TheStudiosLogoThenTheTitleAndASecondSplashSkipsTheLogo)
{
    InitLogoSplash();
    EXPECT_EQ(GetLogoSplashPhase(), LogoSplashPhase::MakerLogo);
    int frames = 0;
    while (GetLogoSplashPhase() == LogoSplashPhase::MakerLogo) {
        UpdateLogoSplashForLoad(false, 0);
        ++frames;
    }
    // 1/0.6 s and 1 s at 60 frames a second; the single-precision steps end just under 1, a frame later.
    EXPECT_EQ(frames, 101);
    EXPECT_EQ(GetLogoSplashPhase(), LogoSplashPhase::TitleLogo);
    EXPECT_EQ(FramesUntilFinished(false, 0), 61);
    EXPECT_FALSE(IsLogoSplashRunning());
    EXPECT_FALSE(UpdateLogoSplashForLoad(false, 0));

    // The timer stays at 1 from the first splash: the studio's logo ends on its first frame.
    InitLogoSplash();
    UpdateLogoSplashForLoad(false, 0);
    EXPECT_EQ(GetLogoSplashPhase(), LogoSplashPhase::TitleLogo);
}

TEST_F(LoadingScreenTest, TheSplashSilencesTheGamesSoundsForTheirFadeIn)
{
    AudioEngine audio;
    AudioEngine* previous = GetAudioEngine();
    SetAudioEngine(&audio);
    InitLogoSplash();
    UpdateLogoSplashForLoad(true, 2);
    EXPECT_EQ(audio.effects_fade, 0.0f);
    SetAudioEngine(previous);
}

// The seven loading tunes over the test's sound set; the splash plays one of them.
class LoadingTuneTest : public audio_test::AudioBankTest
{
protected:
    void SetUp() override
    {
        AudioBankTest::SetUp();
        std::string bank = "tolvek-bank 1\n";
        for (int n = 0; n < 7; ++n) {
            bank += "event music/menu/loading0" + std::to_string(n) +
                    "\n  sound music/beat.wav\n  bus bus:/music\n  spatial 0\nend\n";
        }
        audio_test::WriteText(mRoot / "data/audio/Desktop/music.bank", bank);
        mPrevious = zoru::IPlatform::SetInstance(&mPlatform);
        AdvanceSplashTimer(0.0f, 0.0f, LogoSplashPhase::Finished, 0.0f);
        GetGameGlobals().no_logo_splashes = true;
        DEBUG_NO_LOGO_SPLASHES = false;
    }
    void TearDown() override
    {
        GetGameGlobals().no_logo_splashes = false;
        zoru::IPlatform::SetInstance(mPrevious);
        AudioBankTest::TearDown();
    }

    SplashPlatform mPlatform;
    zoru::IPlatform* mPrevious = nullptr;
};

// A load done while the title still fades in: the tune follows 1 - (timer - 0.5) x 2, above its own
// level at first, and is let go when the title has faded out.
TEST_F(LoadingTuneTest, TheTuneSwellsWhileTheTitleFadesInAndFadesOutWithIt)
{
    AudioEngine audio(true, PullDef());
    AudioEngine* previous = GetAudioEngine();
    SetAudioEngine(&audio);
    InitLogoSplash();
    ASSERT_NE(audio.GetEventInstance(0), nullptr);
    UpdateLogoSplashForLoad(true, 0);
    EXPECT_NEAR(audio.GetEventInstance(0)->volume, 2.0f - 2.0f / 60.0f, 1e-5f);
    while (GetLogoSplashTimer() < 0.75f) {
        UpdateLogoSplashForLoad(true, 0);
    }
    EXPECT_NEAR(audio.GetEventInstance(0)->volume, 1.0f - (GetLogoSplashTimer() - 0.5f) * 2.0f, 1e-5f);
    EXPECT_LT(audio.GetEventInstance(0)->volume, 0.5f + 1e-5f);
    while (UpdateLogoSplashForLoad(true, 0)) {
    }
    AudioPlayParams* tune = audio.GetEventInstance(0);
    EXPECT_TRUE(tune == nullptr || !tune->is_alive);
    SetAudioEngine(previous);
}

TEST_F(LoadingScreenTest, TheTitleHoldsWhileTheLoadRunsAndCannotEndWhileItFinishes)
{
    GetGameGlobals().no_logo_splashes = true;
    InitLogoSplash();
    AdvanceSplashTimer(2.0f, 0.0f, LogoSplashPhase::TitleLogo, 0.0f);
    EXPECT_EQ(GetLogoSplashPhase(), LogoSplashPhase::TitleLogo);
    EXPECT_EQ(FramesUntilFinished(true, 2, 300), 300);
    EXPECT_FLOAT_EQ(GetLogoSplashTimer(), 0.5f);
    EXPECT_EQ(FramesUntilFinished(true, 1, 300), 300);
    EXPECT_EQ(GetLogoSplashPhase(), LogoSplashPhase::TitleLogo);
    EXPECT_GT(FramesUntilFinished(true, 0), 0);
    EXPECT_FALSE(IsLogoSplashRunning());
}

TEST_F(LoadingScreenTest, TheGameTakesOverInTheLoadingScreensFrameOnceTheSplashIsDoneOrSkipped)
{
    CountingDeathMatch game;
    LoadingScreen screen(&game);
    mPlatform.SetApplication(&screen);
    screen.Init();
    screen.Update(1.0f / 60.0f);
    EXPECT_EQ(game.updates, 0) << "the logos play out";
    EXPECT_EQ(mPlatform.GetApplication(), &screen);

    DEBUG_NO_LOGO_SPLASHES = true;
    LoadingScreen skipping(&game);
    mPlatform.SetApplication(&skipping);
    skipping.Init();
    skipping.Update(1.0f / 60.0f);
    EXPECT_EQ(game.updates, 1);
    EXPECT_EQ(mPlatform.GetApplication(), &game);
    EXPECT_TRUE(skipping.HasHandedOver());
    skipping.Update(1.0f / 60.0f);
    EXPECT_EQ(game.updates, 1) << "the loading screen is not used again";
}

TEST_F(LoadingScreenTest, OnItsOwnTheScreenStaysUpAfterTheLogos)
{
    LoadingScreen screen;
    mPlatform.SetApplication(&screen);
    screen.Init();
    for (int frame = 0; frame < 10 * 60; ++frame) {
        screen.Update(1.0f / 60.0f);
    }
    EXPECT_FALSE(IsLogoSplashRunning());
    EXPECT_EQ(mPlatform.exits, 0) << "only closing the window ends it";
    EXPECT_EQ(mPlatform.GetApplication(), &screen);
}

// The way out of a hung load waits 30 seconds of the platform clock, in a playback as in play: frames
// alone never reach it.
TEST_F(LoadingScreenTest, AHungLoadIsCountedByThePlatformClockAlsoInAPlayback)
{
    for (const bool playing_back : {false, true}) {
        SCOPED_TRACE(playing_back ? "playback" : "player");
        mPlatform.playing_back = playing_back;
        mPlatform.time = 100.0;
        LoadingScreen screen;
        mPlatform.SetApplication(&screen);
        screen.Init();
        for (int frame = 0; frame <= 30 * 60; ++frame) {
            screen.Update(1.0f / 60.0f);
        }
        EXPECT_FALSE(screen.IsLoadHung()) << "30 seconds of frames, no time on the clock";
        mPlatform.time = 130.0;
        EXPECT_FALSE(screen.IsLoadHung()) << "strictly more than 30 seconds";
        mPlatform.time = 130.5;
        EXPECT_TRUE(screen.IsLoadHung());
    }
}

// The black screen over a loaded game: 25 frames after the placing, then a quarter second's fade; at
// once for the intro; Escape's hiding, also of one fading, lets the next release step forget it. It is
// drawn until it has faded to nothing, then deleted.
TEST_F(LoadingScreenTest, TheBlackScreenLiftsTwentyFiveFramesAfterThePlayersStandPlaced)
{
    ShowStartOverlay();
    as::Sprite* overlay = GetStartOverlay();
    ASSERT_NE(overlay, nullptr);
    ShowStartOverlay();
    EXPECT_EQ(GetStartOverlay(), overlay) << "one black screen";
    for (int frame = 0; frame < 10; ++frame) {
        StepStartOverlayFade(false, false);
    }
    for (int frame = 0; frame < kStartOverlayHoldFrames; ++frame) {
        StepStartOverlayFade(false, true);
        StepStartOverlayRelease();
    }
    EXPECT_EQ(GetStartOverlay(), overlay) << "still up after 25 placed frames";
    StepStartOverlayFade(false, true);
    EXPECT_EQ(GetStartOverlay(), nullptr);
    UpdateAllTweens(kStartOverlayFadeSeconds / 2.0f);
    StepStartOverlayRelease();
    EXPECT_GT(overlay->GetAlpha(), 0.0f) << "half faded, still drawn";
    UpdateAllTweens(kStartOverlayFadeSeconds);
    EXPECT_FLOAT_EQ(overlay->GetAlpha(), 0.0f);
    StepStartOverlayRelease();

    ShowStartOverlay();
    StepStartOverlayFade(true, false);
    EXPECT_EQ(GetStartOverlay(), nullptr) << "the intro lifts it at once";
    UpdateAllTweens(1.0f);
    StepStartOverlayRelease();

    ShowStartOverlay();
    HideStartOverlay();
    EXPECT_NE(GetStartOverlay(), nullptr);
    StepStartOverlayRelease();
    EXPECT_EQ(GetStartOverlay(), nullptr);

    // Escape in the middle of the fade: the pause stops the fade, so the veil goes at once.
    ShowStartOverlay();
    as::Sprite* fading = GetStartOverlay();
    StepStartOverlayFade(true, false);
    UpdateAllTweens(kStartOverlayFadeSeconds / 2.0f);
    ASSERT_GT(fading->GetAlpha(), 0.0f);
    HideStartOverlay();
    EXPECT_FLOAT_EQ(fading->GetAlpha(), 0.0f);
    StepStartOverlayRelease();
    ForgetStartOverlay();
}

// The black screen goes into the UI root at the hand-over, after what the root already holds (the game
// log among it), so the root draws it over them; faded, it leaves the root with its deletion.
TEST_F(LoadingScreenTest, TheBlackScreenIsTheUIRootsLastChildUntilItHasFaded)
{
    as::Sprite root;
    auto* log = new as::Sprite();
    root.AddChild(log);
    AttachStartOverlay(&root);
    EXPECT_EQ(root.GetChildList().size(), 1u) << "nothing to attach before the load made it";
    ShowStartOverlay();
    as::Sprite* overlay = GetStartOverlay();
    EXPECT_EQ(overlay->GetParent(), nullptr) << "the load's thread leaves the tree alone";
    AttachStartOverlay(&root);
    AttachStartOverlay(&root);
    ASSERT_EQ(root.GetChildList().size(), 2u);
    EXPECT_EQ(root.GetChildList().back(), overlay);
    StepStartOverlayFade(true, false);
    UpdateAllTweens(1.0f);
    StepStartOverlayRelease();
    ASSERT_EQ(root.GetChildList().size(), 1u);
    EXPECT_EQ(root.GetChildList().front(), log);
}

} // namespace
