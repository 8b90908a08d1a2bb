/*
 * Feeds MaterialSounds one frame at a time and checks the sources it exposes after each Update.
 * Inputs are added first and Update then turns them into an intensity and a target position per
 * category. Tests that pass a null engine read these computed values; one test uses a real engine
 * without a device, so that the loops have handles and their volume can be followed. The frame
 * number comes from a context which the fixture installs for the length of each test.
 */
#include "audio/audio_context.h"
#include "audio/audio_engine.h"
#include "audio/material_sounds.h"

#include <filesystem>
#include <functional>
#include <gtest/gtest.h>

namespace {

using grid::MaterialSoundCategory;

// The clock stands still unless a test writes to frame, so time measured in frames is fully under
// the test's control.
class FrameContext : public IAudioContext
{
public:
    int32_t GetFrameNumber() const override { return frame; }
    int32_t frame = 0;
};

class MaterialSoundsTest : public ::testing::Test
{
protected:
    void SetUp() override { SetAudioContext(&mContext); }
    // The installed context is a member of this fixture, so the global pointer is cleared before
    // that member is destroyed.
    void TearDown() override { SetAudioContext(nullptr); }

    // An area of 64 x 64 whose centre lies `distance` to the right of the listener at (0, 0), with
    // flowing liquid of weight 4096 at its centre.
    MaterialSoundArea AreaAt(float distance)
    {
        // The returned area points at mSums, which is emptied on each call, so an area has to be
        // used before the next one is made. A distance of 200 gives x = 168, whose centre is 168 +
        // 32 = 200.
        mSums.Clear();
        const int32_t x = static_cast<int32_t>(distance) - 32;
        mSums.Add(MaterialSoundCategory::Liquid, distance, 0.0f, 4096.0f);
        return {x, -32, 64, 64, &mSums};
    }

    FrameContext mContext;
    grid::MaterialSoundAccumulator mSums;
};

TEST_F(MaterialSoundsTest, AreasCountFullyWithin32AndNotAtAllFrom292)
{
    const std::pair<float, bool> cases[] = {{32.0f, true}, {200.0f, true}, {292.0f, false}, {400.0f, false}};
    for (const auto& [distance, heard] : cases) {
        // A new object for each distance, so that no intensity carries over from the case before.
        MaterialSounds sounds(nullptr);
        sounds.Update({AreaAt(distance)}, 1.0f / 60.0f);
        const MaterialSoundSource& liquid = sounds.GetSource(MaterialSoundCategory::Liquid);
        EXPECT_EQ(liquid.intensity > 0.0f, heard) << distance;
        if (distance == 32.0f) {
            EXPECT_FLOAT_EQ(liquid.intensity, 0.75f) << "peak 4096 / 4096, three quarters of the way";
            EXPECT_FLOAT_EQ(liquid.target_x, 32.0f);
        }
    }
}

// A bite goes into the first group the main thread feeds, the displaced liquid's, which the update
// folds in.
TEST_F(MaterialSoundsTest, ABiteIsHeardInTheDisplacedLiquidLoop)
{
    MaterialSounds sounds(nullptr);
    sounds.AddEatingPoint(6.0f, 0.0f);
    sounds.Update({}, 1.0f / 60.0f);
    const MaterialSoundSource& displaced = sounds.GetSource(MaterialSoundCategory::LiquidDisplaced);
    EXPECT_GT(displaced.intensity, 0.0f);
    EXPECT_FLOAT_EQ(displaced.target_x, 6.0f);
    EXPECT_EQ(sounds.GetSource(MaterialSoundCategory::Liquid).intensity, 0.0f);
}

TEST_F(MaterialSoundsTest, HeldCategoryKeepsItsValueWhileOthersDecay)
{
    MaterialSounds sounds(nullptr);
    // The last argument is an angular speed in radians a second: 3 * 6.2831855 is three turns.
    sounds.AddSpinning(0.0f, 0.0f, 1.0f, 3.0f * 6.2831855f);
    sounds.Update({}, 1.0f / 60.0f);
    const MaterialSoundSource& spinning = sounds.GetSource(MaterialSoundCategory::SpinningFast);
    EXPECT_FLOAT_EQ(spinning.intensity, 3.0f) << "raw: the peak, three turns a second";
    // Nothing is fed before this update, and the raw intensity is zero straight away: an input
    // counts for one update.
    sounds.Update({}, 1.0f / 60.0f);
    EXPECT_FLOAT_EQ(spinning.intensity, 0.0f);
    // 0.9 turns times size 1.5 would be 1.35, so a zero here shows that the threshold looks at the
    // turns alone, not at their product with the size.
    sounds.AddSpinning(0.0f, 0.0f, 1.5f, 0.9f * 6.2831855f);
    sounds.Update({}, 1.0f / 60.0f);
    EXPECT_FLOAT_EQ(spinning.intensity, 0.0f) << "less than one turn a second at size 1.5 adds nothing";
}

// The shipped banks without a sound device: the loops get handles, so their volume is driven.
AudioEngineDef ShippedData()
{
    AudioEngineDef def;
    // parent_path drops the last component, so a data folder /x/data gives the root /x/. The macro
    // must not end in a slash, or just that slash would be dropped.
    def.root = std::filesystem::path(TOLVEK_DATA_DIR).parent_path().string() + "/";
    def.open_device = false;
    return def;
}

TEST_F(MaterialSoundsTest, FireLavaAndSpinningLoopsQuietAtOnceWhenTheirSourceIsGone)
{
    struct Case
    {
        MaterialSoundCategory category;
        std::function<void(MaterialSounds&)> feed;
        bool falls_at_once;
    };
    const Case cases[] = {
        {MaterialSoundCategory::Fire, [](MaterialSounds& s) { s.AddFire(0.0f, 0.0f, 1000.0f); }, true},
        {MaterialSoundCategory::Lava, [](MaterialSounds& s) { s.AddLava(0.0f, 0.0f, 1.0f); }, true},
        {MaterialSoundCategory::SpinningFast,
         [](MaterialSounds& s) { s.AddSpinning(0.0f, 0.0f, 1.0f, 3.0f * 6.2831855f); }, true},
        {MaterialSoundCategory::LiquidDisplaced, [](MaterialSounds& s) { s.AddLiquidDisplaced(0.0f, 0.0f); },
         false},
    };
    AudioEngine audio(true, ShippedData());
    for (const Case& c : cases) {
        // The engine is shared by the cases, while each case has its own sources and so starts
        // from silence.
        MaterialSounds sounds(&audio);
        const MaterialSoundSource& loop = sounds.GetSource(c.category);
        ASSERT_NE(loop.handle, -1) << loop.event;
        for (int frame = 0; frame < 60; ++frame) {
            c.feed(sounds);
            sounds.Update({}, 1.0f / 60.0f);
        }
        // Copied by value, because loop refers to the live source and changes with the next
        // update.
        const float loud = loop.current;
        ASSERT_GT(loud, 0.0f) << loop.event;
        sounds.Update({}, 1.0f / 60.0f);
        // The intensity must really have dropped, or the comparison with current below would prove
        // nothing.
        EXPECT_LT(loop.intensity, loud) << loop.event;
        if (c.falls_at_once) {
            EXPECT_FLOAT_EQ(loop.current, loop.intensity) << loop.event;
        } else {
            EXPECT_GT(loop.current, loop.intensity) << loop.event << " eases down";
        }
    }
}

TEST_F(MaterialSoundsTest, SplashesAddUpAndPlayAtMostEvery16Frames)
{
    MaterialSounds sounds(nullptr);
    std::vector<int32_t> plays;
    // The context's own frame is the loop variable, as the spacing of the plays is measured in it.
    // Forty frames leave room for more than one play at 16 frames apart.
    for (mContext.frame = 100; mContext.frame < 140; ++mContext.frame) {
        // Frames 100, 101 and 102 add sizes 1, 2 and 3, and frame 103 adds nothing, so updates
        // without new input are covered too.
        if (mContext.frame % 4 != 3) {
            sounds.AddSplash(10.0f, 20.0f, static_cast<float>(mContext.frame % 4) + 1.0f);
        }
        // There is no engine to ask, so a play is recognised by a change of last_play_frame across
        // the update.
        const int32_t before = sounds.GetSplash().last_play_frame;
        sounds.Update({}, 1.0f / 60.0f);
        if (sounds.GetSplash().last_play_frame != before) {
            plays.push_back(mContext.frame);
        }
    }
    // With fewer than two plays the loop below would compare nothing and still pass.
    ASSERT_GE(plays.size(), 2u);
    for (std::size_t i = 1; i < plays.size(); ++i) {
        EXPECT_GE(plays[i] - plays[i - 1], 16);
    }
    EXPECT_EQ(sounds.GetSplash().x, 10.0f);
}

} // namespace
