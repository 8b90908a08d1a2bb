// The shipped player entity driven through its keys: it walks right, jumps, lands with dust from the
// sand underneath and stops at a wall one cell thick and higher than it can climb.

#include "component_updators/player/controls_system.h"
#include "gameplay_utils/sprites/character_animation.h"
#include "grid/particles/grid_particles.h"
#include "platforming_fixture.h"
#include "zoru/keyboard.h"

#include <algorithm>
#include <gtest/gtest.h>
#include <mutex>
#include <string>
#include <vector>

namespace {

constexpr int kRightKey = 7; // D
constexpr int kUpKey = 26;   // W

class CountingAnimator : public ICharacterAnimator
{
public:
    bool RequestAnimation(ZEF::Entity* /*entity*/, const std::string& name, int /*priority*/,
                          const std::string& /*fallback*/, int /*fallback_priority*/,
                          const std::string& /*next*/, int /*next_priority*/,
                          const std::string& /*next_fallback*/) override
    {
        std::lock_guard<std::mutex> lock(mMutex);
        played.push_back(name);
        return true;
    }
    void StopAnimation(ZEF::Entity* /*entity*/, const std::string& /*name*/) override {}

    std::vector<std::string> played;

private:
    std::mutex mMutex;
};

class PlayerEntityTest : public PlatformingFixture
{
protected:
    void SetUp() override
    {
        PlatformingFixture::SetUp();
        mControls = std::make_unique<ControlsSystem>(GetGlobalEventManager(), mEntities.get());
        mControls->InitSelf();
        mDevices.keyboard = &mKeyboard;
        mControls->mDevicesOverride = &mDevices;
        GetControlsContext() = ControlsContext();
        GetControlsContext().game_frame = &mFrame;
        GetControlsContext().bindings = [](bool) {
            ControlBindingSet set;
            set.key_right = {kRightKey, 0};
            set.key_up = {kUpKey, 0};
            return set;
        };
        SetCharacterAnimator(&mAnimator);
    }
    void TearDown() override
    {
        SetCharacterAnimator(nullptr);
        GetControlsContext() = ControlsContext();
        mEntities->DestroyAllEntities();
        mControls.reset();
        PlatformingFixture::TearDown();
    }
    // One game frame in the systems' order: controls, platforming, the collisions.
    void PlayFrame()
    {
        mFrame += 1;
        mControls->Update(1.0f / 60.0f);
        mPlatforming->Update(1.0f / 60.0f);
        mCollision->Update(1.0f / 60.0f);
        mPlayerCollision->Update(1.0f / 60.0f);
        mKeyboard.OnFrameStart();
    }

    zoru::Keyboard mKeyboard;
    ControlsDevices mDevices;
    CountingAnimator mAnimator;
    std::unique_ptr<ControlsSystem> mControls;
};

TEST_F(PlayerEntityTest, WalksJumpsLandsWithDustAndStopsAtAThinHighWall)
{
    Ground(0, 100, 300, 10);
    Ground(130, 80, 1, 20);
    ZEF::Entity* player = Load("data/entities/player.xml", 50.0f, 99.0f);
    ASSERT_NE(player, nullptr);
    ASSERT_TRUE(player->HasTag("player_unit"));
    HandBuffers();
    mControls->SetComponentBuffer(mEntities->GetComponentBuffer(GetComponentTypeId<ControlsComponent>()));
    for (int i = 0; i < 10; ++i) {
        PlayFrame();
    }
    ASSERT_TRUE(Data(player)->is_on_ground);
    const size_t dust_before = mWorld->GetGridParticles()->mParticles.size();
    float highest = player->GetPosition().y;
    // The playback: right held from the start, up tapped for five frames at frame 20.
    long landings_before_the_wall = 0;
    for (int frame = 1; frame <= 200; ++frame) {
        mKeyboard.SetKeyState(kRightKey, true);
        mKeyboard.SetKeyState(kUpKey, frame >= 20 && frame < 25);
        PlayFrame();
        highest = std::min(highest, player->GetPosition().y);
        if (frame == 70) {
            landings_before_the_wall = std::count(mAnimator.played.begin(), mAnimator.played.end(), "land");
        }
    }
    EXPECT_LT(highest, 99.0f - 8.0f) << "the jump lifted it";
    // Pressed against the wall, steps that reach into the wall and the floor at once are refused, so
    // only the jump's landing counts here.
    EXPECT_EQ(landings_before_the_wall, 1);
    EXPECT_GT(mWorld->GetGridParticles()->mParticles.size(), dust_before) << "landing threw up sand";
    EXPECT_NEAR(player->GetPosition().y, 99.5f, 1.0f) << "at the floor: the wall is too high to climb";
    EXPECT_NEAR(player->GetPosition().x, 127.0f, 1.0f) << "right edge against the wall";
    EXPECT_LT(player->GetPosition().x + 2.0f, 130.0f);
}

} // namespace
