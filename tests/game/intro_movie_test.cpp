// The title movie's music: the music the movie started itself ends with the movie; over a new world's
// intro the movie runs by the intro sequence's music, which its end leaves playing.

#include "audio/audio_engine.h"
#include "game/application/start/intro_movie.h"
#include "game/application/start/intro_sequence.h"
#include "zoru/gfx_test_support.h"

#include <filesystem>
#include <gtest/gtest.h>

namespace {

constexpr char kMusicBank[] = "data/audio/Desktop/music.snd";

// The headless device in a scratch folder that sees the shipped data, with a device-less engine over
// the shipped banks installed as the game's.
class IntroMovieTest : public gfx_test::GfxTest
{
protected:
    static AudioEngineDef ShippedBanks()
    {
        AudioEngineDef def;
        def.root = std::filesystem::path(TOLVEK_DATA_DIR).parent_path().string() + "/";
        def.open_device = false;
        return def;
    }

    void SetUp() override
    {
        GfxTest::SetUp();
        std::filesystem::create_directory_symlink(TOLVEK_DATA_DIR, "data");
        mPrevious = GetAudioEngine();
        SetAudioEngine(&audio);
    }

    void TearDown() override
    {
        StopIntroMovie();
        GetIntroState() = IntroState();
        SetAudioEngine(mPrevious);
    }

    AudioEngine audio{true, ShippedBanks()};

private:
    AudioEngine* mPrevious = nullptr;
};

TEST_F(IntroMovieTest, TheMusicTheMovieStartedEndsWithIt)
{
    StartIntroMovie(graphics);
    ASSERT_TRUE(IsIntroMoviePlaying());
    const int music = IntroMovieMusic();
    ASSERT_GE(music, 0);
    ASSERT_NE(audio.GetEventInstance(music), nullptr);
    EXPECT_TRUE(audio.GetEventInstance(music)->is_alive);
    StopIntroMovie();
    EXPECT_FALSE(IsIntroMoviePlaying());
    ASSERT_NE(audio.GetEventInstance(music), nullptr); // fading out until the next update
    EXPECT_FALSE(audio.GetEventInstance(music)->is_alive);
}

TEST_F(IntroMovieTest, OverANewWorldsIntroTheIntrosMusicPlaysOnAfterTheMovie)
{
    IntroState& intro = GetIntroState();
    intro.table = &GetDefaultIntro();
    intro.music = audio.PlayEvent(kMusicBank, "music/intro/00", AudioPlayParams());
    ASSERT_GE(intro.music, 0);
    StartIntroMovie(graphics);
    ASSERT_TRUE(IsIntroMoviePlaying());
    EXPECT_EQ(IntroMovieMusic(), intro.music);
    StopIntroMovie();
    ASSERT_NE(audio.GetEventInstance(intro.music), nullptr);
    EXPECT_TRUE(audio.GetEventInstance(intro.music)->is_alive);
}

} // namespace
