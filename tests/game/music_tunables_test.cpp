// The music director's tunables as the game gives them: the debug panel's two music switches reach
// the director, and the debug fades' overwrite of the quietness tunables holds at the next read. What
// the director writes back reaches the game: the started track's name, its debug line.

#include "audio/music_director.h"
#include "debug/debug_settings.h"
#include "game/application/game_state/game_globals.h"
#include "game/application/room_wiring/game_audio.h"
#include "persistence/magic_numbers.h"
#include "ui/game_log.h"

#include <gtest/gtest.h>

namespace {

class MusicTunablesTest : public ::testing::Test
{
protected:
    void TearDown() override
    {
        GetDebugSettings()->mGameMusicDebug = false;
        GetDebugSettings()->mGameMusicDebugFades = false;
        AUDIO_MUSIC_FORCED_QUIETNESS_TRIGGERS_AFTER_SECONDS = mTriggersAfter;
        AUDIO_MUSIC_FORCED_QUIETNESS_DURATION_SECONDS = mDuration;
    }
    const int mTriggersAfter = AUDIO_MUSIC_FORCED_QUIETNESS_TRIGGERS_AFTER_SECONDS;
    const int mDuration = AUDIO_MUSIC_FORCED_QUIETNESS_DURATION_SECONDS;
};

} // namespace

TEST_F(MusicTunablesTest, TheDebugPanelsMusicSwitchesReachTheDirector)
{
    MusicTunables tunables;
    for (const bool debug : {false, true}) {
        for (const bool fades : {false, true}) {
            GetDebugSettings()->mGameMusicDebug = debug;
            GetDebugSettings()->mGameMusicDebugFades = fades;
            ReadMusicTunables(tunables);
            EXPECT_EQ(tunables.debug, debug);
            EXPECT_EQ(tunables.debug_fades, fades);
        }
    }
}

TEST_F(MusicTunablesTest, TheDebugFadesOverwriteHoldsAtTheNextRead)
{
    OverwriteMusicQuietnessTunables(1000000, 0);
    MusicTunables tunables;
    ReadMusicTunables(tunables);
    EXPECT_EQ(tunables.quietness_triggers_after, 1000000);
    EXPECT_EQ(tunables.quietness_duration, 0);
}

TEST_F(MusicTunablesTest, TheStartedTracksNameAndTheDebugLineReachTheGame)
{
    const std::unique_ptr<IMusicWorld> world = MakeGameMusicWorld();
    world->SetMusicName("music/coalmine/01");
    EXPECT_EQ(GetGameGlobals().debug.music_name, "music/coalmine/01");
    GameLog log;
    GetGameGlobals().game_log = &log;
    world->AddScreenLog("Music - energy: 50");
    GetGameGlobals().game_log = nullptr;
    GetGameGlobals().debug.music_name.clear();
    ASSERT_EQ(log.GetLines().size(), 1u);
    EXPECT_EQ(log.GetLines()[0].text, "Music - energy: 50");
}
