/*
 * Drives the replay recorder, and the sprite that shows its frames, on a device that keeps lists
 * of what it was asked to do. Each recording step first binds the recorder's capture target and
 * then calls RecordFrame, which blits into a ring of textures; the tests read the outcome from the
 * device's created targets, blits and quads. Allocate fixes the frame size, the ring length and
 * the rate, so it comes before any recording.
 */
#include "game_utils/actionscript/render_state.h"
#include "render/render_texture_recorder.h"
#include "render/replay_frame_sprite.h"
#include "render_test_support.h"

#include <gtest/gtest.h>

namespace {

using render::RecorderCaps;
using render::RenderTextureRecorder;

TEST(Recorder, FrameRateSetsWhichFramesAreKept)
{
    struct Case
    {
        int rate;
        // 60 divided by the rate: at 20 frames per second one frame in three is kept.
        int frames_per_kept;
    };
    for (const Case& c : {Case{30, 2}, Case{20, 3}, Case{60, 1}}) {
        render_test::RecordingDevice device;
        RenderTextureRecorder recorder;
        recorder.Allocate(&device, 64, 36, zoru::TEXTURE_FILTERING_MODE::LINEAR, 150, c.rate, RecorderCaps{});
        for (int frame = 1; frame <= 3 * c.frames_per_kept; ++frame) {
            device.BeginRenderingToTexture(recorder.GetCaptureTarget(), false, false, 0, 0, 0, 0);
            recorder.RecordFrame(&device, false);
            // Integer division: at rate 20 the held count stays 0 for frames 1 and 2, becomes 1 at
            // frame 3 and ends at 3 after frame 9.
            EXPECT_EQ(recorder.GetHeldFrameCount(), frame / c.frames_per_kept)
                << c.rate << " frame " << frame;
        }
        // Frames that are not kept are blitted too, 9 blits for 3 held frames at rate 20, so the
        // rate shows in the held count and not in the blits.
        EXPECT_EQ(device.blits.size(), static_cast<std::size_t>(3 * c.frames_per_kept));
        recorder.Release(&device);
        EXPECT_EQ(device.live_targets, 0);
    }
}

TEST(Recorder, CapFitsTheBackBufferAndBudgetSetsTheRingLength)
{
    RecorderCaps caps;
    caps.backbuffer_width = 1920;
    caps.backbuffer_height = 1080;
    int w = 0;
    int h = 0;
    RenderTextureRecorder::FrameSize(1920, 1080, caps, w, h);
    EXPECT_EQ(w, 480);
    EXPECT_EQ(h, 270);
    // At 4 bytes per pixel a frame takes 480 * 270 * 4 = 518400 bytes, and 150 MB (157286400
    // bytes) holds 303 whole ones; the remainder is dropped.
    EXPECT_EQ(RenderTextureRecorder::RingLength(150, w, h), 303);
    EXPECT_EQ(RenderTextureRecorder::RingLength(150, 640, 360), 170);
    // One such frame needs 64000000 bytes, far more than 1 MB, yet a budget above zero still gives
    // one slot, while zero gives none.
    EXPECT_EQ(RenderTextureRecorder::RingLength(1, 4000, 4000), 1);
    EXPECT_EQ(RenderTextureRecorder::RingLength(0, 640, 360), 0);

    caps.max_resolution_x = 320; // not the fitted cap: used as it is
    caps.max_resolution_y = 200;
    RenderTextureRecorder::FrameSize(1920, 1080, caps, w, h);
    EXPECT_EQ(w, 320);
    EXPECT_EQ(h, 200);
}

TEST(Recorder, AllocatesTheRingAndAFullSizeCaptureTarget)
{
    render_test::RecordingDevice device;
    RenderTextureRecorder recorder;
    RecorderCaps caps;
    caps.backbuffer_width = 1920;
    caps.backbuffer_height = 1080;
    recorder.Allocate(&device, 1920, 1080, zoru::TEXTURE_FILTERING_MODE::LINEAR, 150, 30, caps);
    EXPECT_EQ(recorder.GetRingLength(), 303);
    // 303 ring textures plus the capture target, which is created last and keeps the source size
    // while the ring has the reduced one.
    ASSERT_EQ(device.created.size(), 304u);
    EXPECT_EQ(device.created.front(), std::make_pair(480, 270));
    EXPECT_EQ(device.created.back(), std::make_pair(1920, 1080));
    // Allocating again without a Release in between must free the earlier 304 targets; with no
    // budget the capture target alone stays alive.
    recorder.Allocate(&device, 1920, 1080, zoru::TEXTURE_FILTERING_MODE::LINEAR, 0, 30, caps);
    EXPECT_EQ(recorder.GetRingLength(), 0);
    EXPECT_EQ(device.live_targets, 1);
    recorder.Release(&device);
}

TEST(Recorder, OutOfRangeRateAndBudgetAreClamped)
{
    render_test::RecordingDevice device;
    RenderTextureRecorder recorder;
    recorder.Allocate(&device, 16, 16, zoru::TEXTURE_FILTERING_MODE::LINEAR, 1, 0, RecorderCaps{});
    EXPECT_EQ(recorder.GetFrameRate(), 1);
    recorder.Allocate(&device, 16, 16, zoru::TEXTURE_FILTERING_MODE::LINEAR, 1, 90, RecorderCaps{});
    EXPECT_EQ(recorder.GetFrameRate(), 60);
    // 4096 MB would wrap the byte count to 0 and leave a ring of one frame.
    EXPECT_EQ(RenderTextureRecorder::RingLength(4095, 2048, 2048), 255);
    recorder.Release(&device);
    render_test::RecordingDevice big;
    recorder.Allocate(&big, 2048, 2048, zoru::TEXTURE_FILTERING_MODE::LINEAR, 4096, 30,
                      RecorderCaps{4096, 4096});
    EXPECT_EQ(recorder.GetRingLength(), 255);
    recorder.Release(&big);
}

TEST(Recorder, PausedRecordingChangesNothingAndOrderedCopyEndsWithTheNewest)
{
    render_test::RecordingDevice device;
    RenderTextureRecorder recorder;
    // 16 x 16 frames at 1 KB each: a budget of 1 MB holds 1024, so a tiny ring needs the cap instead.
    recorder.Allocate(&device, 512, 512, zoru::TEXTURE_FILTERING_MODE::LINEAR, 3, 60, RecorderCaps{512, 512});
    // 512 * 512 * 4 bytes is exactly 1 MB, so a budget of 3 MB gives three slots and the fourth
    // frame wraps around.
    ASSERT_EQ(recorder.GetRingLength(), 3);
    const auto record = [&] {
        device.BeginRenderingToTexture(recorder.GetCaptureTarget(), false, false, 0, 0, 0, 0);
        recorder.RecordFrame(&device, false);
    };
    std::vector<zoru::IRenderTexture*> frames;
    recorder.CopyFramesInOrder(frames);
    EXPECT_TRUE(frames.empty());
    for (int i = 0; i < 4; ++i) {
        record();
    }
    recorder.SetPaused(true);
    record();
    record();
    // A paused RecordFrame does not even blit, so the list still holds just the four copies that
    // the order below is compared with.
    EXPECT_EQ(device.blits.size(), 4u);
    EXPECT_EQ(recorder.GetHeldFrameCount(), 3);
    EXPECT_EQ(recorder.CopyFramesInOrder(frames), 60);
    // Four frames into three slots: slot 0 holds the fourth, the oldest kept is slot 1.
    ASSERT_EQ(frames.size(), 3u);
    // The list keeps the target of each blit, so entry 1 is the slot of the second frame and entry
    // 3 that of the fourth.
    EXPECT_EQ(frames[0], device.blits[1]);
    EXPECT_EQ(frames[2], device.blits[3]);
    recorder.Release(&device);
}

} // namespace

namespace {

TEST(ReplayFrameSprite, DrawsTheFrameFlippedIntoASixteenByNineUnit)
{
    render_test::RecordingDevice device;
    as_test::FakeTexture frame(480, 270);
    render::ReplayFrameSprite sprite(&frame);
    sprite.xform.position = as::Vec2(2.0f, 3.0f);
    sprite.xform.scale = as::Vec2(2.0f, 2.0f);
    RenderState state;
    sprite.Draw(&device, 0, state);
    ASSERT_EQ(device.one_set_quads.size(), 1u);
    const auto& v = device.one_set_quads[0];
    // The unit is 16 by 9 whatever the texture's size; scale 2 makes it 32 by 18, so from (2, 3)
    // it runs to (34, 21). Corner 0 has t = 0 at the larger y, which is the flip.
    EXPECT_FLOAT_EQ(v[0].x, 2.0f);
    EXPECT_FLOAT_EQ(v[0].y, 3.0f + 18.0f); // the bottom row of the picture at the top
    EXPECT_FLOAT_EQ(v[1].y, 3.0f);
    EXPECT_FLOAT_EQ(v[2].x, 2.0f + 32.0f);
    EXPECT_FLOAT_EQ(v[0].t, 0.0f);
}

} // namespace
