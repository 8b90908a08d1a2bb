/*
 * Keeps recent frames in a ring of render textures sized from a memory budget. Allocate settles
 * the frame size, the ring length and the interval; RecordFrame then overwrites the current slot
 * every frame and advances once per interval, and CopyFramesInOrder unrolls the ring from oldest
 * to newest. The ring may come out shorter than planned, so indices wrap at mFrames.size() and not
 * at the computed length.
 */
#include "render/render_texture_recorder.h"

#include "utils/logger/logger.h"
#include "zoru/igraphics.h"

#include <algorithm>

namespace render {

namespace {

// Game frames per second the interval is measured against.
constexpr int kGameFrameRate = 60;

// The result is between 1 and 60, which keeps both the division for mInterval and the modulo in
// RecordFrame away from zero.
int ClampFrameRate(int frame_rate)
{
    if (frame_rate >= 1 && frame_rate <= kGameFrameRate) {
        return frame_rate;
    }
    const int clamped = std::clamp(frame_rate, 1, kGameFrameRate);
    logger_warning << "Warning - RenderTextureRecorder - frame rate " << frame_rate
                   << " outside 1..60, using " << clamped << "\n";
    return clamped;
}

unsigned int ClampBudget(unsigned int budget_mb)
{
    if (budget_mb < RenderTextureRecorder::kBudgetLimitMb) {
        return budget_mb;
    }
    // 4095 MB is 4,293,918,720 bytes, the largest whole number of megabytes below 2^32.
    const unsigned int clamped = RenderTextureRecorder::kBudgetLimitMb - 1;
    logger_warning << "Warning - RenderTextureRecorder - budget " << budget_mb << " MB too large, using "
                   << clamped << " MB\n";
    return clamped;
}

// The caps that divide the common back buffers evenly; the plain cap for any other.
void FittedCap(const RecorderCaps& caps, unsigned int& out_x, unsigned int& out_y)
{
    out_x = caps.max_resolution_x;
    out_y = caps.max_resolution_y;
    // Only the default cap is fitted; a cap the user changed is taken as it is.
    if (out_x != 640 || out_y != 360) {
        return;
    }
    struct Fit
    {
        int backbuffer_width;
        unsigned int cap_width;
        int height_divisor;
    };
    // Rows match on width alone and the height is divided to suit: 1920 x 1080 gives 480 x 270,
    // 1920 x 1200 gives 480 x 300. Some fitted caps exceed 640, such as 800 for 1600.
    static constexpr Fit kFits[] = {
        {1920, 480, 4}, {1680, 560, 3}, {1600, 800, 2}, {1440, 720, 2}, {1366, 683, 2}};
    for (const Fit& fit : kFits) {
        if (caps.backbuffer_width == fit.backbuffer_width) {
            out_x = fit.cap_width;
            out_y = static_cast<unsigned int>(caps.backbuffer_height / fit.height_divisor);
            return;
        }
    }
}

} // namespace

void RenderTextureRecorder::FrameSize(int width, int height, const RecorderCaps& caps, int& out_width,
                                      int& out_height)
{
    unsigned int cap_x = 0;
    unsigned int cap_y = 0;
    FittedCap(caps, cap_x, cap_y);
    // The cap only shrinks: a 426 x 240 capture under 640 x 360 keeps its size. Each axis is
    // limited on its own.
    out_width = static_cast<int>(std::min(static_cast<unsigned int>(width), cap_x));
    out_height = static_cast<int>(std::min(static_cast<unsigned int>(height), cap_y));
}

// Divides the budget by four bytes per pixel. For 150 MB and 640 x 360 that is 157,286,400 /
// 921,600, so 170 frames. The budget must be below kBudgetLimitMb, or the shift loses its high
// bits; Allocate clamps it first.
int RenderTextureRecorder::RingLength(unsigned int budget_mb, int frame_width, int frame_height)
{
    if (budget_mb == 0) {
        return 0;
    }
    const std::uint32_t budget_bytes = budget_mb << 20;
    const float frame_bytes = static_cast<float>(frame_width) * static_cast<float>(frame_height) * 4.0f;
    // An empty frame would divide by zero, so it counts as one slot.
    if (frame_bytes <= 0.0f) {
        return 1;
    }
    return std::max(1, static_cast<int>(static_cast<float>(budget_bytes) / frame_bytes));
}

void RenderTextureRecorder::Release(zoru::IGraphics* graphics)
{
    for (zoru::IRenderTexture* frame : mFrames) {
        graphics->DestroyRenderTexture(frame);
    }
    mFrames.clear();
    if (mCaptureTarget) {
        graphics->DestroyRenderTexture(mCaptureTarget);
        mCaptureTarget = nullptr;
    }
}

// Frees the old textures before making new ones, so both sets never occupy memory together. The
// paused state carries over.
void RenderTextureRecorder::Allocate(zoru::IGraphics* graphics, int width, int height,
                                     zoru::TEXTURE_FILTERING_MODE filter, unsigned int budget_mb,
                                     int frame_rate, const RecorderCaps& caps)
{
    int frame_width = 0;
    int frame_height = 0;
    FrameSize(width, height, caps, frame_width, frame_height);
    const int length = RingLength(ClampBudget(budget_mb), frame_width, frame_height);
    Release(graphics);
    mFrameRate = ClampFrameRate(frame_rate);
    // 30 frames per second gives 2, 60 gives 1.
    mInterval = static_cast<unsigned int>(kGameFrameRate / mFrameRate);
    mHeldFrameCount = 0;
    mWriteIndex = 0;
    mNewestIndex = -1;
    mTick = 0;
    logger << "RenderTextureRecorder - allocating " << length << " textures\n";
    for (int i = 0; i < length; ++i) {
        if (i % 20 == 0) {
            logger << ".";
        }
        zoru::IRenderTexture* frame = graphics->CreateRenderTexture(frame_width, frame_height, filter);
        // When a texture cannot be made, the ring keeps those it already has.
        if (!frame) {
            break;
        }
        mFrames.push_back(frame);
    }
    // Made even when the ring is empty, since the final pass draws through it with recording off.
    mCaptureTarget =
        graphics->CreateRenderTextureForScreen(width, height, zoru::TEXTURE_FILTERING_MODE::NEAREST);
    logger << "\nRenderTextureRecorder - done allocating textures\n";
}

void RenderTextureRecorder::RecordFrame(zoru::IGraphics* graphics, bool low_resolution)
{
    // Ended before the early return, because the screen copy needs the finished picture while
    // paused too.
    if (mCaptureTarget) {
        graphics->EndRenderingToTexture(mCaptureTarget);
    }
    if (mPaused || mFrames.empty() || !mCaptureTarget) {
        return;
    }
    graphics->BlitRenderTexture(mCaptureTarget, mFrames[static_cast<std::size_t>(mWriteIndex)],
                                low_resolution ? zoru::TEXTURE_FILTERING_MODE::NEAREST
                                               : zoru::TEXTURE_FILTERING_MODE::LINEAR);
    ++mTick;
    mNewestIndex = mWriteIndex;
    // With an interval of 2, ticks 1 and 2 both write slot 0, then the index moves to 1 and one
    // frame counts as held.
    if (mTick % mInterval != 0) {
        return;
    }
    const int length = static_cast<int>(mFrames.size());
    mWriteIndex = (mWriteIndex + 1) % length;
    mHeldFrameCount = std::min(mHeldFrameCount + 1, length);
}

// Finds the oldest slot by counting back from the newest. With 3 held and newest 2 it starts at 0.
// In a full ring of 5 with newest 2, the count gives -2, so it starts at 3 and yields 3, 4, 0, 1,
// 2. The textures stay owned by the recorder.
int RenderTextureRecorder::CopyFramesInOrder(std::vector<zoru::IRenderTexture*>& out) const
{
    const int length = static_cast<int>(mFrames.size());
    int start = mNewestIndex - mHeldFrameCount + 1;
    if (start < 0) {
        start = mNewestIndex + 1;
    }
    if (start >= length) {
        start = 0;
    }
    // An empty ring holds no frames, so the modulo by its length is not reached.
    for (int i = 0; i < mHeldFrameCount; ++i) {
        out.push_back(mFrames[static_cast<std::size_t>((start + i) % length)]);
    }
    return mFrameRate;
}

} // namespace render
