#pragma once
// render::PostFx: the post-processing renderer of the game world. The sky and parallax background are
// drawn into the background target, the world into the foreground target; FinalPass renders the
// lights, keeps a camera-stable glow alive from frame to frame, composes everything with the
// composition program into the replay recorder's capture target and copies that to the screen. It
// owns the render targets, the textures the composition samples (sky light, fog, noise), the shader
// programs of the whole game (hot-reloaded when a shader file changes), the time-of-day sky colour and
// PostFxParams, through which gameplay asks for flashes, overlays and colour grading.
//
// Everything it makes lives on the graphics device and is released by the destructor. Main thread only.

#include "render/post_fx_params.h"
#include "render/render_options.h"
#include "render/render_targets.h"
#include "render/render_texture_recorder.h"
#include "render/shader_programs.h"
#include "render/sky_light_fog.h"
#include "utils/random/random.h"
#include "zoru/fileio/hot_reloader.h"

#include <array>
#include <cstdint>
#include <memory>
#include <vector>

namespace zoru {
class IGraphics;
class IRenderTexture;
class ITexture;
} // namespace zoru

namespace render {

// One phase of the day: its sky-light colour (channels in the order of the clut image's packed pixel:
// blue, green, red, alpha) and its span as day fractions.
struct ClutEntry
{
    float color[4] = {0.0f, 0.0f, 0.0f, 0.0f};
    float unused = 0.0f;
    float start = 0.0f;
    float end = 0.0f;
};

// The drawing the final pass asks of the game world; every call draws into whatever is bound.
class IPostFxScene
{
public:
    virtual ~IPostFxScene() = default;
    // The world-cell sprite's particle glow, into the open pipeline target.
    virtual void DrawParticleGlow(zoru::IGraphics* graphics) = 0;
    // The same glow as textured quads, into the glow-particle target.
    virtual void DrawParticleGlowTextured(zoru::IGraphics* graphics) = 0;
    // Light layer 0 or 1, with the world sprite's transform, in the given blend mode.
    virtual void DrawLightLayer(zoru::IGraphics* graphics, int layer, int blend_mode) = 0;
    // The post-processing overlay layer, with the world sprite's transform.
    virtual void DrawOverlayLayer(zoru::IGraphics* graphics) = 0;
};

// The frame's camera and world state, as the game globals hold them.
struct PostFxFrame
{
    // P: the camera rectangle's top-left corner moved by the current screen shake.
    kuvo::math::CVector2<float> camera_pos;
    kuvo::math::CVector2<float> requested_camera_pos;
    kuvo::math::CVector2<float> camera_center;
    // G: the cell world's camera rectangle (x, y, width, height).
    float grid_camera_rect[4] = {0.0f, 0.0f, 0.0f, 0.0f};
    // S: the shake-free camera position, snapped to whole pixels at low resolution.
    kuvo::math::CVector2<float> snapped_camera_pos;
    float time = 0.0f;
    float fog = 0.0f;
    int frame_number = 0;
    // The world's coarse grids; null reads as empty grids.
    const SkyFogSource* sky_fog = nullptr;
    zoru::ITexture* path_debug_texture = nullptr;
    IPostFxScene* scene = nullptr;
};

class PostFx : public kuvo::IHotloaderListener
{
public:
    // Runs the whole rendering set-up, then Update(0, 0). Neither pointer may be null.
    PostFx(zoru::IGraphics* graphics, IRenderHost* host);
    ~PostFx() override;
    PostFx(const PostFx&) = delete;
    PostFx& operator=(const PostFx&) = delete;

    PostFxParams& GetParams() { return mParams; }
    // The hot reload (polled every 0.1 s), the shader variant, and the sky-light colour for the day
    // fraction `time_of_day`.
    void Update(float dt, float time_of_day);
    void BeginBackground();
    // clear: false resumes the foreground after a detour into another target.
    void BeginForeground(bool clear);
    void FinalPass(zoru::ITexture* glow_source, const PostFxFrame& frame);
    // Deletes the targets made before and makes them anew, then re-allocates the replay recorder.
    void CreateRenderTargets();
    int GetRecordedFrames(std::vector<zoru::IRenderTexture*>& out) const;
    int GetRecordedFrameCount() const { return mRecorder.GetHeldFrameCount(); }
    void SetRecordingPaused(bool paused) { mRecorder.SetPaused(paused); }
    // Rebuilds every shader program; the name is not used.
    void LoadShaders(const std::string& file_name);
    void OnFileChanged(const std::string& name) override { LoadShaders(name); }

    // [SECTION] Read access for the game and for tests
    const ShaderTable& GetShaders() const { return mShaders; }
    const RenderTextureRecorder& GetRecorder() const { return mRecorder; }
    zoru::IRenderTexture* GetTarget(RenderTarget target) const { return mTargets[static_cast<int>(target)]; }
    const std::vector<ClutEntry>& GetClut() const { return mClut; }
    const kuvo::CColorFloat& GetSkyLightColor() const { return mSkyLightColor; }
    const SkyLightFog& GetSkyLightFog() const { return mSkyFog; }
    zoru::ITexture* GetNoiseTexture() const { return mNoise; }
    zoru::ITexture* GetPerlinNoiseTexture() const { return mPerlinNoise; }
    float GetCameraInvZoomRatio() const { return mCameraInvZoomRatio; }
    const RenderOptions& GetOptions() const { return mOptions; }
    FileHotReloader* GetHotLoader() const { return mHotLoader.get(); }

    // [SECTION] The set-up's pieces
    // The flag a set-up raises while it runs; found at a launch, it means the last set-up crashed.
    static constexpr char kInitFlag[] = "_init_rendering_in_progress";
    static constexpr unsigned int kDefaultRecorderBudgetMb = 150;
    void CreateNoiseTexture();

private:
    void Init();
    void CreateShaders();
    void LoadClut();
    void LoadPerlinNoise();
    void CreateDebugTexture();
    void UpdateSkyLightColor(float time_of_day);
    void DestroyRenderTargets();
    void BeginPipelineTarget(zoru::IRenderTexture* target, bool clear);
    void DrawLights(const PostFxFrame& frame);
    void DrawGlow(const PostFxFrame& frame, zoru::IRenderTexture* current, zoru::IRenderTexture* previous);
    // The previous glow moved by the camera's motion into the reprojection target.
    void Reproject(zoru::IRenderTexture* previous, zoru::IRenderTexture* reprojection,
                   const kuvo::math::CVector2<float>& glow_size, const kuvo::math::CVector2<float> coords[4],
                   const kuvo::math::CVector2<float>& one_per_size);
    void Compose(const PostFxFrame& frame, zoru::IRenderTexture* glow);
    void CopyToScreen(const PostFxFrame& frame);

    zoru::IGraphics* mGraphics = nullptr;
    IRenderHost* mHost = nullptr;
    RenderOptions mOptions;
    std::unique_ptr<FileHotReloader> mHotLoader;
    std::vector<ClutEntry> mClut;
    float mTimeOfDay = 0.0f;
    float mPreviousGridRect[4] = {0.0f, 0.0f, 0.0f, 0.0f};
    kuvo::math::CVector2<float> mPreviousSnappedCamera;
    zoru::IRenderTexture* mOpenTarget = nullptr;
    std::array<zoru::IRenderTexture*, static_cast<int>(RenderTarget::kCount)> mTargets{};
    RenderTextureRecorder mRecorder;
    kuvo::CColorFloat mSkyLightColor;
    zoru::ITexture* mGlowSource = nullptr;
    SkyLightFog mSkyFog;
    zoru::ITexture* mNoise = nullptr;
    zoru::ITexture* mPerlinNoise = nullptr;
    PostFxParams mParams;
    float mCameraInvZoomRatio = 1.0f;
    zoru::ITexture* mDebugTexture = nullptr;
    std::vector<std::uint32_t> mDebugPixels;
    ShaderTable mShaders;
};

// The draw behind the noise texture: a triangular distribution on [0, 1) peaked at 0.5.
float ShapedRandom(kuvo::RandomGenerator& generator);

} // namespace render
