// The wake-up intro: its beats by the frame timer and by the music, the closing step (stars down to the
// death count, one torch stand, the played flag, the players put to sleep and stood up), the hand-over
// of the controls that ends it, and its giving up without music.

#include "components/items/inventory2_component.h"
#include "components/player/controls_component.h"
#include "components/sprites/sprite_animator_component.h"
#include "game/application/start/intro_sequence.h"
#include "persistence/magic_numbers.h"
#include "support/global_entity_test.h"

#include <algorithm>
#include <gtest/gtest.h>
#include <map>
#include <memory>
#include <set>
#include <stb/stb_image.h>
#include <string>
#include <vector>

namespace {

constexpr int32_t kStandUpStep = 26;
constexpr int32_t kClosingStep = 25;
constexpr int32_t kDeathCount = 7;

// Records what the intro asks of the world; entities it loads are bare ones of the manager.
class FakeIntroWorld final : public IIntroWorld
{
public:
    explicit FakeIntroWorld(ZEF::EntityManager& manager) : mManager(manager) {}

    bool MusicTimeline(int32_t, float& seconds, int32_t& beat_count) override
    {
        if (!music) {
            return false;
        }
        seconds = music_seconds;
        beat_count = beats;
        return true;
    }
    ZEF::Entity* LoadEntity(const std::string& file, const IntroVec2& position) override
    {
        loaded.push_back(file);
        loaded_at[file] = position;
        ZEF::Entity* entity = mManager.CreateEntity();
        entity->SetPosition(position);
        return entity;
    }
    void AddPersistentFlag(const std::string& flag) override { flags.insert(flag); }
    int32_t Frame() override { return 100; }
    std::vector<ZEF::Entity*> PlayerUnits() override { return players; }
    bool PlayerTagKnown() override { return player_tag_known || !players.empty(); }
    void PlayAnimation(ZEF::Entity* entity, const std::string& name, int32_t priority) override
    {
        auto* animator = mManager.GetFirstComponent<SpriteAnimatorComponent>(entity);
        if (!animator) {
            return;
        }
        // As the animator queues it: a request of the same priority takes the other's place.
        for (AnimationState& state : animator->mStates) {
            if (state.priority == priority) {
                state.name = name;
                return;
            }
        }
        animator->mStates.push_back({name, priority, "", 0});
    }
    int32_t DeathCount() override { return kDeathCount; }
    IntroVec2 MouseWorldPosition() override { return {0.0f, 0.0f}; }
    void PlayCue(const std::string&, const std::string& event) override { cues.push_back(event); }
    void WriteValues(const IntroValues& values, float) override { written = values; }

    int Loads(const std::string& file) const
    {
        return static_cast<int>(std::count(loaded.begin(), loaded.end(), file));
    }

    bool music = false;
    float music_seconds = 0.0f;
    int32_t beats = 0;
    std::vector<std::string> loaded;
    std::map<std::string, IntroVec2> loaded_at;
    std::set<std::string> flags;
    std::vector<ZEF::Entity*> players;
    bool player_tag_known = false;
    std::vector<std::string> cues;
    IntroValues written;

private:
    ZEF::EntityManager& mManager;
};

class IntroSequence : public GlobalEntityTest
{
protected:
    void SetUp() override
    {
        GlobalEntityTest::SetUp();
        world = std::make_unique<FakeIntroWorld>(*mManager);
        intro = IntroState();
        intro.table = &GetDefaultIntro();
    }
    void TearDown() override
    {
        mManager->DestroyAllEntities();
        mEntities.clear();
        GlobalEntityTest::TearDown();
    }
    // Frames until the intro reaches the step (or gives up after the limit); the frames run.
    int RunUntilStep(int32_t step, int limit = 20000)
    {
        int frames = 0;
        while (intro.table && intro.current_step < step && frames < limit) {
            intro.Update(1.0f / 60.0f, *world);
            ++frames;
        }
        return frames;
    }
    ZEF::Entity* Player()
    {
        ZEF::Entity* player = NewEntity();
        mManager->AddTag(player, "player_unit");
        player->SetPosition({230.0f, -95.0f});
        player->SetScaleX(-1.0f);
        AddNewComponent<ControlsComponent>(player);
        AddNewComponent<Inventory2Component>(player);
        AddNewComponent<SpriteAnimatorComponent>(player);
        world->players.push_back(player);
        return player;
    }

    IntroState intro;
    std::unique_ptr<FakeIntroWorld> world;
};

TEST_F(IntroSequence, TheTableHoldsTwentySevenStepsOfEightyFourBeatsBeforeTheOpenStandUp)
{
    const IntroDefinition& table = GetDefaultIntro();
    ASSERT_EQ(table.count, 27);
    EXPECT_STREQ(table.music_event, "music/intro/00");
    EXPECT_FLOAT_EQ(table.tempo, 90.0f);
    int beats = 0;
    int constellations = 0;
    for (int i = 0; i < kStandUpStep; ++i) {
        beats += table.steps[i].beats;
        constellations += table.steps[i].entity_file != nullptr ? 1 : 0;
    }
    EXPECT_EQ(beats, 84);
    EXPECT_EQ(constellations, 22);
    EXPECT_EQ(table.steps[kStandUpStep].beats, -1);
}

TEST_F(IntroSequence, TheFrameTimerCountsEightyFourBeatsBeforeTheStandUpAndTheClosingStepDoesItsPartsOnce)
{
    intro.frame_timer_mode = true;
    RunUntilStep(kClosingStep);
    ASSERT_EQ(intro.current_step, kClosingStep);
    EXPECT_EQ(world->loaded.size(), 22u) << "one constellation a step, each at the camera";
    EXPECT_GT(intro.start.sky_elements, kDeathCount) << "the sky is full when the closing step begins";
    bool counted_down = false;
    bool spawning_seen = false;
    while (intro.current_step == kClosingStep) {
        intro.Update(1.0f / 60.0f, *world);
        if (intro.current_step != kClosingStep) {
            break;
        }
        if (!counted_down && intro.progress >= 1.0f / 3.0f) {
            EXPECT_EQ(intro.values.sky_elements, kDeathCount) << "the stars reach the death count at a third";
            counted_down = true;
        }
        if (!spawning_seen && intro.values.allow_spawning) {
            EXPECT_GE(intro.progress, 0.7f);
            spawning_seen = true;
        }
    }
    EXPECT_TRUE(counted_down);
    EXPECT_TRUE(spawning_seen);
    // The first beat starts the count, so 84 beats have passed when the open step begins.
    EXPECT_EQ(intro.current_step, kStandUpStep);
    EXPECT_EQ(intro.last_music_beat - 1, 84);
    EXPECT_EQ(world->Loads("data/entities/props/physics_torch_stand_intro.xml"), 1);
    EXPECT_FLOAT_EQ(world->loaded_at["data/entities/props/physics_torch_stand_intro.xml"].x, 270.0f);
    EXPECT_FLOAT_EQ(world->loaded_at["data/entities/props/physics_torch_stand_intro.xml"].y, -90.0f);
    EXPECT_EQ(world->flags, (std::set<std::string>{"intro_has_played"}));
    EXPECT_LT(world->written.time_of_day, 1.0f) << "the dawn's 1.6 is written as 0.6";
    EXPECT_NEAR(world->written.time_of_day, 0.6f, 1e-4f);
    EXPECT_NEAR(world->written.camera_centre.y, -100.0f, 0.01f) << "the camera is down at the start";
    EXPECT_TRUE(intro.table) << "without a player the open step never ends";
}

// What the closing step writes from its start values: each value at its start when the step begins, on
// its way by its own ease part way, and at its own end when the step is over.
TEST_F(IntroSequence, TheClosingStepTakesEveryValueFromItsStartToItsOwnEnd)
{
    IntroValues start;
    start.camera_centre = {180.0f, -400.0f};
    start.wind = 2.0f;
    start.sky_elements = 40;
    start.sunset_alpha = 0.25f;
    start.sky_scroll_speed = 3.0f;
    start.time_of_day = 0.9f;
    start.fog = 0.6f;
    start.rain = 0.7f;
    struct Row
    {
        float x;
        IntroVec2 camera;
        float wind, sunset, scroll, time_of_day, blend, fog, rain;
        int32_t stars;
        bool spawning;
    };
    const float fog = INTRO_WEATHER_FOG;
    const float rain = INTRO_WEATHER_RAIN;
    const Row rows[] = {
        {0.0f, {180.0f, -400.0f}, 2.0f, 0.25f, 3.0f, 0.9f, 0.0f, 0.6f, 0.7f, 40, false},
        // The camera's ease is half way at a half; the time of day runs from 0.3 to 0.8 of the step.
        {0.5f, {190.0f, -250.0f}, 1.0f, 0.625f, 1.5f, 0.9f + 0.4f * 0.7f, 0.0f, 0.6f + 0.5f * (fog - 0.6f),
         0.7f + 0.5f * (rain - 0.7f), kDeathCount, false},
        // The fade to the player's camera runs from 0.7 to the end, eased: a quarter of its way in, it
        // has gone an eighth.
        {0.775f, {180.0f + 20.0f * 0.89875f, -400.0f + 300.0f * 0.89875f}, 0.45f, 0.83125f, 0.675f, 0.9f + 0.95f * 0.7f,
         0.125f, 0.6f + 0.775f * (fog - 0.6f), 0.7f + 0.775f * (rain - 0.7f), kDeathCount, true},
        // Half way at 0.85.
        {0.85f, {200.0f - 20.0f * 2.0f * 0.15f * 0.15f, -100.0f - 300.0f * 2.0f * 0.15f * 0.15f}, 0.3f, 0.8875f,
         0.45f, 1.6f, 0.5f, 0.6f + 0.85f * (fog - 0.6f), 0.7f + 0.85f * (rain - 0.7f), kDeathCount, true},
        {1.0f, {200.0f, -100.0f}, 0.0f, 1.0f, 0.0f, 1.6f, 1.0f, fog, rain, kDeathCount, true},
    };
    for (const Row& row : rows) {
        IntroValues out = start;
        IntroClosingStep(start, row.x, out, *world);
        SCOPED_TRACE(row.x);
        EXPECT_NEAR(out.camera_centre.x, row.camera.x, 1e-3f);
        EXPECT_NEAR(out.camera_centre.y, row.camera.y, 1e-3f);
        EXPECT_NEAR(out.wind, row.wind, 1e-5f);
        EXPECT_NEAR(out.sunset_alpha, row.sunset, 1e-5f);
        EXPECT_NEAR(out.sky_scroll_speed, row.scroll, 1e-5f);
        EXPECT_NEAR(out.time_of_day, row.time_of_day, 1e-5f);
        EXPECT_NEAR(out.camera_blend, row.blend, 1e-5f);
        EXPECT_NEAR(out.fog, row.fog, 1e-5f);
        EXPECT_NEAR(out.rain, row.rain, 1e-5f);
        EXPECT_EQ(out.sky_elements, row.stars);
        EXPECT_EQ(out.allow_spawning, row.spawning);
    }
    EXPECT_NE(fog, rain) << "the fog and the rain must be told apart";
}

TEST_F(IntroSequence, ThePlayerSleepsThenStandsUpAndGetsTheControlsWhichEndsTheIntro)
{
    intro.frame_timer_mode = true;
    RunUntilStep(kClosingStep);
    ZEF::Entity* player = Player();
    intro.Update(1.0f / 60.0f, *world);
    auto* controls = mManager->GetFirstComponent<ControlsComponent>(player);
    auto* animator = mManager->GetFirstComponent<SpriteAnimatorComponent>(player);
    EXPECT_FALSE(controls->enabled);
    EXPECT_FLOAT_EQ(controls->mMousePosition.x, 280.0f);
    EXPECT_FLOAT_EQ(player->GetTransform().scale.x, 1.0f);
    EXPECT_FLOAT_EQ(mManager->GetFirstComponent<Inventory2Component>(player)->mIntroEquipItemLerp, 0.0f);
    ASSERT_EQ(animator->mStates.size(), 1u);
    EXPECT_EQ(animator->mStates.back().name, "intro_sleep");

    RunUntilStep(kStandUpStep);
    EXPECT_EQ(animator->mStates.back().name, "intro_stand_up");
    for (int i = 0; i < 30; ++i) {
        intro.Update(1.0f / 60.0f, *world);
    }
    EXPECT_TRUE(intro.table) << "the intro waits while the player gets up";
    EXPECT_FALSE(controls->enabled);

    animator->mStates.clear(); // the stand-up animation has played out
    intro.Update(1.0f / 60.0f, *world);
    EXPECT_TRUE(controls->enabled);
    EXPECT_EQ(world->Loads("data/entities/buildings/controls_wasd_trigger.xml"), 1);
    EXPECT_EQ(world->cues, (std::vector<std::string>{"event_cues/intro_enable_controls/create"}));
    intro.Update(1.0f / 60.0f, *world);
    EXPECT_FALSE(intro.table) << "the open step ends on the frame after it is finished";
}

// Once the player tag is known the sleep block runs once, even over no player: one made later keeps
// its controls and is not curled up.
TEST_F(IntroSequence, WithThePlayerTagKnownAndNoPlayerTheSleepIsDoneOnce)
{
    intro.frame_timer_mode = true;
    RunUntilStep(kClosingStep);
    world->player_tag_known = true;
    intro.Update(1.0f / 60.0f, *world);
    ZEF::Entity* player = Player();
    intro.Update(1.0f / 60.0f, *world);
    EXPECT_TRUE(mManager->GetFirstComponent<ControlsComponent>(player)->enabled);
    EXPECT_TRUE(mManager->GetFirstComponent<SpriteAnimatorComponent>(player)->mStates.empty());
}

TEST_F(IntroSequence, TheMusicsBeatsMoveTheSteps)
{
    world->music = true;
    intro.Update(1.0f / 60.0f, *world);
    EXPECT_EQ(intro.current_step, 0);
    world->beats = 1; // the first beat at the music's start
    world->music_seconds = 0.01f;
    intro.Update(1.0f / 60.0f, *world);
    world->beats = 3;
    world->music_seconds = 1.4f;
    intro.Update(1.0f / 60.0f, *world);
    EXPECT_EQ(intro.current_step, 0) << "two beats of three";
    world->beats = 4;
    world->music_seconds = 2.01f;
    intro.Update(1.0f / 60.0f, *world);
    EXPECT_EQ(intro.current_step, 1);
    EXPECT_FLOAT_EQ(intro.step_start_time, 2.01f);
}

TEST_F(IntroSequence, WithoutMusicTheIntroGivesUpAfterTwoHundredFortyFramesAndCountsAsPlayed)
{
    for (int i = 0; i <= kIntroMusicGiveUpFrames; ++i) {
        intro.Update(1.0f / 60.0f, *world);
    }
    EXPECT_TRUE(intro.table);
    EXPECT_TRUE(world->flags.empty());
    intro.Update(1.0f / 60.0f, *world);
    EXPECT_FALSE(intro.table);
    EXPECT_EQ(world->flags, (std::set<std::string>{"intro_skipped_music_bug", "intro_has_played"}));
}

// The music ends while the player still stands up (on a slow machine the stand-up outlasts it): its
// timeline goes, or reads 0 on its way out. Neither is music that never started, which would give up
// and leave the player asleep for good.
TEST_F(IntroSequence, MusicThatEndsBeforeThePlayerIsUpStillHandsTheControlsOver)
{
    for (const bool timeline_stays : {false, true}) {
        SCOPED_TRACE(timeline_stays ? "the timeline reads 0" : "the timeline goes");
        intro = IntroState();
        intro.table = &GetDefaultIntro();
        world->players.clear();
        world->flags.clear();
        world->music = true;
        const float beat = 60.0f / 90.0f;
        for (int frame = 0; intro.current_step < kStandUpStep && frame < 20000; ++frame) {
            if (frame == 10) {
                Player();
            }
            world->beats = 1 + frame / 10; // a beat every ten frames, from the music's start
            world->music_seconds = 0.01f + beat * static_cast<float>(frame / 10);
            intro.Update(1.0f / 60.0f, *world);
        }
        ASSERT_EQ(intro.current_step, kStandUpStep);
        ZEF::Entity* player = world->players.at(0);
        auto* controls = mManager->GetFirstComponent<ControlsComponent>(player);
        auto* animator = mManager->GetFirstComponent<SpriteAnimatorComponent>(player);
        ASSERT_EQ(animator->mStates.back().name, "intro_stand_up");

        world->music = timeline_stays; // the music has played out
        world->music_seconds = 0.0f;
        for (int i = 0; i < 2 * kIntroMusicGiveUpFrames; ++i) {
            intro.Update(1.0f / 60.0f, *world);
        }
        EXPECT_TRUE(intro.table) << "the intro waits for the player to get up";
        EXPECT_EQ(world->flags.count("intro_skipped_music_bug"), 0u);

        animator->mStates.clear();
        intro.Update(1.0f / 60.0f, *world);
        intro.Update(1.0f / 60.0f, *world);
        EXPECT_TRUE(controls->enabled);
        EXPECT_FALSE(intro.table);
    }
}

// The title the stars spell at the end of the night, read back from the shipped picture: the stars of
// each letter on its 3 x 5 grid (4 pixels apart from (4, 4), 16 pixels a letter), and a line leading
// from every star. Its E was drawn as an S and the point of its V stood apart.
TEST(IntroTitle, TheStarsSpellTheGameAndEveryStarIsJoined)
{
    int width = 0;
    int height = 0;
    int channels = 0;
    unsigned char* pixels =
        stbi_load((std::string(TOLVEK_DATA_DIR) + "/entities/intro/constellation_tolvek_logo.png").c_str(),
                  &width, &height, &channels, 4);
    ASSERT_NE(pixels, nullptr);
    const auto lit = [&](int x, int y) {
        return x >= 0 && y >= 0 && x < width && y < height &&
               pixels[(static_cast<size_t>(y) * width + x) * 4 + 3] > 0;
    };
    const char* expected[] = {"###.#..#..#..#.", "####.##.##.####", "#..#..#..#..###",
                              "#.##.##.##.#.#.", "####..####..###", "#.##.###.#.##.#"};
    for (int letter = 0; letter < 6; ++letter) {
        SCOPED_TRACE("TOLVEK"[letter]);
        std::string read;
        for (int row = 0; row < 5; ++row) {
            for (int column = 0; column < 3; ++column) {
                const int x = 4 + letter * 16 + column * 4;
                const int y = 4 + row * 4;
                read += lit(x, y) ? '#' : '.';
                if (lit(x, y)) {
                    int joined = 0;
                    for (int dy = -1; dy <= 1; ++dy) {
                        for (int dx = -1; dx <= 1; ++dx) {
                            // Two pixels out: past a big star's glow, on its lines.
                            joined += (dx != 0 || dy != 0) && lit(x + 2 * dx, y + 2 * dy) ? 1 : 0;
                        }
                    }
                    EXPECT_GT(joined, 0) << "a loose star at " << column << ", " << row;
                }
            }
        }
        EXPECT_EQ(read, expected[letter]);
    }
    stbi_image_free(pixels);
}

TEST_F(IntroSequence, BlendHelpers)
{
    const struct
    {
        float a, b, v, expected;
    } ramps[] = {{0.3f, 0.8f, 0.2f, 0.0f}, {0.3f, 0.8f, 0.8f, 1.0f}, {0.3f, 0.8f, 0.55f, 0.5f}};
    for (const auto& ramp : ramps) {
        EXPECT_FLOAT_EQ(InverseLerp01(ramp.a, ramp.b, ramp.v), ramp.expected) << ramp.v;
    }
    EXPECT_EQ(RoundHalfAway(2.5f), 3);
    EXPECT_EQ(RoundHalfAway(-2.5f), -3);
    EXPECT_FLOAT_EQ(QuadEaseInOut(0.25f), 0.125f);
    EXPECT_FLOAT_EQ(QuadEaseInOut(0.75f), 0.875f);
    IntroValues start;
    start.sky_elements = 2000;
    IntroValues out;
    IntroCommonBlend(start, 1.0f, out);
    EXPECT_EQ(out.sky_elements, 3500) << "the sky doubles up to its ceiling";
}

} // namespace
