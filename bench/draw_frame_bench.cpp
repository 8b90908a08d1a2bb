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
// Beside the wall time, each benchmark gives "cpu ms": the processor time of the whole process (the
// renderer's threads included) per frame, which a loaded machine does not inflate as it does the wall
// time; the steps' benchmarks give each step's share of it ("<step> cpu ms") as well.
// - BM_DrawGameFrame, BM_DrawGameFrameSteps: the frame a new game draws in its first minute, with what
//   that minute adds to the hills: rain falling through the sky as cells (so the cells' quad covers the
//   whole screen), flying and glowing cells, creatures, the player's light and an emissive sprite, fog
//   of war over the unexplored ground and a camera that walks (the glow is moved every frame). Each
//   figure is to be read against BM_DrawFrameBaselineOnePass of the same run.
// - BM_DrawGlowBurst, BM_DrawGlowBurstSteps: the game frame while a broken flask's glowing liquid
//   bursts: about 1200 glowing particles crowded into one column (each glow a 72 x 72 quad on the
//   screen), a third of them faded out. The glow step carries the burst; on many cores its quads fall
//   into the few tiles the renderer's threads share out, which made the longest frames of the minute.
// - BM_DrawGameFrameOptions: the first minute's frame with each of the Options page's two rendering
//   options (low resolution, low quality) beside the default, in turns of a few frames each within one
//   run, so that a loaded machine weighs on all three alike; the counters give each option's
//   milliseconds and processor milliseconds per frame and their ratio to the default's.
// With TOLVEK_DRAW_BENCH_FRAMES naming a folder, BM_DrawFrame and BM_DrawGameFrame save their last frame
// there as hills_frame.png and game_frame.png, so that a change to the drawing can be compared pixel by
// pixel with the frames of the code before it.
#include "gameplay_utils/sprites/sprite_render_list.h"
#include "grid/particles/cell_particle.h"
#include "grid/particles/grid_particles.h"
#include "render/background_renderer.h"
#include "render/cell_sprite_host.h"
#include "render/draw_steps.h"
#include "render/fixture_world.h"
#include "render/grid_world_sprite.h"
#include "render/post_fx.h"
#include "render/shader_programs.h"
#include "render/world_frame.h"
#include "render/world_post_fx_scene.h"
#include "utils/random/random.h"
#include "zoru/desktop/graphics_opengl.h"
#include "zoru/frame_profiler.h"
#include "zoru/iapplication.h"
#include "zoru/image_file.h"
#include "zoru/irender_texture.h"
#include "zoru/platform_test_support.h"

#include <algorithm>
#include <array>
#include <benchmark/benchmark.h>
#include <chrono>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <ctime>
#include <epoxy/gl.h>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <unistd.h>
#include <vector>

namespace {

constexpr int kScreenWidth = 1280;
constexpr int kScreenHeight = 720;
constexpr int kVirtualWidth = 427;
constexpr int kVirtualHeight = 242;

// The processor time of every thread of the process so far, in milliseconds.
double ProcessCpuMs()
{
    timespec now{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &now);
    return static_cast<double>(now.tv_sec) * 1e3 + static_cast<double>(now.tv_nsec) * 1e-6;
}

// Sets the "cpu ms" counter: the process's processor time per iteration since `start`.
void SetCpuPerFrame(benchmark::State& state, double start)
{
    const double iterations = static_cast<double>(std::max<benchmark::IterationCount>(state.iterations(), 1));
    state.counters["cpu ms"] = (ProcessCpuMs() - start) / iterations;
}

// The screen's pixels, top row first, as `name` in the folder TOLVEK_DRAW_BENCH_FRAMES names; nothing
// without it.
void SaveScreen(const char* name)
{
    const char* folder = std::getenv("TOLVEK_DRAW_BENCH_FRAMES");
    if (folder == nullptr || *folder == '\0') {
        return;
    }
    std::vector<std::uint8_t> pixels(static_cast<std::size_t>(kScreenWidth) * kScreenHeight * 4);
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(0, 0, kScreenWidth, kScreenHeight, GL_RGBA, GL_UNSIGNED_BYTE, pixels.data());
    // GL's rows run bottom up.
    const std::size_t stride = static_cast<std::size_t>(kScreenWidth) * 4;
    std::vector<std::uint8_t> top_down(pixels.size());
    for (std::size_t row = 0; row < static_cast<std::size_t>(kScreenHeight); ++row) {
        std::copy_n(pixels.data() + (kScreenHeight - 1 - row) * stride, stride,
                    top_down.data() + row * stride);
    }
    const std::vector<std::uint8_t> png =
        zoru::EncodePng(kScreenWidth, kScreenHeight, 4, top_down.data(), static_cast<int>(stride));
    std::ofstream(std::filesystem::path(folder) / name, std::ios::binary)
        .write(reinterpret_cast<const char*>(png.data()), static_cast<std::streamsize>(png.size()));
}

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

// The first minute's shower: a drop of rain water in about one sky cell of sixty, above the hills.
void FillRain(render_test::FixtureWorld& fixture)
{
    for (int x = 0; x < kVirtualWidth; ++x) {
        const int ground = 150 + static_cast<int>(18.0 * std::sin(x * 0.03));
        for (int y = 0; y < ground - 2; ++y) {
            if ((x * 7919 + y * 104729) % 61 == 0) {
                fixture.Put(x, y, "rain_water");
            }
        }
    }
}

// Sparks of the shots: flying cells in front of and behind the cells, and glowing ones, around the
// point the player shoots at.
void AddSparks(GridParticles& particles)
{
    const auto fly = [](std::vector<grid::CellParticle>& list, float x, float y, const kuvo::CColorFloat& c) {
        grid::CellParticle& p = list.emplace_back();
        p.mX = p.mPrevX = x;
        p.mY = p.mPrevY = y;
        p.mColor = c;
        p.mFlags = 0;
        p.mFlags2 = grid::particle_flags2::kSingleWidth;
    };
    for (int i = 0; i < 240; ++i) {
        const float x = 250.0f + static_cast<float>((i * 37) % 60);
        const float y = 110.0f + static_cast<float>((i * 53) % 40);
        fly(particles.mParticles, x, y, {0.8f, 0.6f, 0.3f, 1.0f});
        if (i % 2 == 0) {
            fly(particles.mFrontParticles, x + 1.0f, y - 3.0f, {0.5f, 0.5f, 0.5f, 1.0f});
        }
        if (i % 3 == 0) {
            fly(particles.mGlowParticles, x - 2.0f, y + 2.0f, {1.0f, 0.7f, 0.2f, 1.0f});
        }
    }
}

// A flask of glowing liquid broken in the ground: its cells fly up as glowing particles in a column
// above the point, fading; a third have faded so far that their glow is cut to alpha 0.
void AddGlowBurst(GridParticles& particles)
{
    for (int i = 0; i < 1200; ++i) {
        grid::CellParticle& p = particles.mGlowParticles.emplace_back();
        p.mX = p.mPrevX = 270.0f + static_cast<float>((i * 37) % 30);
        p.mY = p.mPrevY = 80.0f + static_cast<float>((i * 53) % 70);
        const float left = static_cast<float>(i % 12) / 11.0f;
        p.mColor = {1.0f, 0.42f, 0.71f, left * left};
        p.mFlags = 0;
        p.mFlags2 = grid::particle_flags2::kSingleWidth;
    }
}

// Open sky above the hills, dimmer under them; the ground below the player unexplored.
render::SkyFogSource FirstMinuteSky()
{
    render::SkyFogSource source = render_test::OpenSky();
    source.sky = [](int, int row) { return row < 51 ? 1.0f : 0.4f; };
    source.fog = [](int column, int row) {
        return static_cast<std::uint8_t>(row > 104 && (column + row) % 3 != 0 ? 255 : 0);
    };
    return source;
}

class FrameScene
{
public:
    // The glow burst comes on top of the first minute's frame.
    explicit FrameScene(bool first_minute = false, bool glow_burst = false)
        : mFirstMinute(first_minute || glow_burst)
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
        if (mFirstMinute) {
            FillRain(mFixture);
            AddSparks(*mFixture.world.GetGridParticles());
        }
        if (glow_burst) {
            AddGlowBurst(*mFixture.world.GetGridParticles());
        }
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
        mSky = mFirstMinute ? FirstMinuteSky() : render_test::OpenSky();
        mFrame.sky_fog = &mSky;
        if (mFirstMinute) {
            AddFirstMinuteSprites();
        }
        for (int i = 0; i < 4; ++i) {
            mFrame.grid_camera_rect[i] =
                i < 2 ? 0.0f : static_cast<float>(i == 2 ? kVirtualWidth : kVirtualHeight);
        }
    }
    ~FrameScene()
    {
        render::SetDrawStepSync({});
        mList.RemoveSprite(&mCells);
        mScene.reset();
        for (zoru::ITexture* texture : mTextures) {
            graphics->ReleaseTexture(texture);
        }
        post_fx.reset();
    }

    // The options as the Options page sets them: the configuration changed and the targets made again at
    // once, the renderer's update coming with the next frame.
    void SetOptions(bool low_resolution, bool low_quality)
    {
        mHost.options.rendering_low_resolution = low_resolution;
        mHost.options.rendering_low_quality = low_quality;
        post_fx->CreateRenderTargets();
        post_fx->Update(0.0f, 0.0f);
    }

    void Draw()
    {
        graphics->BeginRendering();
        mFrame.frame_number = mFrameNumber++;
        if (mFirstMinute) {
            // The camera walks a pixel and back: the glow of the last frame is moved every frame.
            mFrame.grid_camera_rect[0] = static_cast<float>(mFrameNumber % 2);
            grid::ParticleView view;
            view.width = static_cast<float>(kVirtualWidth);
            view.height = static_cast<float>(kVirtualHeight);
            view.map = mContainer.xform;
            mCells.PrepareParticles(view);
        }
        const render::WorldFrameLayers layers{&mContainer, &mBackgroundContainer, &mSpecial, &mList, &mTop};
        render::DrawWorldFrame(graphics, post_fx.get(), mBackground.get(), layers, mInput, mFrame);
        glFinish();
    }

    zoru::IGraphics* graphics = nullptr;
    std::unique_ptr<render::PostFx> post_fx;

private:
    // A sprite of the picture at (x, y) in world pixels, drawn with the game's sprite program, in `layer`
    // (which owns it).
    as::Sprite* AddSprite(as::Sprite& layer, const std::string& file, float x, float y)
    {
        zoru::ITexture* texture = graphics->LoadTexture(file);
        if (texture == nullptr) {
            return nullptr;
        }
        mTextures.push_back(texture);
        auto* sprite = new as::Sprite();
        sprite->texture = texture;
        sprite->texture_size = {static_cast<float>(texture->GetWidth()),
                                static_cast<float>(texture->GetHeight())};
        sprite->shader = post_fx->GetShaders().Get(render::PROGRAM::SPRITE_DEFAULT);
        sprite->SetPosition(x, y);
        layer.AddChild(sprite);
        return sprite;
    }

    // Creatures on the hills, the player's light (radius 320) and the glow of a wand.
    void AddFirstMinuteSprites()
    {
        const char* creatures[] = {"data/entities/animals/cave_brute.png", "data/ragdolls/player/body.png",
                                   "data/ragdolls/player/head.png", "data/entities/misc/player_drone.png"};
        for (int i = 0; i < 8; ++i) {
            AddSprite(mContainer, creatures[i % 4], 40.0f + 45.0f * static_cast<float>(i), 120.0f);
        }
        mScene = std::make_unique<render::WorldPostFxScene>(mContainer, mCells);
        if (as::Sprite* light =
                AddSprite(mScene->GetLightLayer(), "data/temp/light_mask_inv_pow22_smoothed_center.png",
                          213.0f, 140.0f)) {
            const float scale = 320.0f / light->texture_size.x;
            light->SetScale(scale, scale);
            light->centre_offset = {light->texture_size.x * 0.5f, light->texture_size.y * 0.5f};
            light->color[0] = 1.0f;
            light->color[1] = 222.0f / 255.0f;
            light->color[2] = 180.0f / 255.0f;
        }
        AddSprite(mScene->GetEmissiveLayer(), "data/entities/projectiles/deck/light_bullet.png", 230.0f,
                  135.0f);
        mFrame.scene = mScene.get();
    }

    bool mFirstMinute = false;
    std::vector<zoru::ITexture*> mTextures;
    std::unique_ptr<render::WorldPostFxScene> mScene;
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
    const double start = ProcessCpuMs();
    for (auto _ : state) {
        scene.graphics->BeginRendering();
        scene.graphics->DrawTexturedRect(picture->GetTexture(), 0.0f, h, w, -h,
                                         GraphicsColor(1.0f, 1.0f, 1.0f, 1.0f), 0.0f);
        glFinish();
    }
    SetCpuPerFrame(state, start);
    scene.graphics->DestroyRenderTexture(picture);
}
BENCHMARK(BM_DrawFrameBaselineOnePass)->Unit(benchmark::kMillisecond);

void BM_DrawFrame(benchmark::State& state)
{
    FrameScene scene;
    scene.Draw(); // the first frame makes the device's programs and buffers
    const double start = ProcessCpuMs();
    for (auto _ : state) {
        scene.Draw();
    }
    SetCpuPerFrame(state, start);
    SaveScreen("hills_frame.png");
}
BENCHMARK(BM_DrawFrame)->Unit(benchmark::kMillisecond);

// The frame's drawing steps, the device waited for after each, as counters in milliseconds: each step's
// wall time, and the processor time spent from the end of the step before to its own end.
void MeasureSteps(FrameScene& scene, benchmark::State& state)
{
    constexpr int kSteps = static_cast<int>(render::DrawStepName::kCount);
    std::array<double, kSteps> cpu{};
    double last = 0.0;
    render::SetDrawStepSync([&cpu, &last](render::DrawStepName step) {
        glFinish();
        const double now = ProcessCpuMs();
        cpu[static_cast<std::size_t>(step)] += now - last;
        last = now;
    });
    FrameProfiler& profiler = GetFrameProfiler();
    for (int i = 0; i < kSteps; ++i) {
        profiler.GetProfilerData(render::DrawStepLabel(static_cast<render::DrawStepName>(i))).Reset();
    }
    const double start = ProcessCpuMs();
    for (auto _ : state) {
        last = ProcessCpuMs();
        scene.Draw();
    }
    SetCpuPerFrame(state, start);
    render::SetDrawStepSync({});
    const double iterations = static_cast<double>(std::max<benchmark::IterationCount>(state.iterations(), 1));
    for (int i = 0; i < kSteps; ++i) {
        const char* label = render::DrawStepLabel(static_cast<render::DrawStepName>(i));
        const std::string name = std::string(label).substr(6);
        state.counters[name + " ms"] = profiler.GetProfilerData(label).GetAverage();
        state.counters[name + " cpu ms"] = cpu[static_cast<std::size_t>(i)] / iterations;
    }
}

void BM_DrawFrameSteps(benchmark::State& state)
{
    FrameScene scene;
    scene.Draw();
    MeasureSteps(scene, state);
}
BENCHMARK(BM_DrawFrameSteps)->Unit(benchmark::kMillisecond);

void BM_DrawGameFrame(benchmark::State& state)
{
    FrameScene scene(true);
    scene.Draw();
    const double start = ProcessCpuMs();
    for (auto _ : state) {
        scene.Draw();
    }
    SetCpuPerFrame(state, start);
    SaveScreen("game_frame.png");
}
BENCHMARK(BM_DrawGameFrame)->Unit(benchmark::kMillisecond);

void BM_DrawGameFrameSteps(benchmark::State& state)
{
    FrameScene scene(true);
    scene.Draw();
    MeasureSteps(scene, state);
}
BENCHMARK(BM_DrawGameFrameSteps)->Unit(benchmark::kMillisecond);

void BM_DrawGlowBurst(benchmark::State& state)
{
    FrameScene scene(true, true);
    scene.Draw();
    const double start = ProcessCpuMs();
    for (auto _ : state) {
        scene.Draw();
    }
    SetCpuPerFrame(state, start);
}
BENCHMARK(BM_DrawGlowBurst)->Unit(benchmark::kMillisecond);

void BM_DrawGlowBurstSteps(benchmark::State& state)
{
    FrameScene scene(true, true);
    scene.Draw();
    MeasureSteps(scene, state);
}
BENCHMARK(BM_DrawGlowBurstSteps)->Unit(benchmark::kMillisecond);

struct RenderingOption
{
    const char* name;
    bool low_resolution;
    bool low_quality;
};

constexpr std::array<RenderingOption, 3> kRenderingOptions = {
    {{"default", false, false}, {"low resolution", true, false}, {"low quality", false, true}}};

void BM_DrawGameFrameOptions(benchmark::State& state)
{
    constexpr int kFramesPerTurn = 4;
    FrameScene scene(true);
    std::array<double, kRenderingOptions.size()> wall{};
    std::array<double, kRenderingOptions.size()> cpu{};
    for (const RenderingOption& option : kRenderingOptions) {
        scene.SetOptions(option.low_resolution, option.low_quality);
        scene.Draw(); // the device's programs and buffers for this option's targets
    }
    for (auto _ : state) {
        for (std::size_t i = 0; i < kRenderingOptions.size(); ++i) {
            scene.SetOptions(kRenderingOptions[i].low_resolution, kRenderingOptions[i].low_quality);
            scene.Draw(); // the first frame on new targets clears them
            const auto wall_start = std::chrono::steady_clock::now();
            const double cpu_start = ProcessCpuMs();
            for (int frame = 0; frame < kFramesPerTurn; ++frame) {
                scene.Draw();
            }
            cpu[i] += ProcessCpuMs() - cpu_start;
            wall[i] +=
                std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - wall_start)
                    .count();
        }
    }
    const double frames =
        static_cast<double>(std::max<benchmark::IterationCount>(state.iterations(), 1)) * kFramesPerTurn;
    for (std::size_t i = 0; i < kRenderingOptions.size(); ++i) {
        const std::string name = kRenderingOptions[i].name;
        state.counters[name + " ms"] = wall[i] / frames;
        state.counters[name + " cpu ms"] = cpu[i] / frames;
        if (i > 0) {
            state.counters[name + " / default"] = wall[i] / std::max(wall[0], 1e-9);
            state.counters[name + " / default cpu"] = cpu[i] / std::max(cpu[0], 1e-9);
        }
    }
}
BENCHMARK(BM_DrawGameFrameOptions)->Unit(benchmark::kMillisecond);

} // namespace
