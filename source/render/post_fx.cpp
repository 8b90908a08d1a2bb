/*
 * Keeps the post-processing renderer in step with the options and the time of day, and manages the
 * targets that the game draws into. Update runs the hot reload, takes a fresh copy of the options,
 * selects the shader variant and blends the sky-light colour. BeginBackground and BeginForeground
 * switch between targets, with mOpenTarget remembering which one is still open.
 * CreateRenderTargets replaces all targets and sizes the replay recorder to match them.
 */
#include "render/post_fx.h"

#include "utils/logger/logger.h"
#include "zoru/igraphics.h"
#include "zoru/irender_texture.h"

#include <algorithm>
#include <cmath>

namespace render {

PostFx::PostFx(zoru::IGraphics* graphics, IRenderHost* host) : mGraphics(graphics), mHost(host)
{
    Init();
    // The table is published by address, and a shader reload works on the same object, so the
    // pointer stays good until the destructor withdraws it.
    SetCurrentShaderTable(&mShaders);
    Update(0.0f, 0.0f);
}

PostFx::~PostFx()
{
    // Withdrawn before anything is released, so that no code can reach the programs through the
    // current table while they go away.
    SetCurrentShaderTable(nullptr);
    DestroyRenderTargets();
    mRecorder.Release(mGraphics);
    mSkyFog.Release(mGraphics);
    mGraphics->ReleaseTexture(mNoise);
    mGraphics->ReleaseTexture(mPerlinNoise);
    mGraphics->ReleaseTexture(mDebugTexture);
    mShaders.Release();
}

// [SECTION] Per frame

void PostFx::Update(float dt, float time_of_day)
{
    // A changed file reloads the shaders from inside this call, so the variant is selected below
    // after the reload, not before it.
    if (mHotLoader) {
        mHotLoader->Update(dt);
    }
    mOptions = mHost->GetOptions();
    mShaders.Select(mOptions);
    mTimeOfDay = time_of_day;
    // With post-processing off the sky-light colour keeps its last value.
    if (mOptions.post_fx_disabled) {
        return;
    }
    UpdateSkyLightColor(time_of_day);
}

void PostFx::UpdateSkyLightColor(float t)
{
    if (mClut.empty()) {
        return;
    }
    // The first phase whose end is at or past t is taken, which needs the phases sorted by end. A
    // t beyond every end falls to the last phase.
    std::size_t index = mClut.size() - 1;
    for (std::size_t i = 0; i < mClut.size(); ++i) {
        if (mClut[i].end >= t) {
            index = i;
            break;
        }
    }
    const ClutEntry& current = mClut[index];
    // The last phase blends towards the first, so the colours run on across the end of the day.
    const ClutEntry& next = mClut[(index + 1) % mClut.size()];
    const float span = current.end - current.start;
    // A phase of zero length counts as finished, which avoids dividing by zero and gives the next
    // colour. The clamp holds a t before the phase's start at 0.
    const float f = std::clamp(span != 0.0f ? (t - current.start) / span : 1.0f, 0.0f, 1.0f);
    // Cosine easing, flat at both ends so that phases join without a jolt. For a phase from 0.2 to
    // 0.4, t = 0.25 gives f = 0.25 and w of about 0.146; t = 0.3 gives 0.5 for both.
    const float w = (1.0f - std::cos(f * 3.14159265f)) / 2.0f;
    float channels[4];
    for (int c = 0; c < 4; ++c) {
        channels[c] = current.color[c] + (next.color[c] - current.color[c]) * w;
    }
    mSkyLightColor = kuvo::CColorFloat(channels[0], channels[1], channels[2], channels[3]);
}

void PostFx::BeginPipelineTarget(zoru::IRenderTexture* target, bool clear)
{
    if (mOptions.post_fx_disabled) {
        return;
    }
    // One pipeline target is open at a time: opening the next ends the one before, and the new one
    // stays open when this returns.
    if (mOpenTarget) {
        mGraphics->EndRenderingToTexture(mOpenTarget);
    }
    mOpenTarget = target;
    mGraphics->BeginRenderingToTexture(target, clear, false, 0.0f, 0.0f, 0.0f, 0.0f);
}

void PostFx::BeginBackground()
{
    BeginPipelineTarget(GetTarget(RenderTarget::kBackground), false);
}

void PostFx::BeginForeground(bool clear)
{
    BeginPipelineTarget(GetTarget(RenderTarget::kForeground), clear);
}

// [SECTION] Targets, recorder and shaders

void PostFx::DestroyRenderTargets()
{
    for (zoru::IRenderTexture*& target : mTargets) {
        if (target) {
            mGraphics->DestroyRenderTexture(target);
        }
        target = nullptr;
    }
    // The open target was among those just destroyed; a pointer left here would make the next
    // BeginPipelineTarget end a deleted target.
    mOpenTarget = nullptr;
}

void PostFx::CreateRenderTargets()
{
    // The options pages change the configuration and make the targets at once, before the next frame's
    // update: options read then would size the targets for the option just left.
    mOptions = mHost->GetOptions();
    mShaders.Select(mOptions);
    DestroyRenderTargets();
    const zoru::GraphicsVec2 internal = mGraphics->GetInternalSize();
    const RenderTargetSizes sizes =
        ComputeRenderTargetSizes(mOptions, static_cast<int>(internal.x), static_cast<int>(internal.y));
    // Sizes and targets share the RenderTarget order, so index i means the same target in both
    // arrays.
    for (std::size_t i = 0; i < sizes.size(); ++i) {
        mTargets[i] = mGraphics->CreateRenderTexture(sizes[i].width, sizes[i].height, sizes[i].filter);
    }
    // New targets hold whatever the memory held; the glow history and the background are never cleared by
    // the passes, so every target starts transparent black.
    for (zoru::IRenderTexture* target : mTargets) {
        if (target) {
            mGraphics->BeginRenderingToTexture(target, true, false, 0.0f, 0.0f, 0.0f, 0.0f);
            mGraphics->EndRenderingToTexture(target);
        }
    }
    const RenderTargetSize& pipeline = sizes[static_cast<int>(RenderTarget::kBackground)];
    logger << "Rendering - the world is drawn at " << pipeline.width << " x " << pipeline.height << "\n";
    const RecorderCaps caps{mOptions.replay_recorder_max_resolution_x,
                            mOptions.replay_recorder_max_resolution_y, mOptions.backbuffer_width,
                            mOptions.backbuffer_height};
    // A disabled recorder is still allocated, with a budget of 0, so Allocate runs on every
    // rebuild and replaces the settings of the previous one.
    const unsigned int budget = mOptions.replay_recorder_enabled ? mOptions.replay_recorder_max_budget_mb : 0;
    mRecorder.Allocate(mGraphics, pipeline.width, pipeline.height, zoru::TEXTURE_FILTERING_MODE::LINEAR,
                       budget, mOptions.DEBUG_REPLAY_RECORDER_FPS, caps);
}

int PostFx::GetRecordedFrames(std::vector<zoru::IRenderTexture*>& out) const
{
    return mRecorder.CopyFramesInOrder(out);
}

void PostFx::LoadShaders(const std::string& /*file_name*/)
{
    mShaders.Load(mGraphics);
}

} // namespace render
