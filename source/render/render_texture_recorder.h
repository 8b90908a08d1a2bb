#pragma once
// RenderTextureRecorder: the last seconds of the composed picture, kept on the graphics card as a ring
// of render textures for the replay editor. The final pass draws each frame into the capture target;
// RecordFrame copies it into the current slot (a device-side blit, no read-back) and moves on to the
// next slot once every `interval` frames, so a slot keeps the last frame of its interval.
//
// The recorder owns the ring and the capture target (GPU); Allocate rebuilds both, Release frees them.
// Main thread only.

#include "zoru/graphics_types.h"

#include <vector>

namespace zoru {
class IGraphics;
class IRenderTexture;
} // namespace zoru

namespace render {

// The frame-size cap and the back buffer it is fitted to.
struct RecorderCaps
{
    unsigned int max_resolution_x = 640;
    unsigned int max_resolution_y = 360;
    int backbuffer_width = 1280;
    int backbuffer_height = 720;
};

class RenderTextureRecorder
{
public:
    // Budgets of this many megabytes or more do not fit the 32-bit byte count; they are clamped below.
    static constexpr unsigned int kBudgetLimitMb = 4096;

    RenderTextureRecorder() = default;
    RenderTextureRecorder(const RenderTextureRecorder&) = delete;
    RenderTextureRecorder& operator=(const RenderTextureRecorder&) = delete;

    // Rebuilds the ring for width x height frames; everything recorded before is lost. A frame rate
    // outside 1..60 and a budget of kBudgetLimitMb or more are clamped with a warning.
    void Allocate(zoru::IGraphics* graphics, int width, int height, zoru::TEXTURE_FILTERING_MODE filter,
                  unsigned int budget_mb, int frame_rate, const RecorderCaps& caps);
    // Frees the ring and the capture target.
    void Release(zoru::IGraphics* graphics);
    // Ends rendering into the capture target and, unless paused or empty, copies it into the ring.
    void RecordFrame(zoru::IGraphics* graphics, bool low_resolution);
    // Appends the held frames, oldest first; returns the frame rate.
    int CopyFramesInOrder(std::vector<zoru::IRenderTexture*>& out) const;

    // The ring's frame size for a capture of width x height under the caps.
    static void FrameSize(int width, int height, const RecorderCaps& caps, int& out_width, int& out_height);
    // How many frames of that size fit the budget: 0 for no budget, else at least 1.
    static int RingLength(unsigned int budget_mb, int frame_width, int frame_height);

    zoru::IRenderTexture* GetCaptureTarget() const { return mCaptureTarget; }
    int GetHeldFrameCount() const { return mHeldFrameCount; }
    int GetRingLength() const { return static_cast<int>(mFrames.size()); }
    int GetFrameRate() const { return mFrameRate; }
    // Whether this frame's capture is copied into the ring.
    bool Records() const { return !mPaused && !mFrames.empty(); }
    void SetPaused(bool paused) { mPaused = paused; }
    bool IsPaused() const { return mPaused; }

private:
    std::vector<zoru::IRenderTexture*> mFrames;
    zoru::IRenderTexture* mCaptureTarget = nullptr;
    int mHeldFrameCount = 0;
    int mWriteIndex = 0;
    int mNewestIndex = -1;
    unsigned int mTick = 0;
    unsigned int mInterval = 1;
    int mFrameRate = 0;
    bool mPaused = false;
};

} // namespace render
