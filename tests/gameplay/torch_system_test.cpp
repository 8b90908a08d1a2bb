// Torches: the flame hidden after two smothered frames, the torch out after the threshold and lit
// again by a burning cell, the probe turned with the entity, gas that neither smothers nor lights,
// the frozen torch far from the camera and the light's flicker.

#include "component_updators/sprites/torch_system.h"
#include "components/sprites/fog_of_war_remover_component.h"
#include "components/sprites/light_component.h"
#include "gameplay_utils/contexts/sprite_world_context.h"
#include "physics_systems_fixture.h"
#include "utils/random/random.h"

#include <gtest/gtest.h>
#include <memory>
#include <vector>

namespace {

// Checks a TorchSystem against real cells in the fixture's world, one Update at a time. Torch
// builds an entity with a flame, a light and a torch component and hands the torch buffer to the
// system, so it must come before Step. AroundProbe and ClearProbe fill and empty the cells around
// the point the system samples, and the tests follow the effect on the smothered count, the
// flame's enabled flag, the light's alpha and the sound hook.
constexpr float kTorchX = 100.0f;
constexpr float kTorchY = 200.0f;

// The fixture remembers only the latest torch: each call of Torch overwrites the entity, flame and
// light pointers.
class TorchSystemTest : public PhysicsSystemsFixture
{
protected:
    void SetUp() override
    {
        PhysicsSystemsFixture::SetUp();
        // A fixed seed keeps the random flicker the same from run to run.
        SetFastRandSeed(3);
        mTorches = std::make_unique<TorchSystem>(GetGlobalEventManager(), mEntities.get());
        mTorches->InitSelf();
    }
    void TearDown() override
    {
        mTorches.reset();
        PhysicsSystemsFixture::TearDown();
    }
    // A torch at (kTorchX, kTorchY) with a flame component (any component tagged "fire") and a light.
    TorchComponent* Torch(float angle = 0.0f)
    {
        mTorch = mEntities->CreateEntity();
        mTorch->SetPosition({kTorchX, kTorchY});
        mTorch->SetRotation(kuvo::math::CMat22::FromAngle(angle));
        mFlame = new FogOfWarRemoverComponent();
        mFlame->AddTag("fire");
        // The flame starts disabled, so finding it enabled later proves that the system did it.
        mFlame->mIsEnabled = false;
        mEntities->AddComponent(mTorch, mFlame, true);
        mLight = new LightComponent();
        mEntities->AddComponent(mTorch, mLight, true);
        auto* torch = new TorchComponent();
        mEntities->AddComponent(mTorch, torch, true);
        mTorches->SetComponentBuffer(mEntities->GetComponentBuffer(GetComponentTypeId<TorchComponent>()));
        return torch;
    }
    // The probe lands within a cell of 2 above the entity (or below, turned over).
    void AroundProbe(float dy, const std::string& material)
    {
        // The block reaches 2 cells to each side of the probe, so rounding of a turned probe
        // cannot miss it. For dy -2 it covers columns 98 to 102 and rows 196 to 200.
        Fill(static_cast<int32_t>(kTorchX) - 2, static_cast<int32_t>(kTorchY + dy) - 2, 5, 5, material);
    }
    void ClearProbe(float dy)
    {
        for (int32_t y = -2; y <= 2; ++y) {
            for (int32_t x = -2; x <= 2; ++x) {
                const int32_t cx = static_cast<int32_t>(kTorchX) + x;
                const int32_t cy = static_cast<int32_t>(kTorchY + dy) + y;
                if (grid::ICell* cell = mWorld->GetChunkMap()->GetCell(cx, cy)) {
                    mWorld->RemoveCell(cell, cx, cy);
                }
            }
        }
    }
    void Step() { mTorches->Update(1.0f / 60.0f); }

    std::unique_ptr<TorchSystem> mTorches;
    ZEF::Entity* mTorch = nullptr;
    FogOfWarRemoverComponent* mFlame = nullptr;
    LightComponent* mLight = nullptr;
};

TEST_F(TorchSystemTest, SmotheredTorchHidesItsFlameThenGoesOutAndFireRelightsIt)
{
    TorchComponent* torch = Torch();
    Step();
    EXPECT_TRUE(mFlame->mIsEnabled) << "a new torch lights its flame";
    AroundProbe(-2.0f, "water");
    // The flame survives the first smothered frame and is hidden from the second, while the torch
    // itself stays on through the fourth and goes out on the fifth.
    const bool flame[] = {true, false, false, false, false};
    for (int frame = 0; frame < 5; ++frame) {
        Step();
        EXPECT_EQ(torch->mFramesSuffocated, frame + 1);
        EXPECT_EQ(mFlame->mIsEnabled, flame[frame]) << "smothered frame " << frame + 1;
        EXPECT_EQ(torch->mIsOn, frame < 4) << "smothered frame " << frame + 1;
    }
    ClearProbe(-2.0f);
    // Open air lowers the count only while the torch is on, so here it stays at 5 however long the
    // wait.
    for (int frame = 0; frame < 20; ++frame) {
        Step();
    }
    EXPECT_FALSE(torch->mIsOn) << "an out torch stays out in open air";
    EXPECT_EQ(torch->mFramesSuffocated, 5);
    AroundProbe(-2.0f, "fire");
    Step();
    EXPECT_TRUE(torch->mIsOn);
    EXPECT_EQ(torch->mFramesSuffocated, 4) << "relit and one frame less in the same update";
    ClearProbe(-2.0f);
    // The count falls from 4 to 2, still enough to hide the flame; the next step brings it to 1
    // and the flame returns.
    Step();
    Step();
    EXPECT_FALSE(mFlame->mIsEnabled);
    Step();
    EXPECT_EQ(torch->mFramesSuffocated, 1);
    EXPECT_TRUE(mFlame->mIsEnabled);
}

TEST_F(TorchSystemTest, BurningTorchFlickersItsLightNearFull)
{
    Torch();
    // This starts well below the range checked at the end, so the test passes only if the system
    // raises it.
    mLight->mAlpha = 0.2f;
    for (int frame = 0; frame < 30; ++frame) {
        Step();
    }
    EXPECT_GE(mLight->mAlpha, 0.9f);
    EXPECT_LE(mLight->mAlpha, 1.0f);
}

TEST_F(TorchSystemTest, ABurningTorchIsHeardWithItsWeightAndASilentOrHiddenOneNot)
{
    std::vector<float> heard;
    GetSpriteWorldContext().fire_sound = [&heard](float x, float y, float weight) {
        EXPECT_FLOAT_EQ(x, kTorchX);
        EXPECT_FLOAT_EQ(y, kTorchY);
        heard.push_back(weight);
    };
    TorchComponent* torch = Torch();
    Step();
    EXPECT_TRUE(heard.empty()) << "fire_audio_weight 0 is silent";
    torch->fire_audio_weight = 0.6f;
    Step();
    ASSERT_EQ(heard.size(), 1u);
    EXPECT_FLOAT_EQ(heard[0], 0.6f);
    AroundProbe(-2.0f, "water");
    // The first smothered frame still shows the flame and is heard, the next two are not, which
    // gives two sounds in all.
    Step();
    Step();
    Step();
    // The hook refers to the local vector and this fixture's TearDown does not clear it, so it
    // must be removed here.
    GetSpriteWorldContext().fire_sound = nullptr;
    EXPECT_EQ(heard.size(), 2u) << "the hidden flame is not heard";
}

TEST_F(TorchSystemTest, ProbeTurnsWithTheEntityAndGasNeverSmothers)
{
    struct Case
    {
        float angle;
        float probe_dy;
        const char* material;
        bool smothered;
    };
    // Half a turn moves the probe from 2 above the entity to 2 below. Water below an upright torch
    // fills rows 200 to 204 and misses its probe at 198. Sand smothers as water does; smoke, a
    // gas, does not.
    const Case cases[] = {
        {0.0f, -2.0f, "water", true},  {0.0f, 2.0f, "water", false}, {3.14159265f, 2.0f, "water", true},
        {0.0f, -2.0f, "smoke", false}, {0.0f, -2.0f, "sand", true},
    };
    for (const Case& c : cases) {
        AroundProbe(c.probe_dy, c.material);
        TorchComponent* torch = Torch(c.angle);
        Step();
        EXPECT_EQ(torch->mFramesSuffocated, c.smothered ? 1 : 0) << c.material << " at " << c.probe_dy;
        // The cells and the torch are both removed, so the next case starts from open air.
        ClearProbe(c.probe_dy);
        mEntities->DestroyEntity(mTorch);
    }
}

TEST_F(TorchSystemTest, TorchFarFromTheCameraIsFrozen)
{
    PhysicsContext& context = GetPhysicsContext();
    context.has_camera = true;
    // The limit lies between 179 and 181 px along x. The water is in place from the start, so a
    // count of 0 shows that the torch was skipped.
    context.camera_x = kTorchX + 181.0f;
    context.camera_y = kTorchY;
    context.camera_w = 100.0f;
    context.camera_h = 100.0f;
    TorchComponent* torch = Torch();
    AroundProbe(-2.0f, "water");
    Step();
    EXPECT_EQ(torch->mFramesSuffocated, 0);
    EXPECT_FALSE(mFlame->mIsEnabled) << "never reached: the flame keeps the entity file's state";
    context.camera_x = kTorchX + 179.0f;
    Step();
    // The count starts at 1: the frame spent frozen is not made up for.
    EXPECT_EQ(torch->mFramesSuffocated, 1);
}

} // namespace
