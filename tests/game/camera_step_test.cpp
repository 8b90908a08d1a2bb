// The camera: low-resolution snapping, the cell world's draw window, the camera step following the
// living players' box, the death camera, the free camera's light and the arrows to players off the
// screen.

#include "as/as_test_support.h"
#include "component_framework/entity.h"
#include "component_framework/entity_manager.h"
#include "component_framework/entity_manager_templates.h"
#include "components/player/platform_shooter_player_component.h"
#include "debug/debug_settings.h"
#include "game/application/game_state/game_globals.h"
#include "game/application/room_wiring/debug_ui_install.h"
#include "game/application/saves/entity_saves.h"
#include "game/application/session/death_match.h"
#include "game/application/session/player_marker.h"
#include "game/application/view/world_rendering.h"
#include "game/application/world/game_world.h"
#include "game/application/world/iworld_rendering.h"
#include "game/application/world/world_sprite_layers.h"
#include "gameplay_utils/contexts/physics_context.h"
#include "gameplay_utils/sprites/sprite_layers.h"
#include "gameplay_utils/sprites/sprite_render_list.h"
#include "gameplay_utils/sprites/world_sprites.h"
#include "grid/cells/cell_factory.h"
#include "grid/core/grid_chunk_map.h"
#include "grid/particles/grid_particles.h"
#include "grid/world/grid_world.h"
#include "persistence/magic_numbers.h"
#include "physics/cell_bodies/pixel_sprite.h"
#include "render/render_test_support.h"
#include "shipped_game_world.h"
#include "support/data_set_root.h"

#include <cmath>
#include <gtest/gtest.h>
#include <memory>
#include <utility>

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

// The world's coarse map records the game frame it was made on, before its first refresh.
TEST(GameWorldMaps, TheWorldMapIsStampedWithTheFrameItIsMadeOn)
{
    InitEntitySystem(false);
    DataSetRoot root;
    CellFactory cells;
    cells.LoadMaterials("data/materials.xml");
    GetGameGlobals().frame_number = 321;
    {
        GameWorld world(&cells, 1u, GetGlobalEntityManager());
        EXPECT_EQ(world.GetWorldSim().mFrameStamp, 321);
    }
    GetGameGlobals().frame_number = 0;
    GetGlobalEntityManager()->DestroyAllEntities();
}

class CameraStep : public ::testing::Test
{
protected:
    void SetUp() override
    {
        InitEntitySystem(false);
        mGame = std::make_unique<ShippedGameWorld>();
        mWorld = mGame->world.get();
        SetGameWorld(mWorld);
        mApplication.GetPlayers().resize(4, nullptr);
        mApplication.SetWorldLoaded(true);
        CAMERA_IS_FREE = false; // process-wide: a test that freed the camera leaves it so
    }
    void TearDown() override
    {
        *GetDebugSettings() = DebugSettings();
        CAMERA_IS_FREE = false;
        mApplication.GetPlayers().assign(4, nullptr);
        GetGlobalEntityManager()->DestroyAllEntities();
        SetGameWorld(nullptr);
        mWorld = nullptr;
        mGame.reset();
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
        mWorld->EndFrame(1.0f / 60.0f);
    }

    std::unique_ptr<ShippedGameWorld> mGame;
    GameWorld* mWorld = nullptr;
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

// The drawn window is the simulated area that the overlays show and the gameplay checks ask.
TEST_F(CameraStep, TheCellWorldsWindowIsTheActiveArea)
{
    const PhysicsContext previous = GetPhysicsContext();
    GetPhysicsContext().grid_world = &mWorld->GetGridWorld();
    mWorld->SetCameraPos({500.25f, 300.0f}, true);
    const grid::IntRect& window = mWorld->GetGridWorld().GetWorldRect();
    const PhysicsContext& context = GetPhysicsContext();
    EXPECT_TRUE(context.has_active_area);
    EXPECT_EQ(context.active_min.x, static_cast<float>(window.x));
    EXPECT_EQ(context.active_min.y, static_cast<float>(window.y));
    EXPECT_EQ(context.active_max.x, static_cast<float>(window.x + window.w));
    EXPECT_EQ(context.active_max.y, static_cast<float>(window.y + window.h));
    GetPhysicsContext() = previous;
}

// The world gives the globals' frame step its loaded chunks' area; its flying cells and pixel sprites
// read the step's copy.
TEST_F(CameraStep, TheWorldsFlyingCellsAndPixelSpritesReadTheGlobalsActiveArea)
{
    GameGlobals& globals = GetGameGlobals();
    ASSERT_TRUE(globals.active_world_area_source);
    grid::GridWorld& cells = mWorld->GetGridWorld();
    cells.GetChunkMap()->SetChunk(ChunkCoord(1, -1), new GridChunk(512, 512));
    const types::aabb loaded = globals.active_world_area_source();
    const ChunkBounds bounds = cells.GetChunkMap()->GetLoadedBounds();
    EXPECT_EQ(loaded.min_x, static_cast<float>(bounds.min_x));
    EXPECT_EQ(loaded.min_y, static_cast<float>(bounds.min_y));
    EXPECT_EQ(loaded.max_x, static_cast<float>(bounds.max_x));
    EXPECT_EQ(loaded.max_y, static_cast<float>(bounds.max_y));
    EXPECT_EQ(loaded.max_x, 1024.0f) << "the added chunk's right edge";
    const types::aabb kept = std::exchange(globals.active_world_area, {-1024.0f, -512.0f, 2048.0f, 1024.0f});
    cells.GetGridParticles()->IMPL_Update(1.0f / 60.0f);
    EXPECT_EQ(cells.GetGridParticles()->mBounds.min_x, -1024);
    EXPECT_EQ(cells.GetGridParticles()->mBounds.max_y, 1024);
    grid::IntRect area;
    ASSERT_TRUE(GetPixelSpriteHooks().active_area && GetPixelSpriteHooks().active_area(area));
    EXPECT_EQ(area.x, -1024);
    EXPECT_EQ(area.y, -512);
    EXPECT_EQ(area.w, 3072);
    EXPECT_EQ(area.h, 1536);
    globals.active_world_area = kept;
}

TEST_F(CameraStep, PlayersFarApartAreJumpedToNearOnesEasedAQuarterAFrame)
{
    mWorld->SetCameraPos({0.0f, 0.0f}, true);
    mWorld->EndFrame(1.0f / 60.0f);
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
    mWorld->EndFrame(1.0f / 60.0f);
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
    mWorld->EndFrame(1.0f / 60.0f);
    Player(0, {40.0f, 0.0f});
    mApplication.SetCameraFree(true);
    Frame();
    EXPECT_FLOAT_EQ(mWorld->GetCameraPos().x, 0.0f);
    mApplication.SetCameraFree(false);
    Frame();
    EXPECT_FLOAT_EQ(mWorld->GetCameraPos().x, 10.0f);
}

// The spawn runs after the frame's camera step; the frame it shows the new player in must already be
// centred on it.
TEST_F(CameraStep, TheSpawnFramesCameraIsOnTheSpawnedPlayer)
{
    mWorld->SetCameraPos({-128.0f, -216.0f}, true);
    mWorld->EndFrame(1.0f / 60.0f);
    mApplication.RequestSpawnAfterLoad();
    ZEF::Entity* player = nullptr;
    for (int frame = 0; frame < 30 && player == nullptr; ++frame) {
        mApplication.RunFrameStep(FrameStep::Camera, 1.0f / 60.0f);
        mApplication.RunFrameStep(FrameStep::Spawning, 1.0f / 60.0f);
        player = mApplication.GetPlayers()[0];
        mWorld->EndFrame(1.0f / 60.0f);
    }
    ASSERT_NE(player, nullptr);
    EXPECT_FLOAT_EQ(mWorld->GetCameraPos().x, player->GetPosition().x);
    EXPECT_FLOAT_EQ(mWorld->GetCameraPos().y, player->GetPosition().y);
}

// After the run ended the camera creeps towards 64 pixels above where it looked at the death; a ragdoll
// flung 300 pixels from the death point is followed quickly, one 30 pixels away is not.
TEST_F(CameraStep, TheDeathCameraCreepsAboveTheDeathAndFollowsAFlungRagdoll)
{
    mWorld->SetCameraPos({0.0f, 0.0f}, true);
    mWorld->EndFrame(1.0f / 60.0f);
    CreateWorldStateEntity(GetGlobalEntityManager());
    ZEF::Entity* player = Player(0, {0.0f, 100.0f});
    mApplication.GetPlayers()[0] = nullptr;
    mApplication.OnPlayerDeath(player, 0);
    ASSERT_TRUE(mApplication.HasRunEnded());
    ZEF::Entity* ragdoll = GetGlobalEntityManager()->CreateEntity();
    GetGlobalEntityManager()->AddTag(ragdoll, "player_ragdoll");
    ragdoll->SetPosition({30.0f, 100.0f});
    Frame();
    EXPECT_FLOAT_EQ(mWorld->GetCameraPos().x, 0.0f);
    EXPECT_FLOAT_EQ(mWorld->GetCameraPos().y, -64.0f * 0.15f / 60.0f);

    ragdoll->SetPosition({300.0f, 100.0f});
    const Vec2 before = mWorld->GetCameraPos();
    Frame();
    EXPECT_FLOAT_EQ(mWorld->GetCameraPos().x, before.x + (300.0f - before.x) * 5.0f / 60.0f);
    EXPECT_FLOAT_EQ(mWorld->GetCameraPos().y, before.y + (100.0f - before.y) * 5.0f / 60.0f);
    EXPECT_FLOAT_EQ(mApplication.GetDeathCameraTarget().x, 300.0f);
}

// After the run a player without a player component is no longer followed, unless a developer has the
// debug keys on (and is not filming a trailer).
TEST_F(CameraStep, AfterTheRunTheBoxIsFollowedOnlyWithTheDebugKeys)
{
    DebugSettingsToviksDontTouchAndDontMoveToHeader& toviks = *GetDebugSettingsToviks();
    const bool kept = toviks.mDebugEnabled;
    // The application reads the debug interface the load gave it from the game globals.
    InstallDebugUI();
    CreateDebugUI();
    ASSERT_NE(GetGameGlobals().debug_ui, nullptr);
    mApplication.SetDebugUI(GetGameGlobals().debug_ui);
    CreateWorldStateEntity(GetGlobalEntityManager());
    ZEF::Entity* gone = Player(0, {0.0f, 0.0f});
    mApplication.GetPlayers()[0] = nullptr;
    mApplication.OnPlayerDeath(gone, 0);
    ASSERT_TRUE(mApplication.HasRunEnded());
    struct Case
    {
        bool debug;
        bool trailer;
        bool follows;
    };
    for (const Case& c : {Case{false, false, false}, Case{true, true, false}, Case{true, false, true}}) {
        toviks.mDebugEnabled = c.debug;
        GetDebugSettings()->mTrailerMode = c.trailer;
        mWorld->SetCameraPos({0.0f, 0.0f}, true);
        mWorld->EndFrame(1.0f / 60.0f);
        Player(1, {40.0f, 0.0f});
        Frame();
        EXPECT_EQ(mWorld->GetCameraPos().x == 10.0f, c.follows) << c.debug << c.trailer;
        mApplication.GetPlayers()[1] = nullptr;
    }
    toviks.mDebugEnabled = kept;
}

// The light comes with the free camera's first frame and stays with the camera; it shines only with
// camera_light on (or while the players are out for debugging), and is never saved.
TEST_F(CameraStep, TheFreeCameraCarriesALightThatShinesWithTheCameraLightSwitch)
{
    mWorld->SetCameraPos({200.0f, 50.0f}, true);
    mWorld->EndFrame(1.0f / 60.0f);
    DebugSettings* debug = GetDebugSettings();
    debug->mCameraIsLockedInGameplay = true;
    debug->mAllowCameraMoveWhenLocked = true;
    EXPECT_EQ(mApplication.GetFreeCameraLightId(), 0);
    Frame();
    ZEF::EntityManager* entities = GetGlobalEntityManager();
    ZEF::Entity* light = entities->GetEntity(mApplication.GetFreeCameraLightId());
    ASSERT_NE(light, nullptr);
    EXPECT_FALSE(light->mSerialize);
    EXPECT_FLOAT_EQ(light->GetPosition().x, 200.0f);
    const auto shines = [&] {
        const std::vector<ZEF::Component*> components = entities->GetAllComponents(light);
        EXPECT_FALSE(components.empty());
        return std::all_of(components.begin(), components.end(),
                           [](const ZEF::Component* c) { return c->IsEnabled(); });
    };
    Frame();
    EXPECT_FALSE(shines());
    debug->camera_light = true;
    Frame();
    EXPECT_TRUE(shines());
    EXPECT_EQ(entities->GetEntity(mApplication.GetFreeCameraLightId()), light);
}

struct MarkerCase
{
    Vec2 player;
    bool shown;
    Vec2 at;
    float rotation;
};

TEST(PlayerMarkers, AnArrowSitsInsideTheScreenEdgeAndPointsFromTheCentre)
{
    const float rect[4] = {0.0f, 0.0f, 400.0f, 200.0f};
    const MarkerCase cases[] = {
        {{200.0f, 100.0f}, false, {200.0f, 100.0f}, 0.0f},
        {{390.0f, 100.0f}, false, {390.0f, 100.0f}, 0.0f},                  // inside the 2-pixel side band
        {{200.0f, 20.0f}, true, {200.0f, 41.0f}, std::atan2(-80.0f, 0.0f)}, // in the 34-pixel top band
        {{500.0f, 100.0f}, true, {391.0f, 100.0f}, 0.0f},
        {{-100.0f, 300.0f}, true, {9.0f, 159.0f}, std::atan2(200.0f, -300.0f)},
    };
    for (const MarkerCase& c : cases) {
        const PlayerMarkerPose pose = PlayerMarkerPoseFor(rect, c.player);
        EXPECT_EQ(pose.shown, c.shown) << c.player.x << "," << c.player.y;
        if (c.shown) {
            EXPECT_FLOAT_EQ(pose.position.x, c.at.x) << c.player.x << "," << c.player.y;
            EXPECT_FLOAT_EQ(pose.position.y, c.at.y) << c.player.x << "," << c.player.y;
            EXPECT_FLOAT_EQ(pose.rotation, c.rotation) << c.player.x << "," << c.player.y;
        }
    }
}

// The rendering's layers without a renderer: the camera step puts its arrows in the overlay layer.
class MarkerRendering final : public IWorldRendering
{
public:
    MarkerRendering() : mSprites(mContainer, mSpecial, mList, mParticles, mTop) {}
    void Update(float /*dt*/) override {}
    void EndFrame(float /*dt*/) override { ++frames_ended; }
    void PrepareParticleVertices() override { ++vertex_steps; }
    void Draw(zoru::IGraphics* /*graphics*/, const std::vector<ZEF::Entity*>& /*players*/) override {}
    render::PostFx* GetPostFx() const override { return nullptr; }
    render::BackgroundRenderer* GetBackground() const override { return nullptr; }
    as::Sprite* GetBackgroundContainer() const override { return &mContainer; }
    WorldSpriteLayers& GetSprites() const override { return mSprites; }
    as::Sprite* GetTopLayer() const override { return &mTop; }
    as::Sprite* GetOverlayLayer() const override { return &mOverlay; }

    int frames_ended = 0;
    int vertex_steps = 0;

private:
    mutable as::Sprite mContainer;
    as::Sprite mSpecial;
    SpriteRenderList mList;
    ParticleEffects mParticles;
    mutable as::Sprite mTop;
    mutable as::Sprite mOverlay;
    mutable WorldSpriteLayers mSprites;
};

class CameraMarkers : public CameraStep
{
protected:
    void SetUp() override
    {
        mPlatform = std::make_unique<as_test::TestPlatform>();
        CameraStep::SetUp();
        mApplication.PrepareForLoad();
        auto rendering = std::make_unique<MarkerRendering>();
        mMarkers = rendering->GetOverlayLayer();
        mWorld->SetRendering(std::move(rendering));
    }
    void TearDown() override
    {
        CameraStep::TearDown();
        mPlatform.reset();
    }
    // A player as the player system leaves it: its camera wants to be between the players.
    ZEF::Entity* Shooter(int slot, const Vec2& at)
    {
        ZEF::Entity* player = Player(slot, at);
        auto* shooter = new PlatformShooterPlayerComponent();
        GetGlobalEntityManager()->AddComponent(player, shooter, false);
        mShooters.push_back(shooter);
        return player;
    }
    void FrameWithCameraBetween(const Vec2& a, const Vec2& b)
    {
        for (PlatformShooterPlayerComponent* shooter : mShooters) {
            shooter->mDesiredCameraPos = (a + b) * 0.5f;
        }
        Frame();
    }
    std::unique_ptr<as_test::TestPlatform> mPlatform;
    as::Sprite* mMarkers = nullptr;
    std::vector<PlatformShooterPlayerComponent*> mShooters;
};

// The world layers are in internal pixels from the moment the rendering is made, before any frame has
// placed the camera; the camera's placement multiplies by that scale, and both layers move together.
TEST_F(CameraStep, TheWorldLayersAreScaledToTheInternalWidthFromTheStart)
{
    as_test::TestPlatform platform;
    render_test::RecordingDevice device;
    const float scale = 3.0f;
    device.internal_size = {scale * static_cast<float>(VIRTUAL_RESOLUTION_X), 720.0f};
    WorldRendering rendering(&device, RenderedWorld{mWorld->GetCamera(), mWorld->GetGridWorld(),
                                                    mWorld->GetTerrain(), mWorld->GetDamageFlash(),
                                                    mWorld->GetWorldSim()});
    for (as::Sprite* layer : {rendering.GetSpriteContainer(), rendering.GetTopLayer()}) {
        EXPECT_FLOAT_EQ(layer->GetScaleX(), scale);
        EXPECT_FLOAT_EQ(layer->GetScaleY(), scale);
    }
    mWorld->SetCameraPos({300.0f, -200.0f}, true);
    rendering.PrepareParticleVertices();
    const Vec2 corner = mWorld->GetCamera().DrawnCorner();
    for (as::Sprite* layer : {rendering.GetSpriteContainer(), rendering.GetTopLayer()}) {
        EXPECT_FLOAT_EQ(layer->GetPosition().x, (VIRTUAL_RESOLUTION_OFFSET_X - corner.x) * scale);
        EXPECT_FLOAT_EQ(layer->GetPosition().y, (VIRTUAL_RESOLUTION_OFFSET_Y - corner.y) * scale);
        EXPECT_FLOAT_EQ(layer->GetScaleX(), scale);
    }
}

// The sprite systems reach the world's sprite container and its overlay, which the final pass draws over
// the processed picture, apart from the layer over the cells.
TEST_F(CameraStep, TheSpriteSystemsGetTheWorldLayerAndTheOverlay)
{
    as_test::TestPlatform platform;
    render_test::RecordingDevice device;
    WorldRendering rendering(&device, RenderedWorld{mWorld->GetCamera(), mWorld->GetGridWorld(),
                                                    mWorld->GetTerrain(), mWorld->GetDamageFlash(),
                                                    mWorld->GetWorldSim()});
    SpriteLayers layers;
    rendering.FillSpriteLayers(layers);
    EXPECT_EQ(layers.world, rendering.GetSpriteContainer());
    ASSERT_NE(layers.overlay, nullptr);
    EXPECT_EQ(layers.overlay, rendering.GetOverlayLayer());
    EXPECT_NE(layers.overlay, rendering.GetTopLayer());
    EXPECT_EQ(layers.fog_of_war_hole, rendering.GetFogOfWarHoleLayer());
}

// The end of a frame, paused or not, steps the rendering (its post-processing) and ends the jump.
TEST_F(CameraStep, TheFramesEndStepsTheRenderingAndEndsTheCameraJump)
{
    as_test::TestPlatform platform;
    auto owned = std::make_unique<MarkerRendering>();
    MarkerRendering* rendering = owned.get();
    mWorld->SetRendering(std::move(owned));
    mWorld->SetCameraPos({mWorld->GetCameraPos().x + 5000.0f, 0.0f}, false);
    ASSERT_TRUE(mWorld->GetCamera().jumped);
    mWorld->EndFrame(1.0f / 60.0f);
    EXPECT_EQ(rendering->frames_ended, 1);
    EXPECT_FALSE(mWorld->GetCamera().jumped);
    mWorld->SetRendering(nullptr);
}

// The flying cells' quads are started by a frame step of their own, late in the world step, and only
// with a loaded world; the end of the frame and the drawing start none.
TEST_F(CameraStep, TheParticleVertexStepOfTheFrameStartsTheQuads)
{
    as_test::TestPlatform platform;
    auto owned = std::make_unique<MarkerRendering>();
    MarkerRendering* rendering = owned.get();
    mWorld->SetRendering(std::move(owned));
    mApplication.RunFrameStep(FrameStep::GridParticleVertices, 1.0f / 60.0f);
    mWorld->EndFrame(1.0f / 60.0f);
    mWorld->Draw(nullptr, {});
    EXPECT_EQ(rendering->vertex_steps, 1);
    mApplication.SetWorldLoaded(false);
    mApplication.RunFrameStep(FrameStep::GridParticleVertices, 1.0f / 60.0f);
    EXPECT_EQ(rendering->vertex_steps, 1);
    mWorld->SetRendering(nullptr);
}

// A pixel sprite belongs to its component, which deletes it with its entity: the world's frame step
// leaves a listed sprite alone, even one flagged outside the active area, so it is never freed twice.
TEST_F(CameraMarkers, TheWorldsStepLeavesAListedPixelSpriteFlaggedOutsideToItsOwner)
{
    auto* sprite = new PixelSprite();
    mWorld->AddPixelSprite(sprite);
    sprite->mCheckActiveArea = true;
    sprite->mOutside = true;
    mWorld->Update(1.0f / 60.0f, GetGameGlobals().frame_number);
    const std::vector<PixelSprite*>& listed = mWorld->GetRendering()->GetSprites().GetPixelSprites();
    ASSERT_EQ(listed.size(), 1u);
    EXPECT_EQ(listed[0], sprite);
    delete sprite;
    EXPECT_TRUE(listed.empty()) << "deleting a sprite takes it out of the list";
}

// With two players the camera keeps between them; the one beyond the screen's edge gets an arrow at
// the edge, which goes once the player is back on the screen, or when only one player lives.
TEST_F(CameraMarkers, APlayerOffTheScreenHasAnArrowUntilItComesBack)
{
    mWorld->SetCameraPos({0.0f, 0.0f}, true);
    mWorld->EndFrame(1.0f / 60.0f);
    Shooter(0, {0.0f, 0.0f});
    ZEF::Entity* far = Shooter(1, {2000.0f, 0.0f});
    FrameWithCameraBetween({0.0f, 0.0f}, {2000.0f, 0.0f}); // both are 1000 from the camera
    ASSERT_NE(mMarkers->GetChildByName("player_marker_0", false), nullptr);
    as::Sprite* marker = mMarkers->GetChildByName("player_marker_1", false);
    ASSERT_NE(marker, nullptr);
    EXPECT_EQ(mApplication.GetPlayerMarkers()[1], marker);
    const float* rect = mWorld->GetCamera().rect;
    EXPECT_FLOAT_EQ(marker->GetPosition().x, rect[0] + rect[2] - 9.0f);
    EXPECT_FLOAT_EQ(marker->GetRotation(), 0.0f);
    EXPECT_EQ(mMarkers->GetChildByName("player_marker_2", false), nullptr);

    far->SetPosition({1000.0f, 0.0f});
    FrameWithCameraBetween({1000.0f, 0.0f}, {1000.0f, 0.0f});
    EXPECT_EQ(mMarkers->GetChildByName("player_marker_1", false), nullptr);
    EXPECT_EQ(mApplication.GetPlayerMarkers()[1], nullptr);
    far->SetPosition({3000.0f, 0.0f});
    FrameWithCameraBetween({1000.0f, 0.0f}, {1000.0f, 0.0f});
    EXPECT_NE(mMarkers->GetChildByName("player_marker_1", false), nullptr);
    mApplication.GetPlayers()[0] = nullptr;
    FrameWithCameraBetween({1000.0f, 0.0f}, {1000.0f, 0.0f});
    EXPECT_EQ(mMarkers->GetChildByName("player_marker_1", false), nullptr);
}

// The arrows live in the world's overlay layer: one that went with its rendering is not used again, the
// next frame puts a new one in the new layer; an arrow moved on, not remade, while its player stays off.
TEST_F(CameraMarkers, AnArrowGoneWithItsLayerIsMadeAnewInTheNextLayer)
{
    mWorld->SetCameraPos({0.0f, 0.0f}, true);
    mWorld->EndFrame(1.0f / 60.0f);
    Shooter(0, {0.0f, 0.0f});
    ZEF::Entity* far = Shooter(1, {2000.0f, 0.0f});
    FrameWithCameraBetween({0.0f, 0.0f}, {2000.0f, 0.0f});
    as::Sprite* first = mApplication.GetPlayerMarkers()[1];
    ASSERT_NE(first, nullptr);
    far->SetPosition({2000.0f, 300.0f});
    FrameWithCameraBetween({0.0f, 0.0f}, {2000.0f, 0.0f});
    EXPECT_EQ(mApplication.GetPlayerMarkers()[1], first);
    EXPECT_EQ(mMarkers->GetChildren().size(), 2u);

    auto next = std::make_unique<MarkerRendering>();
    as::Sprite* next_overlay = next->GetOverlayLayer();
    mWorld->SetRendering(std::move(next)); // the old layer deletes its arrows
    mMarkers = next_overlay;
    FrameWithCameraBetween({0.0f, 0.0f}, {2000.0f, 0.0f});
    as::Sprite* remade = mMarkers->GetChildByName("player_marker_1", false);
    ASSERT_NE(remade, nullptr);
    EXPECT_EQ(mApplication.GetPlayerMarkers()[1], remade);
    EXPECT_EQ(remade->GetParent(), static_cast<as::DisplayObjectContainer*>(mMarkers));
}

// In coop the player system no longer moves a player's desired camera position: the camera eases to
// the middle of the players from where it stands, a quarter of the way a frame, and gets there.
TEST_F(CameraMarkers, TwoPlayersAreFollowedToTheMiddleThoughTheirDesiredPositionStaysWhereCoopBegan)
{
    mWorld->SetCameraPos({0.0f, 0.0f}, true);
    mWorld->EndFrame(1.0f / 60.0f);
    Shooter(0, {0.0f, 0.0f});
    ZEF::Entity* walker = Shooter(1, {0.0f, 0.0f});
    for (PlatformShooterPlayerComponent* shooter : mShooters) {
        shooter->mDesiredCameraPos = {0.0f, 0.0f};
    }
    walker->SetPosition({400.0f, 0.0f});
    Frame();
    EXPECT_FLOAT_EQ(mWorld->GetCameraPos().x, 50.0f);
    Frame();
    EXPECT_FLOAT_EQ(mWorld->GetCameraPos().x, 87.5f);
    for (int frame = 0; frame < 60; ++frame) {
        Frame();
    }
    EXPECT_NEAR(mWorld->GetCameraPos().x, 200.0f, 1.0f);
    // Alone again, the player's own desired position leads.
    mApplication.GetPlayers()[1] = nullptr;
    Frame();
    EXPECT_EQ(mWorld->GetCameraPos().x, 0.0f);
}

} // namespace
