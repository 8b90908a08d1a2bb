// The camera: low-resolution snapping, the cell world's draw window, and the camera step following the
// living players' box.

#include "component_framework/entity.h"
#include "component_framework/entity_manager.h"
#include "game/application/death_match.h"
#include "game/application/game_world.h"
#include "grid/cells/cell_factory.h"
#include "grid/world/grid_world.h"
#include "persistence/magic_numbers.h"
#include "support/data_set_root.h"

#include <gtest/gtest.h>
#include <memory>

namespace {

using Vec2 = kuvo::math::CVector2<float>;

class CameraApplication : public DeathMatch
{
public:
    using DeathMatch::RunFrameStep;
};

// The mouse is in internal pixels, which cover the virtual width whatever the window's size: aiming
// added the raw pixels to the camera corner, so at any size but the virtual one shots flew wide of
// the reticle.
TEST(GameCamera, AScreenPointMapsThroughTheInternalScaleOntoTheDrawnRectangle)
{
    CameraState camera;
    camera.rect[2] = static_cast<float>(VIRTUAL_RESOLUTION_X);
    camera.rect[3] = static_cast<float>(VIRTUAL_RESOLUTION_Y);
    camera.MoveTo({100.0f, 50.0f}, true);
    const Vec2 offset(static_cast<float>(VIRTUAL_RESOLUTION_OFFSET_X),
                      static_cast<float>(VIRTUAL_RESOLUTION_OFFSET_Y));
    const float width = 3.0f * camera.rect[2];
    const Vec2 corner = camera.ScreenToWorld({0.0f, 0.0f}, width);
    EXPECT_FLOAT_EQ(corner.x, 100.0f - camera.rect[2] * 0.5f - offset.x);
    EXPECT_FLOAT_EQ(corner.y, 50.0f - camera.rect[3] * 0.5f - offset.y);
    const Vec2 middle = camera.ScreenToWorld({width * 0.5f, 3.0f * camera.rect[3] * 0.5f}, width);
    EXPECT_FLOAT_EQ(middle.x, 100.0f - offset.x);
    EXPECT_FLOAT_EQ(middle.y, 50.0f - offset.y);
    const Vec2 unscaled = camera.ScreenToWorld({12.0f, 34.0f}, 0.0f); // no platform size yet
    EXPECT_EQ(unscaled.x, 12.0f);
    EXPECT_EQ(unscaled.y, 34.0f);
}

TEST(GameCamera, LowResolutionSnapsTheDrawnCentreAndKeepsTheRequestedOne)
{
    CameraState camera;
    camera.rect[2] = 400.0f;
    camera.rect[3] = 200.0f;
    EXPECT_TRUE(camera.MoveTo({10.5f, -10.5f}, false, {0.0f, 0.0f}, true));
    EXPECT_EQ(camera.pos.x, 10.5f);
    EXPECT_EQ(camera.pos.y, -10.5f);
    EXPECT_EQ(camera.drawn.x, 11.0f);
    EXPECT_EQ(camera.drawn.y, -11.0f);
    EXPECT_EQ(camera.rect[0], 11.0f - 200.0f);
    camera.MoveTo({10.5f, -10.5f}, false, {2.25f, 0.0f}, false);
    EXPECT_EQ(camera.drawn.x, 8.25f); // the shake moves only the drawn centre
    EXPECT_EQ(camera.Center().x, 10.5f);
}

class CameraStep : public ::testing::Test
{
protected:
    void SetUp() override
    {
        InitEntitySystem(false);
        mRoot = std::make_unique<DataSetRoot>();
        mCells = std::make_unique<CellFactory>();
        mCells->LoadMaterials("data/materials.xml");
        mWorld = std::make_unique<GameWorld>(mCells.get(), 1u, GetGlobalEntityManager());
        SetGameWorld(mWorld.get());
        mApplication.GetPlayers().resize(4, nullptr);
        mApplication.SetWorldLoaded(true);
        CAMERA_IS_FREE = false; // process-wide: a test that freed the camera leaves it so
    }
    void TearDown() override
    {
        CAMERA_IS_FREE = false;
        mApplication.GetPlayers().assign(4, nullptr);
        GetGlobalEntityManager()->DestroyAllEntities();
        SetGameWorld(nullptr);
        mWorld.reset();
        mCells.reset();
        mRoot.reset();
    }
    ZEF::Entity* Player(int slot, const Vec2& at)
    {
        ZEF::Entity* player = GetGlobalEntityManager()->CreateEntity();
        player->SetPosition(at);
        mApplication.GetPlayers()[static_cast<size_t>(slot)] = player;
        return player;
    }
    void Frame()
    {
        mApplication.RunFrameStep(FrameStep::Camera, 1.0f / 60.0f);
        mWorld->EndFrame();
    }

    std::unique_ptr<DataSetRoot> mRoot;
    std::unique_ptr<CellFactory> mCells;
    std::unique_ptr<GameWorld> mWorld;
    CameraApplication mApplication;
};

TEST_F(CameraStep, TheCellWorldDrawsTheCameraRectangleTwoCellsWiderOnTheLeft)
{
    mWorld->SetCameraPos({500.25f, 300.0f}, true);
    const grid::IntRect& window = mWorld->GetGridWorld().GetWorldRect();
    const float left = 500.25f - VIRTUAL_RESOLUTION_X * 0.5f;
    EXPECT_EQ(window.x, static_cast<int32_t>(left) - 2);
    EXPECT_EQ(window.y, static_cast<int32_t>(300.0f - VIRTUAL_RESOLUTION_Y * 0.5f));
    EXPECT_EQ(window.w, VIRTUAL_RESOLUTION_X);
    EXPECT_EQ(window.h, VIRTUAL_RESOLUTION_Y);
}

TEST_F(CameraStep, PlayersFarApartAreJumpedToNearOnesEasedAQuarterAFrame)
{
    mWorld->SetCameraPos({0.0f, 0.0f}, true);
    mWorld->EndFrame();
    ZEF::Entity* first = Player(0, {1000.0f, 0.0f});
    ZEF::Entity* second = Player(1, {3000.0f, 200.0f});
    Frame();
    EXPECT_EQ(mWorld->GetCameraPos().x, 2000.0f);
    EXPECT_EQ(mWorld->GetCameraPos().y, 100.0f);
    first->SetPosition({1100.0f, 100.0f});
    second->SetPosition({3100.0f, 100.0f});
    Frame(); // the box's centre is 100 to the right
    EXPECT_FLOAT_EQ(mWorld->GetCameraPos().x, 2025.0f);
    EXPECT_FLOAT_EQ(mWorld->GetCameraPos().y, 100.0f);
    EXPECT_FALSE(CAMERA_IS_FREE);
}

TEST_F(CameraStep, ASinglePlayerWithoutAPlayerComponentIsFollowedAndNoPlayerFreesTheCamera)
{
    mWorld->SetCameraPos({0.0f, 0.0f}, true);
    mWorld->EndFrame();
    Player(0, {40.0f, 0.0f});
    Frame();
    EXPECT_FLOAT_EQ(mWorld->GetCameraPos().x, 10.0f);
    mApplication.GetPlayers()[0] = nullptr;
    Frame();
    EXPECT_FLOAT_EQ(mWorld->GetCameraPos().x, 10.0f);
    EXPECT_TRUE(CAMERA_IS_FREE);
    CAMERA_IS_FREE = false;
}

TEST_F(CameraStep, AFreedCameraStaysWhereItIsUntilScriptsTakeTheirHandOff)
{
    mWorld->SetCameraPos({0.0f, 0.0f}, true);
    mWorld->EndFrame();
    Player(0, {40.0f, 0.0f});
    mApplication.SetCameraFree(true);
    Frame();
    EXPECT_FLOAT_EQ(mWorld->GetCameraPos().x, 0.0f);
    mApplication.SetCameraFree(false);
    Frame();
    EXPECT_FLOAT_EQ(mWorld->GetCameraPos().x, 10.0f);
}

// The spawn runs after the frame's camera step; the frame it shows the new player in must already be
// centred on it, and no frame before it is drawn (the camera would show the load position).
TEST_F(CameraStep, TheWorldIsFirstDrawnWithTheCameraOnTheSpawnedPlayer)
{
    mWorld->SetCameraPos({-128.0f, -216.0f}, true);
    mWorld->EndFrame();
    mApplication.RequestSpawnAfterLoad();
    ZEF::Entity* player = nullptr;
    for (int frame = 0; frame < 30 && player == nullptr; ++frame) {
        EXPECT_FALSE(mApplication.IsWorldDrawn()) << "frame " << frame;
        mApplication.RunFrameStep(FrameStep::Camera, 1.0f / 60.0f);
        mApplication.RunFrameStep(FrameStep::Spawning, 1.0f / 60.0f);
        player = mApplication.GetPlayers()[0];
        mWorld->EndFrame();
    }
    ASSERT_NE(player, nullptr);
    EXPECT_TRUE(mApplication.IsWorldDrawn());
    EXPECT_FLOAT_EQ(mWorld->GetCameraPos().x, player->GetPosition().x);
    EXPECT_FLOAT_EQ(mWorld->GetCameraPos().y, player->GetPosition().y);
}

} // namespace
