// The debug overlay's physics view: a 1280 x 720 frame on the machine's OpenGL (headless: Mesa's software
// rasteriser where there is no GPU) with 1,000 box bodies on screen.
//
// - BM_PhysicsViewBaselineFrame: the screen cleared and the device waited for, without the view.
// - BM_PhysicsViewOutlines1000Bodies: the same frame with every body's outline drawn by the view.
// - BM_PhysicsViewOutlines1000Of10000Bodies: the same 1,000 on screen in a world of 9,000 more beyond
//   it (as the terrain bodies of every loaded area are in the game), the view given the screen's size.
#include "debug/physics_debug_view.h"
#include "physics/rigid_bodies/box2d_converts.h"
#include "zoru/iapplication.h"
#include "zoru/igraphics.h"
#include "zoru/platform_test_support.h"

#include <benchmark/benchmark.h>
#include <box2d/box2d.h>
#include <epoxy/gl.h>
#include <memory>

namespace {

constexpr int kViewWidth = 1280;
constexpr int kViewHeight = 720;
constexpr int kViewBodies = 1000;
constexpr int kWideBodies = 10000;

class PhysicsViewApp : public zoru::IApplication
{
public:
    void Update(float) override {}
};

class PhysicsViewScene
{
public:
    PhysicsViewScene() : world(b2Vec2(0.0f, 10.0f)), wide_world(b2Vec2(0.0f, 10.0f))
    {
        zoru_test::UseHeadlessVideo();
        mConfig.internal_size_w = kViewWidth;
        mConfig.internal_size_h = kViewHeight;
        mConfig.record_events = false;
        mConfig.graphics_settings.window_width = kViewWidth;
        mConfig.graphics_settings.window_height = kViewHeight;
        mConfig.graphics_settings.icon_bmp.clear();
        mPlatform->Init(&mApp, mConfig.graphics_settings, &mConfig);
        graphics = mPlatform->GetGraphics();
        SetBox2DConvertsForWorld(4096, 4096);
        for (int i = 0; i < kViewBodies; ++i) {
            AddBox(world, i);
        }
        // The first 1,000 as above, the others in rows of 40 from 300 pixels below them on.
        for (int i = 0; i < kWideBodies; ++i) {
            AddBox(wide_world, i);
        }
        camera.scale = DebugVec2(3.0f, 3.0f);
    }

    void Clear()
    {
        graphics->SetClearColor(GraphicsColor(0.0f, 0.0f, 0.0f, 1.0f));
        graphics->BeginRendering();
    }

    b2World world;
    b2World wide_world;
    DebugCamera camera;
    zoru::IGraphics* graphics = nullptr;

private:
    // 40 x 25 boxes of 8 x 8 pixels over the 427 x 242 view, 3 screen pixels a world pixel; those past
    // the first 1,000 well below the screen.
    static void AddBox(b2World& target, int i)
    {
        b2BodyDef def;
        def.type = b2_dynamicBody;
        const float below = i < kViewBodies ? 0.0f : 300.0f;
        def.position = WorldToBox2D(b2Vec2(10.0f + 10.0f * (i % 40), below + 10.0f + 9.0f * (i / 40)));
        b2Body* body = target.CreateBody(&def);
        b2PolygonShape box;
        box.SetAsBox(0.4f, 0.4f);
        body->CreateFixture(&box, 1.0f);
    }

    zoru_test::ScopedPlatform<> mPlatform;
    zoru::AppConfig mConfig;
    PhysicsViewApp mApp;
};

PhysicsViewScene& Scene()
{
    static PhysicsViewScene scene;
    return scene;
}

void BM_PhysicsViewBaselineFrame(benchmark::State& state)
{
    PhysicsViewScene& scene = Scene();
    for (auto _ : state) {
        scene.Clear();
        glFinish();
    }
}
BENCHMARK(BM_PhysicsViewBaselineFrame)->Unit(benchmark::kMillisecond);

void BM_PhysicsViewOutlines1000Bodies(benchmark::State& state)
{
    PhysicsViewScene& scene = Scene();
    for (auto _ : state) {
        scene.Clear();
        benchmark::DoNotOptimize(DrawBodyOutlines(&scene.world, scene.graphics, scene.camera));
        glFinish();
    }
    state.counters["bodies"] = static_cast<double>(scene.world.GetBodyCount());
}
BENCHMARK(BM_PhysicsViewOutlines1000Bodies)->Unit(benchmark::kMillisecond);

void BM_PhysicsViewOutlines1000Of10000Bodies(benchmark::State& state)
{
    PhysicsViewScene& scene = Scene();
    const DebugVec2 screen(static_cast<float>(kViewWidth), static_cast<float>(kViewHeight));
    for (auto _ : state) {
        scene.Clear();
        benchmark::DoNotOptimize(DrawBodyOutlines(&scene.wide_world, scene.graphics, scene.camera, screen));
        glFinish();
    }
    state.counters["bodies"] = static_cast<double>(scene.wide_world.GetBodyCount());
}
BENCHMARK(BM_PhysicsViewOutlines1000Of10000Bodies)->Unit(benchmark::kMillisecond);

} // namespace
