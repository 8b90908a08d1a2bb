// One world frame as a new game shows it in its first minute, drawn at 1280 x 720 on the machine's
// OpenGL (headless; Mesa's software rasteriser where there is no GPU): the day sky with its clouds and
// mountains, hills of soil, sand and rock with grass and a pool of water in the cell world, the
// post-processing passes and the copy to the screen.
//
// - BM_DrawFrameBaselineClear: the screen cleared and the device waited for; what every frame costs
//   before anything is drawn.
// - BM_DrawFrameBaselineOnePass: the screen cleared and one full-screen pass that samples one texture
//   of the screen's size; the whole frame's target is a small multiple of it.
// - BM_DrawFrame: the whole frame, the device waited for once at its end.
// - BM_DrawFrameSteps: the same frame with the device waited for after every drawing step, so that
//   each step's milliseconds (the frame profiler's "draw: ..." names, reported as counters) are its own.
#include "gameplay_utils/sprite_render_list.h"
#include "render/background_renderer.h"
#include "render/cell_sprite_host.h"
#include "render/draw_steps.h"
#include "render/fixture_world.h"
#include "render/grid_world_sprite.h"
#include "render/post_fx.h"
#include "render/world_frame.h"
#include "utils/random/random.h"
#include "zoru/desktop/graphics_opengl.h"
#include "zoru/frame_profiler.h"
#include "zoru/iapplication.h"
#include "zoru/irender_texture.h"
#include "zoru/platform_test_support.h"

#include <benchmark/benchmark.h>
#include <cmath>
#include <cstdlib>
#include <epoxy/gl.h>
#include <filesystem>
#include <memory>
#include <string>
#include <unistd.h>

namespace {

constexpr int kScreenWidth = 1280;
constexpr int kScreenHeight = 720;
constexpr int kVirtualWidth = 427;
constexpr int kVirtualHeight = 242;

class IdleApp : public zoru::IApplication
{
public:
    void Update(float) override {}
};

class GameOptionsHost final : public render::IRenderHost
{
public:
    GameOptionsHost()
    {
        options.backbuffer_width = kScreenWidth;
        options.backbuffer_height = kScreenHeight;
    }
    render::RenderOptions GetOptions() override { return options; }
    void SetReplayRecorder(bool, unsigned int) override {}
    bool HasFlag(const std::string&) override { return false; }
    void AddFlag(const std::string&) override {}
    bool RemoveFlag(const std::string&) override { return true; }

    render::RenderOptions options;
};

// A working folder whose "data" is the repository's data set; left and removed at the end.
class DataFolder
{
public:
    DataFolder()
    {
        mFolder =
            std::filesystem::temp_directory_path() / ("tolvek_draw_bench_" + std::to_string(::getpid()));
        std::filesystem::remove_all(mFolder);
        std::filesystem::create_directories(mFolder);
        std::filesystem::create_directory_symlink(TOLVEK_DATA_DIR, mFolder / "data");
        mPrevious = std::filesystem::current_path();
        std::filesystem::current_path(mFolder);
    }
    ~DataFolder()
    {
        std::error_code ignored;
        std::filesystem::current_path(mPrevious, ignored);
        std::filesystem::remove_all(mFolder, ignored);
    }
    DataFolder(const DataFolder&) = delete;
    DataFolder& operator=(const DataFolder&) = delete;

private:
    std::filesystem::path mFolder;
    std::filesystem::path mPrevious;
};

// Hills across the window: grass over soil over sand over rock, a pool of water in a hollow.
void FillHills(render_test::FixtureWorld& fixture)
{
    for (int x = 0; x < kVirtualWidth; ++x) {
        const int ground = 150 + static_cast<int>(18.0 * std::sin(x * 0.03));
        const int dip = (x > 180 && x < 260) ? 20 - std::abs(x - 220) / 2 : 0;
        for (int y = ground + 2; y < ground + dip; ++y) {
            fixture.Put(x, y, "water");
        }
        for (int y = ground + dip; y < kVirtualHeight; ++y) {
            const int depth = y - ground - dip;
            fixture.Put(x, y, depth < 2 ? "grass" : depth < 10 ? "soil" : depth < 30 ? "sand" : "rock");
        }
    }
}

class FrameScene
{
public:
    FrameScene()
    {
        zoru_test::UseHeadlessVideo();
        mConfig.internal_size_w = kScreenWidth;
        mConfig.internal_size_h = kScreenHeight;
        mConfig.record_events = false;
        mConfig.graphics_settings.window_width = kScreenWidth;
        mConfig.graphics_settings.window_height = kScreenHeight;
        mConfig.graphics_settings.icon_bmp.clear();
        mPlatform->Init(&mApp, mConfig.graphics_settings, &mConfig);
        graphics = mPlatform->GetGraphics();
        MarkMainThread();
        SeedEngineRandom(1234);
        post_fx = std::make_unique<render::PostFx>(graphics, &mHost);
        FillHills(mFixture);
        mCellHost = std::make_unique<render::CellSpriteHost>(*post_fx);
        mCells.SetGridWorld(graphics, &mFixture.world, mCellHost.get());
        mBackground = std::make_unique<render::BackgroundRenderer>(graphics, kScreenWidth, kVirtualWidth);
        render::BackgroundWeather weather;
        weather.time_of_day = 0.2f;
        weather.sunset_alpha_target = 1.0f;
        mBackground->Update(weather, mBackground->GetState());
        mList.Add(&mCells, 0.0f);
        const float scale = static_cast<float>(kScreenWidth) / static_cast<float>(kVirtualWidth);
        mContainer.SetScale(scale, scale);
        mInput.camera_y = -200.0f;
        mInput.background.sky_gradient = post_fx->GetShaders().Get(render::PROGRAM::SKY_GRADIENT);
        mInput.background.pixel_art = post_fx->GetShaders().Get(render::PROGRAM::SPRITE_DEFAULT);
        mInput.background.internal_height = static_cast<float>(kScreenHeight);
        mInput.glow_source = mCells.GetSecondCellTexture();
        mInput.cells = &mCells;
        mSky = render_test::OpenSky();
        mFrame.sky_fog = &mSky;
        for (int i = 0; i < 4; ++i) {
            mFrame.grid_camera_rect[i] =
                i < 2 ? 0.0f : static_cast<float>(i == 2 ? kVirtualWidth : kVirtualHeight);
        }
    }
    ~FrameScene()
    {
        render::SetDrawStepSync({});
        mList.RemoveSprite(&mCells);
        post_fx.reset();
    }

    void Draw()
    {
        graphics->BeginRendering();
        mFrame.frame_number = mFrameNumber++;
        const render::WorldFrameLayers layers{&mContainer, &mBackgroundContainer, &mSpecial, &mList, &mTop};
        render::DrawWorldFrame(graphics, post_fx.get(), mBackground.get(), layers, mInput, mFrame);
        glFinish();
    }

    zoru::IGraphics* graphics = nullptr;
    std::unique_ptr<render::PostFx> post_fx;

private:
    DataFolder mFolder;
    zoru_test::ScopedPlatform<> mPlatform;
    zoru::AppConfig mConfig;
    IdleApp mApp;
    GameOptionsHost mHost;
    render_test::FixtureWorld mFixture{kVirtualWidth, kVirtualHeight};
    std::unique_ptr<render::CellSpriteHost> mCellHost;
    render::GridWorldSprite mCells;
    std::unique_ptr<render::BackgroundRenderer> mBackground;
    SpriteRenderList mList;
    as::Sprite mContainer;
    as::Sprite mBackgroundContainer;
    as::Sprite mSpecial;
    as::Sprite mTop;
    render::WorldFrameInput mInput;
    render::SkyFogSource mSky;
    render::PostFxFrame mFrame;
    int mFrameNumber = 0;
};

void BM_DrawFrameBaselineClear(benchmark::State& state)
{
    FrameScene scene;
    for (auto _ : state) {
        scene.graphics->BeginRendering();
        glFinish();
    }
}
BENCHMARK(BM_DrawFrameBaselineClear)->Unit(benchmark::kMillisecond);

void BM_DrawFrameBaselineOnePass(benchmark::State& state)
{
    FrameScene scene;
    zoru::IRenderTexture* picture = scene.graphics->CreateRenderTexture(
        kScreenWidth, kScreenHeight, zoru::TEXTURE_FILTERING_MODE::NEAREST);
    scene.graphics->BeginRenderingToTexture(picture, true, false, 0.2f, 0.4f, 0.6f, 1.0f);
    scene.graphics->EndRenderingToTexture(picture);
    const float w = static_cast<float>(kScreenWidth);
    const float h = static_cast<float>(kScreenHeight);
    for (auto _ : state) {
        scene.graphics->BeginRendering();
        scene.graphics->DrawTexturedRect(picture->GetTexture(), 0.0f, h, w, -h,
                                         GraphicsColor(1.0f, 1.0f, 1.0f, 1.0f), 0.0f);
        glFinish();
    }
    scene.graphics->DestroyRenderTexture(picture);
}
BENCHMARK(BM_DrawFrameBaselineOnePass)->Unit(benchmark::kMillisecond);

void BM_DrawFrame(benchmark::State& state)
{
    FrameScene scene;
    scene.Draw(); // the first frame makes the device's programs and buffers
    for (auto _ : state) {
        scene.Draw();
    }
}
BENCHMARK(BM_DrawFrame)->Unit(benchmark::kMillisecond);

void BM_DrawFrameSteps(benchmark::State& state)
{
    FrameScene scene;
    scene.Draw();
    render::SetDrawStepSync([] { glFinish(); });
    FrameProfiler& profiler = GetFrameProfiler();
    for (int i = 0; i < static_cast<int>(render::DrawStepName::kCount); ++i) {
        profiler.GetProfilerData(render::DrawStepLabel(static_cast<render::DrawStepName>(i))).Reset();
    }
    for (auto _ : state) {
        scene.Draw();
    }
    for (int i = 0; i < static_cast<int>(render::DrawStepName::kCount); ++i) {
        const char* label = render::DrawStepLabel(static_cast<render::DrawStepName>(i));
        state.counters[std::string(label).substr(6) + " ms"] = profiler.GetProfilerData(label).GetAverage();
    }
}
BENCHMARK(BM_DrawFrameSteps)->Unit(benchmark::kMillisecond);

} // namespace
