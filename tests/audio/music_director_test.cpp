/*
 * Runs the music director against a fake audio engine and a fake world, and checks what it queues,
 * which track it draws, how it fades and how much energy it computes. Tracks are added to the fake
 * before a director is built, since its directories are already filled when the constructor
 * returns. Time passes through Run, which updates the director and then moves the world's clock.
 * The second fixture adds entities, whose tags, projectiles and messages feed UpdateEnergy.
 */
#include "audio/music_director.h"
#include "component_framework/entity.h"
#include "component_framework/entity_manager.h"
#include "component_framework/entity_manager_templates.h"
#include "components/projectiles/projectile_component.h"
#include "fake_music.h"

#include <gtest/gtest.h>
#include <set>

namespace {

using audio_test::FakeMusicAudio;
using audio_test::FakeMusicWorld;

class MusicDirectorTest : public ::testing::Test
{
protected:
    // Runs the director for `frames` frames, advancing the clock.
    void Run(GameMusicImpl& music, int32_t frames)
    {
        for (int32_t i = 0; i < frames; ++i) {
            // The director sees the frame before it is advanced: with the clock at 999, one step
            // updates at 999 and leaves 1000.
            music.Update(1.0f / 60.0f);
            ++mWorld.frame;
        }
    }

    // Directors are given pointers to both fakes. As fixture members these outlive the directors
    // that the test bodies create.
    FakeMusicAudio mAudio;
    FakeMusicWorld mWorld;
};

TEST_F(MusicDirectorTest, OnlyEventsWithAGroupAreQueued)
{
    // This event is known to the fake but has no group, unlike the unknown one below, so the two
    // refusals are separate cases.
    mAudio.events["music/jingle"] = {kMusicBank, {}};
    mAudio.AddTrack("music/boss/00");
    GameMusic music(&mAudio, &mWorld);
    music.TriggerMusicEvent("music/jingle", true, true, 0.0f, 0.0f);
    EXPECT_TRUE(music.GetImpl().mQueue.empty());
    music.TriggerMusicEvent("music/unknown", true, true, 0.0f, 0.0f);
    EXPECT_TRUE(music.GetImpl().mQueue.empty());
    music.TriggerMusicEvent("music/boss/00", true, true, 0.0f, 0.0f);
    EXPECT_EQ(music.GetImpl().mQueue.size(), 1u);
}

TEST_F(MusicDirectorTest, ThreeTracksGiveThreeDifferentFirstDrawsAndTheFourthIsNotTheThird)
{
    for (const char* track :
         {"music/coalmine/01", "music/coalmine/02", "music/coalmine/03", "music/coalmine/drone"}) {
        mAudio.AddTrack(track);
    }
    // One round could pass by luck: three independent picks out of three tracks are all different
    // in 2 of 9 cases. Twenty new directors make that very unlikely.
    for (int32_t round = 0; round < 20; ++round) {
        GameMusicImpl music(&mAudio, &mWorld);
        // Held by reference, so that last_pick below is read as it stands after each cue.
        MusicTrackSet& set = music.mMusicDirectories["coalmine"];
        ASSERT_EQ(set.tracks.size(), 3u) << "the drone is set aside";
        std::set<std::string> drawn;
        for (int32_t i = 0; i < 3; ++i) {
            music.TriggerMusicCue("coalmine");
            // No update runs here, so nothing leaves the queue and its back is the event that the
            // cue has just added.
            drawn.insert(music.mQueue.back().event_name);
        }
        EXPECT_EQ(drawn.size(), 3u);
        const int32_t last = set.last_pick;
        music.TriggerMusicCue("coalmine");
        EXPECT_NE(set.last_pick, last) << "the refilled deck avoids the last pick";
        // A cue for an unknown directory also returns true, so the result does not tell whether
        // the directory exists.
        EXPECT_TRUE(music.TriggerMusicCue("no_such_directory"));
    }
}

TEST_F(MusicDirectorTest, FadeOutAndDequeueAllAtSpeedFiveHoldsTheEnergyFor300FramesAndFadesIn04Seconds)
{
    mAudio.AddTrack("music/boss/00");
    GameMusicImpl music(&mAudio, &mWorld);
    music.EnqueueMusicEvent("music/boss/00", false, false, false, 0.0f, 0.0f, nullptr, -1, kMusicBank);
    // Run updates at frame 999 and leaves the clock at 1000, so the hold of 300 frames set below
    // ends at 1300.
    mWorld.frame = 999;
    Run(music, 1);
    ASSERT_EQ(music.mState, PLAYING);
    EXPECT_EQ(mWorld.music_name, "music/boss/00") << "the started track names itself to the world";
    // Kept apart from mCurrent, because the loop below follows this one instance until the fake no
    // longer has it.
    const int32_t handle = music.mCurrent.handle;
    // A second event gives the queue something to lose, otherwise finding it empty would show
    // nothing.
    music.EnqueueMusicEvent("music/boss/00", false, false, false, 0.0f, 0.0f, nullptr, -1, kMusicBank);
    music.FadeOutAndDequeueAll(5.0f);
    EXPECT_EQ(music.mNoMusicUntilFrame, 1300);
    EXPECT_TRUE(music.mQueue.empty());
    EXPECT_EQ(music.mState, FADING_OUT);
    int32_t frames = 0;
    // The limit of 100 ends the loop if the fade never does; the frame count below then fails
    // instead of the test hanging.
    while (mAudio.GetEventInstance(handle) && frames < 100) {
        Run(music, 1);
        ++frames;
    }
    EXPECT_EQ(frames, 24) << "0.4 s at 60 frames a second";
    EXPECT_EQ(music.mState, WAITING);
}

TEST_F(MusicDirectorTest, QueuedEventStartsEvenDuringForcedQuietnessAndEndsIt)
{
    mAudio.AddTrack("music/boss/00");
    GameMusicImpl music(&mAudio, &mWorld);
    // Set by hand with its end far ahead, so that one update cannot reach it by time and the
    // queued event must be what ends the quietness.
    music.mForcedQuietness = true;
    music.mQuietnessEndFrame = 5000;
    music.EnqueueMusicEvent("music/boss/00", false, false, false, 0.0f, 0.0f, nullptr, -1, kMusicBank);
    Run(music, 1);
    EXPECT_EQ(music.mState, PLAYING);
    EXPECT_FALSE(music.mForcedQuietness);
    EXPECT_EQ(music.mQuietnessEndFrame, -1);
}

TEST_F(MusicDirectorTest, FourStartsFromOneBagSetEachStartParameterOnce)
{
    mAudio.AddTrack("music/coalmine/01");
    GameMusicImpl music(&mAudio, &mWorld);
    MusicTrackSet& set = music.mMusicDirectories["coalmine"];
    std::set<std::string> starts;
    for (int32_t i = 0; i < 4; ++i) {
        // Each start passes the same track set, so what has been drawn from its bag is remembered
        // from one start to the next.
        music.EnqueueMusicEvent("music/coalmine/01", true, false, true, 0.0f, 0.0f, &set, 0, kMusicBank);
        // The previous track is still playing, so the state is put back to let the next queued
        // event start in a single update.
        music.mState = WAITING;
        Run(music, 1);
        for (const auto& [key, value] : mAudio.parameters) {
            // The fake keeps the parameters of earlier handles too, so those of the current handle
            // are picked out. Calling rfind with position 0 tests for a prefix.
            if (key.first == music.mCurrent.handle && key.second.rfind("start", 0) == 0) {
                starts.insert(key.second);
            }
        }
    }
    // Four starts have to yield four names, so a repeated draw would leave one missing.
    EXPECT_EQ(starts, (std::set<std::string>{"start1", "start2", "start3", "start4"}));
}

TEST_F(MusicDirectorTest, AltitudeFollowsTheListenerHeight)
{
    GameMusicImpl music(&mAudio, &mWorld);
    // The expected values fit the height divided by 1000 and clamped to -1 and 1: 500 gives 0.5,
    // while -2000 would give -2 and stops at -1.
    const std::pair<float, float> cases[] = {{500.0f, 0.5f}, {-2000.0f, -1.0f}, {1500.0f, 1.0f}};
    for (const auto& [y, expected] : cases) {
        // The height under test lies 120 beyond camera_y, so 500 is reached with the camera at
        // 380.
        mWorld.camera_y = y - 120.0f;
        music.Update(1.0f / 60.0f);
        // The extra parentheses are needed: the comma inside the braces would otherwise split the
        // macro's arguments.
        EXPECT_FLOAT_EQ((mAudio.parameters[{music.mAmbienceHandle, "altitude_normalized"}]), expected) << y;
    }
}

// The situation model, on an entity manager of its own.
class MusicEnergyTest : public MusicDirectorTest
{
protected:
    void SetUp() override
    {
        InitEntitySystem(false);
        mEntities = GetGlobalEntityManager();
        mWorld.entities = mEntities;
        mAudio.AddTrack("music/boss/00");
        mPlayer = At(0.0f, 0.0f);
        mEntities->AddTag(mPlayer, "player_unit");
    }
    // The entities belong to the global manager and not to the fixture, so they have to be removed
    // explicitly.
    void TearDown() override { mEntities->DestroyAllEntities(); }

    ZEF::Entity* At(float x, float y)
    {
        ZEF::Entity* entity = mEntities->CreateEntity();
        entity->SetPosition({x, y});
        return entity;
    }
    // A playing track, three seconds in, the player just hurt (a fight).
    void StartFight(GameMusicImpl& music)
    {
        music.EnqueueMusicEvent("music/boss/00", false, false, false, 0.0f, 0.0f, nullptr, -1, kMusicBank);
        Run(music, 180);
        Message_DamageReceived damage;
        damage.damage = 0.1f;
        music.HandleMessage(mPlayer, &damage);
    }

    ZEF::EntityManager* mEntities = nullptr;
    ZEF::Entity* mPlayer = nullptr;
};

TEST_F(MusicEnergyTest, FiveShootersInAFightGiveFullEnergyAndOneGivesHalf)
{
    GameMusicImpl music(&mAudio, &mWorld);
    StartFight(music);
    for (int32_t shooters : {1, 5}) {
        for (int32_t i = 0; i < shooters; ++i) {
            // Every projectile gets a shooter of its own, named by mWhoShot. The shooters stand
            // 300 away, while the projectiles are close to the player.
            ZEF::Entity* shooter = At(300.0f, 0.0f);
            auto* projectile = new ProjectileComponent();
            projectile->mWhoShot = static_cast<unsigned int>(shooter->mId);
            mEntities->AddComponent(At(10.0f + i, 5.0f), projectile, true);
        }
        music.UpdateEnergy();
        EXPECT_FLOAT_EQ(music.mLastRawEnergy, shooters == 1 ? 0.5f : 1.0f) << shooters;
        EXPECT_TRUE(music.mCombat);
        // This removes the player as well, so it is made and tagged again. The shooter count is
        // reset by hand and new damage renews the fight, so the round with five shooters does not
        // build on the first.
        mEntities->DestroyAllEntities();
        mPlayer = At(0.0f, 0.0f);
        mEntities->AddTag(mPlayer, "player_unit");
        music.mShooterCount = 0;
        Message_DamageReceived damage;
        music.HandleMessage(mPlayer, &damage);
    }
}

TEST_F(MusicEnergyTest, WithoutABiomeMapMusicIsWantedButNoBiomeTrackPlays)
{
    // A track is there to be played, so an empty list of played events is not due to a lack of
    // music.
    mAudio.AddTrack("music/coalmine/01");
    mEntities->AddTag(At(0.0f, 0.0f), "music_energy_000");
    GameMusicImpl music(&mAudio, &mWorld);
    Run(music, 120);
    EXPECT_TRUE(music.mMusicWanted);
    EXPECT_EQ(music.mState, WAITING);
    EXPECT_TRUE(mAudio.played.empty());
}

TEST_F(MusicEnergyTest, ExplosionOfRadius60InAFightGivesFullEnergyAtEightTimesTheRise)
{
    GameMusicImpl music(&mAudio, &mWorld);
    Message_Explosion small;
    small.radius = 20.0f;
    music.HandleMessage(nullptr, &small);
    EXPECT_EQ(music.mMaxExplosionRadius, 0.0f) << "32 or less is not recorded";
    Message_Explosion quiet;
    quiet.radius = 60.0f;
    // The same radius of 60 is sent again after StartFight, so the fight is what makes the
    // difference between the two results.
    music.HandleMessage(nullptr, &quiet);
    music.UpdateEnergy();
    EXPECT_EQ(music.mMaxExplosionRadius, 0.0f) << "without a fight the radius is dropped";
    StartFight(music);
    Message_Explosion blast;
    blast.radius = 60.0f;
    music.HandleMessage(nullptr, &blast);
    music.UpdateEnergy();
    EXPECT_FLOAT_EQ(music.mLastRawEnergy, 1.0f);
    EXPECT_FLOAT_EQ(music.mLastRiseMultiplier, 8.0f);
}

TEST_F(MusicEnergyTest, EnergyIsHeldAtZeroWhileNoMusicIsAllowed)
{
    GameMusicImpl music(&mAudio, &mWorld);
    StartFight(music);
    // The blast is the one that gives full energy in a fight when music is allowed. With the hold
    // still 100 frames ahead, the energy stays at zero and the fight flag is off.
    music.mNoMusicUntilFrame = mWorld.frame + 100;
    Message_Explosion blast;
    blast.radius = 60.0f;
    music.HandleMessage(nullptr, &blast);
    music.UpdateEnergy();
    EXPECT_EQ(music.mLastRawEnergy, 0.0f);
    EXPECT_FALSE(music.mCombat);
}

} // namespace
