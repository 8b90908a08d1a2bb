// Gas bubbles and rain: a bubble that rises ever faster up to its limit and pops out of liquid, one
// whose limit holds it still; rain that drops nothing by default and dies with its lifetime, and drops
// only while the view is near the surface.

#include "component_updators/material_interaction/gas_bubble_system.h"
#include "component_updators/material_interaction/rain_emitter_system.h"
#include "grid/particles/grid_particles.h"
#include "physics_systems_fixture.h"
#include "utils/random/random.h"

#include <algorithm>
#include <gtest/gtest.h>
#include <memory>

namespace {

class BubblesAndRainTest : public PhysicsSystemsFixture
{
protected:
    void SetUp() override
    {
        PhysicsSystemsFixture::SetUp();
        SetFastRandSeed(9);
        mBubbles = std::make_unique<GasBubbleSystem>(GetGlobalEventManager(), mEntities.get());
        mBubbles->InitSelf();
        mRain = std::make_unique<RainEmitterSystem>(GetGlobalEventManager(), mEntities.get());
        mRain->InitSelf();
    }
    void TearDown() override
    {
        mEntities->DestroyAllEntities();
        ZEF::FlushDeferredComponentDeletes();
        mBubbles.reset();
        mRain.reset();
        PhysicsSystemsFixture::TearDown();
    }
    template <typename C> C* Add(float x, float y, C* component, uint32_t* id = nullptr)
    {
        ZEF::Entity* entity = mEntities->CreateEntity();
        entity->SetPosition({x, y});
        mEntities->AddComponent(entity, component, true);
        HandBuffer<GasBubbleComponent>(*mBubbles);
        HandBuffer<RainEmitterComponent>(*mRain);
        if (id) {
            *id = EntityRegistry::AddEntity(entity);
        }
        return component;
    }
    void Step()
    {
        mBubbles->Update(1.0f / 60.0f);
        mRain->Update(1.0f / 60.0f);
        ZEF::FlushDeferredComponentDeletes();
    }
    // The view: 200 x 100 with its top edge at `top`, on a screen as wide as it.
    void View(float top)
    {
        PhysicsContext& context = GetPhysicsContext();
        context.has_camera = true;
        context.camera_x = 0.0f;
        context.camera_y = top;
        context.camera_w = 200.0f;
        context.camera_h = 100.0f;
        context.screen_width = 200.0f;
    }

    std::unique_ptr<GasBubbleSystem> mBubbles;
    std::unique_ptr<RainEmitterSystem> mRain;
};

TEST_F(BubblesAndRainTest, BubbleRisesFasterUpToItsLimitAndPopsOutOfLiquid)
{
    Fill(100, 50, 4, 400, "water");
    uint32_t id = 0;
    auto* bubble = Add(101.5f, 440.5f, new GasBubbleComponent(), &id);
    bubble->acceleration = -60.0f;
    bubble->max_speed = 5.0f;
    Step();
    EXPECT_FLOAT_EQ(bubble->mVelocity, -1.0f);
    for (int32_t i = 0; i < 10; ++i) {
        Step();
    }
    EXPECT_FLOAT_EQ(bubble->mVelocity, -5.0f) << "the last speed within the limit";
    for (int32_t i = 0; i < 6000 && EntityRegistry::GetEntity(id); ++i) {
        Step();
    }
    EXPECT_EQ(EntityRegistry::GetEntity(id), nullptr) << "it popped at the surface";
}

TEST_F(BubblesAndRainTest, BubbleWithoutSpeedStaysAndOneOutOfLiquidPopsAtOnce)
{
    Fill(100, 100, 4, 4, "water");
    Fill(200, 100, 4, 4, "sand");
    auto* still = Add(101.5f, 101.5f, new GasBubbleComponent());
    still->max_speed = 0.0f;
    uint32_t in_sand = 0;
    uint32_t in_air = 0;
    Add(201.5f, 101.5f, new GasBubbleComponent(), &in_sand);
    Add(301.5f, 101.5f, new GasBubbleComponent(), &in_air);
    Step();
    Step();
    EXPECT_FLOAT_EQ(still->mVelocity, 0.0f);
    EXPECT_EQ(EntityRegistry::GetEntity(in_sand), nullptr);
    EXPECT_EQ(EntityRegistry::GetEntity(in_air), nullptr);
}

TEST_F(BubblesAndRainTest, DefaultRainDropsNothingAndEndsWithItsLifetime)
{
    View(250.0f);
    uint32_t id = 0;
    auto* rain = Add(0.0f, 0.0f, new RainEmitterComponent(), &id);
    rain->material = "no_such_rain";
    for (int32_t i = 0; i < 3599; ++i) {
        Step();
    }
    EXPECT_NE(EntityRegistry::GetEntity(id), nullptr);
    Step();
    EXPECT_EQ(EntityRegistry::GetEntity(id), nullptr) << "killed in its 3600th update";
    EXPECT_EQ(TakeLog().find("Error trying to create type"), std::string::npos) << "no droplet was tried";
}

TEST_F(BubblesAndRainTest, RainFallsOnlyWhileTheViewIsNearTheSurface)
{
    const struct
    {
        float top;
        bool drops;
    } cases[] = {{250.0f, true}, {576.0f, false}, {430.0f, false}};
    for (const auto& c : cases) {
        View(c.top);
        auto* rain = Add(0.0f, 0.0f, new RainEmitterComponent());
        rain->material = "no_such_rain";
        rain->density = 3.5f;
        rain->mDensity = 3.5f;
        Step();
        EXPECT_EQ(rain->lifetime, 3599);
        const bool tried = TakeLog().find("Error trying to create type") != std::string::npos;
        EXPECT_EQ(tried, c.drops) << "view top " << c.top;
        rain->lifetime = 1;
        Step();
    }
}

// The droplets start over three screen widths either side of the screen, in screen pixels: a screen
// three times the view's width in pixels (the view's 200 cells drawn on 600 pixels) spreads them over
// three times as many cells.
TEST_F(BubblesAndRainTest, DropletsStartAcrossThreeScreenWidthsEitherSideInScreenPixels)
{
    View(250.0f);
    PhysicsContext& context = GetPhysicsContext();
    context.screen_width = 600.0f;
    context.screen_to_world = [](const kuvo::math::CVector2<float>& screen) {
        return kuvo::math::CVector2<float>(screen.x / 3.0f, screen.y / 3.0f);
    };
    auto* rain = Add(0.0f, 0.0f, new RainEmitterComponent());
    rain->material = "water";
    rain->density = 3.5f;
    rain->mDensity = 3.5f;
    for (int32_t i = 0; i < 20; ++i) {
        Step();
    }
    float widest = 0.0f;
    for (const grid::CellParticle& p : mWorld->GetGridParticles()->mParticles) {
        widest = std::max(widest, p.mX);
    }
    // 4 screens right of the screen's left edge is 2400 pixels, 800 cells; the world's one chunk ends
    // at 512, where a band of the view's width (4 x 200 pixels, 267 cells) would have stopped.
    EXPECT_GT(widest, 400.0f);
    context.screen_to_world = nullptr;
}

} // namespace
