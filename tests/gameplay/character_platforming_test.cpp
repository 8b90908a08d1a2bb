// Walking, jumping and the posture of characters, through the platforming and collision passes.

#include "component_framework/message_types_items.h"
#include "components/audio/audio_loop_component.h"
#include "components/items/item_stash_component.h"
#include "components/status/hotspot_component.h"
#include "gameplay_utils/sprites/character_animation.h"
#include "grid/particles/grid_particles.h"
#include "platforming_fixture.h"
#include "utils/jobs/job_queue.h"
#include "utils/random/random.h"

#include <algorithm>
#include <gtest/gtest.h>
#include <mutex>
#include <vector>

namespace {

using ZEF::Entity;

class CharacterPlatformingTest : public PlatformingFixture
{
};

TEST_F(CharacterPlatformingTest, HoldingRightForSixtyFramesFromRestWalksFortyPixels)
{
    Ground(0, 100, 300, 20);
    Entity* walker = Walker(50.0f, 99.0f);
    // Ten frames without input let the walker settle, so the distance is measured from a standing
    // start on the ground.
    for (int i = 0; i < 10; ++i) {
        Frame();
    }
    ASSERT_TRUE(Data(walker)->is_on_ground);
    const float start = walker->GetPosition().x;
    ControlsComponent* c = Controls(walker);
    for (int i = 0; i < 60; ++i) {
        // The press is stamped mFrame + 1 because that is the number the coming Frame() call runs
        // under.
        Hold(c->mButtonDownRight, c->mButtonFrameRight, true, mFrame + 1);
        Frame();
    }
    // 40 px in 60 frames averages two thirds of a pixel per frame; the 1 px tolerance leaves room
    // for rounding.
    EXPECT_NEAR(walker->GetPosition().x - start, 40.0f, 1.0f);
    EXPECT_TRUE(Data(walker)->is_on_ground);
}

// A probe is dropped first to measure the landing frame. Two more walkers then fall from the same
// height in other columns, so they land on that same frame number once mFrame restarts from 0.
TEST_F(CharacterPlatformingTest, AJumpPressedWithinTheKeyDownBufferBeforeLandingJumpsOnTheLandingFrame)
{
    Ground(0, 200, 400, 20);
    Entity* probe = Walker(40.0f, 150.0f);
    // The landing frame: the first whose platforming pass sees the character on the ground.
    while (!Data(probe)->is_on_ground && mFrame < 200) {
        Frame();
    }
    // The probe was found grounded after frame mFrame had finished, so the next frame's
    // platforming pass is the first that can act on it.
    const int32_t landing = mFrame + 1;
    // Keeps the earliest press, at landing - 3, inside the fall: the smallest landing accepted is
    // 6, which puts that press on frame 3.
    ASSERT_GT(landing, 5);
    const int32_t buffer = Platforming(probe)->jump_keydown_buffer;
    ASSERT_EQ(buffer, 2);

    mFrame = 0;
    Entity* in_time = Walker(140.0f, 150.0f);
    Entity* too_early = Walker(240.0f, 150.0f);
    while (mFrame < landing) {
        const int32_t next = mFrame + 1;
        // With a landing on frame 40 and a buffer of 2, in_time presses from frame 38 and
        // too_early from frame 37. Both still hold the button on landing, so only the age of the
        // press separates them.
        Hold(Controls(in_time)->mButtonDownUp, Controls(in_time)->mButtonFrameUp, next >= landing - buffer,
             next);
        Hold(Controls(too_early)->mButtonDownUp, Controls(too_early)->mButtonFrameUp,
             next >= landing - buffer - 1, next);
        Frame();
    }
    // Negative y velocity is upward. The feet rest at 199 on ground that starts at row 200, so a
    // smaller y means the walker has left it.
    EXPECT_LT(Data(in_time)->mVelocity.y, 0.0f) << "took off on the landing frame";
    EXPECT_LT(in_time->GetPosition().y, 199.0f);
    EXPECT_GT(Data(too_early)->mVelocity.y, 0.0f) << "a press one frame sooner is too old";
    EXPECT_TRUE(Data(too_early)->is_on_ground);
}

TEST_F(CharacterPlatformingTest, TheCrouchSensorFollowsTheMirroredHotspot)
{
    Ground(0, 100, 400, 20);
    struct Case
    {
        float x;
        float scale_x;
        int32_t block_x; // a low ceiling at columns block_x .. block_x + 4, rows 85 .. 88
        bool crouches;
    };
    // The sensor sits 4 px ahead of the walker and 13 above its feet, on row 86, with the x offset
    // multiplied by the scale. Case one probes column 54, inside 53 to 57. Case two probes 146 and
    // misses its block, which an unmirrored sensor at 154 would hit. Case three probes 246, inside
    // 243 to 247. The blocks start beside the body box and end above it, so they don't obstruct
    // the walker.
    const Case cases[] = {
        {50.0f, 1.0f, 53, true},
        {150.0f, -1.0f, 153, false},
        {250.0f, -1.0f, 243, true},
    };
    std::vector<Entity*> walkers;
    for (const Case& c : cases) {
        Ground(c.block_x, 85, 5, 4);
        Entity* walker = Walker(c.x, 99.0f);
        walker->SetScaleX(c.scale_x);
        auto* sensor = new HotspotComponent();
        sensor->offset = {4.0f, -13.0f};
        sensor->AddTag("crouch_sensor");
        mEntities->AddComponent(walker, sensor, true);
        walkers.push_back(walker);
    }
    for (int i = 0; i < 20; ++i) {
        Frame();
    }
    for (size_t i = 0; i < walkers.size(); ++i) {
        ASSERT_TRUE(Data(walkers[i])->is_on_ground) << i;
        EXPECT_EQ(Platforming(walkers[i])->mShouldCrouch, cases[i].crouches) << i;
    }
}

// Takes the jetpack through three states, one frame each: undefined to off, off to on while the
// fly button is held, and back to off on release. The hotspot is found by its tag.
TEST_F(CharacterPlatformingTest, FlyingSwitchesTheJetpackComponentsAfterThePass)
{
    Ground(0, 100, 200, 20);
    Entity* flyer = Walker(50.0f, 99.0f);
    auto* jetpack = new HotspotComponent();
    jetpack->AddTag("jetpack");
    mEntities->AddComponent(flyer, jetpack, true);
    Frame();
    EXPECT_FALSE(jetpack->IsEnabled()) << "the first pass settles the undefined state: not flying";
    ControlsComponent* c = Controls(flyer);
    Hold(c->mButtonDownFly, c->mButtonFrameFly, true, mFrame + 1);
    Frame();
    EXPECT_TRUE(jetpack->IsEnabled());
    EXPECT_EQ(Platforming(flyer)->mJetpackEmitting, 1);
    Hold(c->mButtonDownFly, c->mButtonFrameFly, false, mFrame + 1);
    Frame();
    EXPECT_FALSE(jetpack->IsEnabled());
}

// The jetpack loop plays at the share of flying energy left, at full intensity without an energy limit,
// and only through a loop tagged for it.
TEST_F(CharacterPlatformingTest, TheJetpackLoopFollowsTheFlyingEnergyLeft)
{
    mFrame = 10; // past the untouched lens values' "modified one frame ago" window
    Entity* flyer = Walker(50.0f, 50.0f);
    auto* loop = new AudioLoopComponent();
    loop->AddTag("sound_jetpack");
    mEntities->AddComponent(flyer, loop, true);
    std::vector<std::pair<AudioLoopComponent*, float>> played;
    SetCharacterSoundHooks({{}, [&played](Entity*, AudioLoopComponent* l, float i) {
                                played.push_back({l, i});
                            }});
    struct Case
    {
        float fly_time_max;
        float left;
        int emitting;
        float intensity; // < 0: nothing plays
    };
    // The expected intensity is mFlyingTimeLeft / fly_time_max, so 0.5 of 2.0 gives 0.25. A
    // maximum of 0 means no limit and has to give 1 instead of a division by zero. An emitting
    // value of -1 still plays; only 0 is silent.
    const Case cases[] = {
        {0.0f, 0.0f, 1, 1.0f}, {2.0f, 0.5f, 1, 0.25f}, {2.0f, 0.5f, -1, 0.25f}, {2.0f, 0.5f, 0, -1.0f}};
    for (const Case& c : cases) {
        played.clear();
        Data(flyer)->fly_time_max.value = c.fly_time_max;
        Data(flyer)->mFlyingTimeLeft = c.left;
        Platforming(flyer)->mJetpackEmitting = c.emitting;
        // Updates this one component directly instead of running a frame, so the values set above
        // are the ones the pass reads.
        mPlatforming->UpdateComponent(flyer, Platforming(flyer));
        if (c.intensity < 0.0f) {
            EXPECT_TRUE(played.empty()) << c.emitting;
            continue;
        }
        ASSERT_EQ(played.size(), 1u) << c.fly_time_max;
        EXPECT_EQ(played[0].first, loop);
        EXPECT_FLOAT_EQ(played[0].second, c.intensity);
    }
    loop->RemoveTag("sound_jetpack");
    played.clear();
    mPlatforming->UpdateComponent(flyer, Platforming(flyer));
    // The last case set the state to 0, so silence in the update above proves little. This one
    // runs with 1, which did play while the loop had its tag.
    Platforming(flyer)->mJetpackEmitting = 1;
    mPlatforming->UpdateComponent(flyer, Platforming(flyer));
    EXPECT_TRUE(played.empty()) << "an untagged loop is not the jetpack's";
    // The hook holds a reference to the local vector played, so it has to be removed before the
    // test returns.
    SetCharacterSoundHooks({});
}

TEST_F(CharacterPlatformingTest, FallingFastIntoWaterSplashesOnceAndBuoyancyOneOnlyDampsTheFall)
{
    Fill(0, 100, 100, 30, "water");
    Entity* diver = Walker(50.0f, 110.0f);
    CharacterPlatformingComponent* p = Platforming(diver);
    // Makes the diver count as having been out of liquid for a while, so that entering it is a
    // fresh plunge and not a continued swim.
    p->mFramesNotSwimming = 20;
    p->swim_idle_buoyancy_coeff = 1.0f;
    Data(diver)->mVelocity = {0.0f, 100.0f};
    std::vector<float> sounds;
    CharacterSoundHooks hooks;
    hooks.liquid_splash = [&sounds](float, float, float intensity) { sounds.push_back(intensity); };
    SetCharacterSoundHooks(std::move(hooks));
    const size_t before = mWorld->GetGridParticles()->mParticles.size();
    // Only the platforming pass runs, with the frame counter advanced by hand, so the collision
    // pass can't change the velocity before it is checked.
    mFrame += 1;
    mPlatforming->Update(1.0f / 60.0f);
    const size_t after_splash = mWorld->GetGridParticles()->mParticles.size();
    ASSERT_EQ(sounds.size(), 1u);
    EXPECT_NEAR(sounds[0], 0.3f * 110.0f / 250.0f, 1e-5f) << "louder the faster it fell in (110 px/s)";
    EXPECT_GT(after_splash, before + 60) << "the water around the diver flies";
    // The splash was rated at 110 px/s, yet the velocity that remains is the initial 100 * 0.95 =
    // 95. The second pass applies the same factor again and leaves 90.25.
    EXPECT_FLOAT_EQ(Data(diver)->mVelocity.y, 95.0f);
    EXPECT_EQ(p->mFramesSwimming, 1);
    EXPECT_EQ(p->mFramesNotSwimming, 0);
    mFrame += 1;
    mPlatforming->Update(1.0f / 60.0f);
    EXPECT_EQ(mWorld->GetGridParticles()->mParticles.size(), after_splash)
        << "staying in liquid splashes no more";
    EXPECT_EQ(sounds.size(), 1u);
    SetCharacterSoundHooks({});
    EXPECT_FLOAT_EQ(Data(diver)->mVelocity.y, 95.0f * 0.95f);
}

TEST_F(CharacterPlatformingTest, MovingAnItemIntoAStashOnTheLeftTurnsTheCharacterLeftForTwentyFrames)
{
    Ground(0, 100, 200, 20);
    Entity* walker = Walker(100.0f, 99.0f);
    Entity* stash = mEntities->CreateEntity();
    stash->SetPosition({60.0f, 99.0f});
    mEntities->AddComponent(stash, new ItemStashComponent(), true);
    mFrame = 5;
    Message_MoveItem move;
    move.entity_container = stash;
    mEntities->SendMessage(walker, &move);
    // The message is handled within SendMessage. Frame 5 plus 20 makes 25 the last frame of the
    // override, and the direction is -1 because the stash at x 60 lies left of the walker at 100.
    EXPECT_EQ(Platforming(walker)->mLookOverrideLastFrame, 25);
    EXPECT_EQ(Platforming(walker)->mLookOverrideDirection, -1);
    ControlsComponent* c = Controls(walker);
    // Covers frames 6 to 25, the last one included. Right is held throughout, so the walker would
    // turn if the override did not win over the input.
    while (mFrame < 25) {
        Hold(c->mButtonDownRight, c->mButtonFrameRight, true, mFrame + 1);
        Frame();
        EXPECT_FLOAT_EQ(walker->GetTransform().scale.x, -1.0f) << "frame " << mFrame;
    }
    // Then walking turns it back, no sooner than the turn interval allows.
    for (int i = 0; i < 5; ++i) {
        // No further Hold call is needed, since the right button stays down from the last one.
        Frame();
    }
    EXPECT_FLOAT_EQ(walker->GetTransform().scale.x, 1.0f);
}

// Records the animation requests; several workers may ask at once.
class RecordingAnimator : public ICharacterAnimator
{
public:
    bool RequestAnimation(Entity* /*entity*/, const std::string& name, int /*priority*/,
                          const std::string& /*fallback*/, int /*fallback_priority*/,
                          const std::string& /*next*/, int /*next_priority*/,
                          const std::string& /*next_fallback*/) override
    {
        std::lock_guard<std::mutex> lock(mMutex);
        played.push_back(name);
        return true;
    }
    // Left empty so that played lists requests alone.
    void StopAnimation(Entity* /*entity*/, const std::string& /*name*/) override {}

    // Written under mMutex but read by the test without it, which is sound only once the frames
    // have finished and no worker can still append.
    std::vector<std::string> played;

private:
    std::mutex mMutex;
};

TEST_F(CharacterPlatformingTest, ALongFallLandsWithTheLandAnimationAndAShortOneDoesNot)
{
    RecordingAnimator animator;
    SetCharacterAnimator(&animator);
    Ground(0, 100, 200, 20);
    Entity* faller = Walker(50.0f, 40.0f);
    // Without it the posture probe would look at the ground under the feet and crouch.
    auto* sensor = new HotspotComponent();
    sensor->offset = {0.0f, -13.0f};
    sensor->AddTag("crouch_sensor");
    mEntities->AddComponent(faller, sensor, true);
    CharacterDataComponent* data = Data(faller);
    // Configures the landing dust: an area 3 wide and 1 high, 1 px below the feet. With the feet
    // at 99 that is row 100, the top row of the sand. The negative velocities throw the grains
    // upward.
    data->effect_hit_ground = true;
    data->eff_hg_position_y = 1.0f;
    data->eff_hg_size_x = 3.0f;
    data->eff_hg_size_y = 1.0f;
    data->eff_hg_velocity_min_y = -30.0f;
    data->eff_hg_velocity_max_y = -10.0f;
    const size_t dust_before = mWorld->GetGridParticles()->mParticles.size();
    for (int i = 0; i < 60; ++i) {
        Frame();
    }
    // The animator is a local object, so the global pointer to it is cleared once the frames are
    // done and before any check can end the test.
    SetCharacterAnimator(nullptr);
    EXPECT_EQ(mWorld->GetGridParticles()->mParticles.size(), dust_before + 6)
        << "one landing throws up the sand of the row under the feet";
    EXPECT_EQ(std::count(animator.played.begin(), animator.played.end(), "land"), 1);
    EXPECT_GT(std::count(animator.played.begin(), animator.played.end(), "jump_fall"), 0);
    EXPECT_EQ(animator.played.back(), "stand");
}

// 50 characters walking, jumping and flying over uneven ground; the state after every frame.
std::vector<float> RunCrowd(const std::function<Entity*(float, float)>& make,
                            const std::function<void()>& frame,
                            const std::function<ControlsComponent*(Entity*)>& controls,
                            const std::function<CharacterDataComponent*(Entity*)>& data)
{
    std::vector<Entity*> crowd;
    for (int i = 0; i < 50; ++i) {
        crowd.push_back(make(10.0f + 9.0f * static_cast<float>(i), 60.0f + static_cast<float>(i % 7) * 5.0f));
    }
    std::vector<float> trace;
    for (int f = 0; f < 300; ++f) {
        for (size_t i = 0; i < crowd.size(); ++i) {
            ControlsComponent* c = controls(crowd[i]);
            // Each character repeats a 90-frame script, shifted by 13 frames from its neighbour so
            // that the crowd does not act in step. Phases 0 to 39 walk right, 50 to 79 walk left,
            // and 5, 35 and 65 press jump for one frame. Every fifth character also flies from
            // phase 61 on. Character 3 starts at phase 39, its last step to the right.
            const int phase = (f + static_cast<int>(i) * 13) % 90;
            c->mButtonDownRight = phase < 40;
            c->mButtonDownLeft = phase >= 50 && phase < 80;
            c->mButtonDownUp = phase % 30 == 5;
            // f + 1 matches the number of the coming frame only if the caller has set mFrame to 0
            // before the run. Without a press the old stamp stays.
            c->mButtonFrameUp = c->mButtonDownUp ? f + 1 : c->mButtonFrameUp;
            c->mButtonDownFly = i % 5 == 0 && phase > 60;
        }
        frame();
        // Four floats for each of 50 characters make 200 values per frame and 60000 per run,
        // always in creation order. The caller's index arithmetic depends on this layout.
        for (Entity* e : crowd) {
            trace.push_back(e->GetPosition().x);
            trace.push_back(e->GetPosition().y);
            trace.push_back(data(e)->mVelocity.x);
            trace.push_back(data(e)->mVelocity.y);
        }
    }
    return trace;
}

TEST_F(CharacterPlatformingTest,
       OneAndSevenWorkersGiveTheSamePositionsForFiftyCharactersOverThreeHundredFrames)
{
    Ground(0, 120, 512, 30);
    for (int32_t x = 0; x < 512; x += 37) {
        // x % 3 cycles through 0, 1 and 2 as x grows by 37, so the bumps start at rows 112, 114
        // and 116 and rise 8, 6 or 4 px above the floor.
        Ground(x, 112 + (x % 3) * 2, 6, 8);
    }
    std::vector<std::vector<float>> traces;
    // Everything that feeds the simulation is reset for both runs: the frame counter, the two
    // random generators and the entities. The terrain is laid once and shared.
    for (unsigned workers : {1u, 7u}) {
        JobQueue pool(workers, 4096);
        mPlatforming->mUpdateJobPool = &pool;
        mCollision->mUpdateJobPool = &pool;
        mFrame = 0;
        SetGlobalRandomSeed(1234.0);
        SetFastRandSeed(1);
        traces.push_back(RunCrowd([this](float x, float y) { return Walker(x, y); }, [this]() { Frame(); },
                                  [this](Entity* e) { return Controls(e); },
                                  [this](Entity* e) { return Data(e); }));
        mEntities->DestroyAllEntities();
        // The pool lives for one iteration only, so both systems must drop their pointers to it
        // before it is destroyed.
        mPlatforming->mUpdateJobPool = nullptr;
        mCollision->mUpdateJobPool = nullptr;
        pool.StopAndWait();
    }
    ASSERT_EQ(traces[0].size(), traces[1].size());
    // Exact equality is intended: a tolerance would hide small differences caused by the order in
    // which workers run.
    EXPECT_TRUE(traces[0] == traces[1]);
    float travelled = 0.0f;
    // Adding 4 * 50 reaches the same character's x one frame later. Absolute steps are summed so
    // that walking back does not cancel walking out, and the threshold averages 20 px per
    // character. Without this check, two crowds that stood still would pass as equal.
    for (size_t i = 0; i + 4 * 50 < traces[0].size(); i += 4) {
        travelled += std::fabs(traces[0][i + 4 * 50] - traces[0][i]);
    }
    EXPECT_GT(travelled, 50.0f * 20.0f) << "the crowd does move";
}

// The recorded splashes run in one order however the jobs appended them: each splash draws the shared
// generator, so two at one place with other speeds would otherwise swap their particles run to run.
TEST(CharacterSplashOrder, DoesNotDependOnTheOrderTheJobsRecordedThem)
{
    // The records are chosen so that no field can be left out of the ordering: three share a
    // place, and two of those differ only in radius. No two are fully equal, so exactly one sorted
    // order exists.
    const std::vector<CharacterSplashEvent> recorded = {
        {40.0f, 20.0f, 0.0f, -90.0f, 2}, {40.0f, 20.0f, 5.0f, -60.0f, 2}, {12.0f, 30.0f, 0.0f, -50.0f, 2},
        {40.0f, 20.0f, 5.0f, -60.0f, 1}, {40.0f, 8.0f, 1.0f, -70.0f, 2},
    };
    std::vector<CharacterSplashEvent> first = recorded;
    SortSplashes(first, static_cast<int32_t>(first.size()));
    EXPECT_EQ(first[0].x, 12.0f) << "by place first";
    EXPECT_EQ(first[1].y, 8.0f);
    std::vector<int> order = {0, 1, 2, 3, 4};
    // The order starts ascending, which is the arrangement already sorted into first, so the loop
    // tries the other 119 of the 120 permutations.
    while (std::next_permutation(order.begin(), order.end())) {
        std::vector<CharacterSplashEvent> splashes;
        for (int i : order) {
            splashes.push_back(recorded[static_cast<size_t>(i)]);
        }
        // A spare record beyond the count stays where it is.
        splashes.push_back({0.0f, 0.0f, 0.0f, 0.0f, 9});
        // The count stops the sort before the sixth record. Its x of 0 would bring it to the front
        // if it were included, and its radius of 9 identifies it at the back afterwards.
        SortSplashes(splashes, static_cast<int32_t>(recorded.size()));
        for (size_t k = 0; k < recorded.size(); ++k) {
            const CharacterSplashEvent& a = splashes[k];
            const CharacterSplashEvent& b = first[k];
            ASSERT_TRUE(a.x == b.x && a.y == b.y && a.velocity_x == b.velocity_x &&
                        a.velocity_y == b.velocity_y && a.radius == b.radius)
                << "splash " << k << " moved with the recording order";
        }
        EXPECT_EQ(splashes.back().radius, 9);
    }
}

} // namespace
