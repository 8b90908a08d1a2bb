// The fog of war around an entity: how far and how fast the nine blocks around it open, which biomes
// let the blocks and the rays open, the origin's climb over four frames, the diagonal blocks behind
// terrain, and the rays stopped by solid nodes or unable to run.

#include "component_framework/entity_manager_templates.h"
#include "component_framework/event_manager.h"
#include "component_updators/sprites/fog_of_war_system.h"
#include "gameplay_utils/contexts/sprite_world_context.h"
#include "grid/files/world_sim.h"
#include "grid/files/world_tree.h"
#include "grid/generation/biome.h"
#include "grid/path_finding/path_finding_grid.h"
#include "support/log_capture.h"

#include <gtest/gtest.h>
#include <memory>

namespace {

using Vec2f = kuvo::math::CVector2<float>;

class FogOfWarTest : public LogCapture
{
protected:
    void SetUp() override
    {
        LogCapture::SetUp();
        InitEntitySystem(false);
        SpriteWorldContext& context = GetSpriteWorldContext();
        context = SpriteWorldContext();
        context.world_sim = &mSim;
        context.frame = [this] { return mFrame; };
        context.biome_at = [this](float, float) -> const Biome* { return mHasBiome ? &mBiome : nullptr; };
        mEntities = std::make_unique<ZEF::EntityManager>(GetGlobalEventManager());
        mSystem = std::make_unique<FogOfWarRadiusSystem>(GetGlobalEventManager(), mEntities.get());
        mSystem->InitSelf();
    }
    void TearDown() override
    {
        mEntities->DestroyAllEntities();
        ZEF::FlushDeferredComponentDeletes();
        GetSpriteWorldContext() = SpriteWorldContext();
        mSystem.reset();
        mEntities.reset();
        LogCapture::TearDown();
    }
    void SetBiome(FOG_OF_WAR_TYPE::Enum type)
    {
        mHasBiome = true;
        mBiome.fog_of_war_type = type;
    }
    FogOfWarRadiusComponent* Place(float x, float y, float radius)
    {
        ZEF::Entity* entity = mEntities->CreateEntity();
        entity->SetPosition({x, y});
        auto* fog = new FogOfWarRadiusComponent();
        fog->radius = radius;
        mEntities->AddComponent(entity, fog, true);
        mSystem->SetComponentBuffer(
            mEntities->GetComponentBuffer(GetComponentTypeId<FogOfWarRadiusComponent>()));
        return fog;
    }
    void Step(int32_t frames = 1)
    {
        for (int32_t i = 0; i < frames; ++i) {
            mSystem->Update(1.0f / 60.0f);
        }
    }
    int Byte(float x, float y) { return *mSim.GetCellAt(Vec2f(x, y)); }
    int OpenedBlocks()
    {
        int count = 0;
        for (int32_t y = 0; y < mSim.mMap.GetHeight(); ++y) {
            for (int32_t x = 0; x < mSim.mMap.GetWidth(); ++x) {
                count += mSim.mMap.Get(x, y) != 255 ? 1 : 0;
            }
        }
        return count;
    }

    // 64 x 64 blocks: world x and y from -1024 to 1023.
    grid::WorldSim mSim{0, 64, 64};
    Biome mBiome;
    bool mHasBiome = false;
    int32_t mFrame = 0;
    std::unique_ptr<ZEF::EntityManager> mEntities;
    std::unique_ptr<FogOfWarRadiusSystem> mSystem;
};

TEST_F(FogOfWarTest, MiddleBlockFallsByItsDistanceAndSettlesThere)
{
    SetBiome(FOG_OF_WAR_TYPE::HEAVY_CLEAR_AT_PLAYER);
    Place(48.0f, 32.0f, 256.0f); // the middle block's centre (48, 48) is half a block away
    Step();
    EXPECT_EQ(Byte(48.0f, 48.0f), 253);
    Step(300);
    EXPECT_EQ(Byte(48.0f, 48.0f), 127);
    // No rays in this biome, and a near block a whole block away or more never opens: only the middle
    // block and the one above it.
    EXPECT_EQ(OpenedBlocks(), 2);
}

TEST_F(FogOfWarTest, BiomeDecidesWhatOpens)
{
    struct Case
    {
        bool has_biome;
        FOG_OF_WAR_TYPE::Enum type;
        int opened;
    };
    const Case cases[] = {
        {false, FOG_OF_WAR_TYPE::DEFAULT, 4}, // the four near blocks less than a block from (100, 100)
        {true, FOG_OF_WAR_TYPE::HEAVY_CLEAR_AT_PLAYER, 4},
        {true, FOG_OF_WAR_TYPE::HEAVY_CLEAR_WITH_MAGIC, 0},
        {true, FOG_OF_WAR_TYPE::HEAVY_NO_CLEAR, 0},
    };
    for (const Case& c : cases) {
        mSim.mMap.Fill(255);
        mEntities->DestroyAllEntities();
        mHasBiome = c.has_biome;
        mBiome.fog_of_war_type = c.type;
        Place(100.0f, 100.0f, 256.0f);
        Step(5);
        EXPECT_EQ(OpenedBlocks(), c.opened)
            << "biome " << c.has_biome << " type " << static_cast<int>(c.type);
    }
}

TEST_F(FogOfWarTest, RaysOfRadiusZeroOpenTheOriginBlockInOneFrame)
{
    SetBiome(FOG_OF_WAR_TYPE::DEFAULT);
    Place(100.0f, 100.0f, 0.0f);
    Step();
    EXPECT_EQ(Byte(100.0f, 100.0f), 0);
}

TEST_F(FogOfWarTest, OriginClimbsFourPixelsAFrameInACycleOfFour)
{
    SetBiome(FOG_OF_WAR_TYPE::DEFAULT);
    struct Case
    {
        float y;
        int32_t frame;
        float opened_y; // a point of the block the rays open
    };
    // The block border lies at y 32: the lift of each frame just crosses it or just does not.
    const Case cases[] = {{33.0f, 0, 40.0f}, {33.0f, 1, 20.0f}, {37.0f, 1, 40.0f}, {37.0f, 2, 20.0f},
                          {41.0f, 2, 40.0f}, {41.0f, 3, 20.0f}, {33.0f, 4, 40.0f}};
    for (const Case& c : cases) {
        mSim.mMap.Fill(255);
        mEntities->DestroyAllEntities();
        mFrame = c.frame;
        Place(16.0f, c.y, 0.0f);
        Step();
        const float other_y = c.opened_y == 40.0f ? 20.0f : 40.0f;
        EXPECT_EQ(Byte(16.0f, c.opened_y), 0) << "y " << c.y << " frame " << c.frame;
        EXPECT_NE(Byte(16.0f, other_y), 0) << "y " << c.y << " frame " << c.frame;
    }
}

TEST_F(FogOfWarTest, NegativePositionsTruncateTowardZero)
{
    SetBiome(FOG_OF_WAR_TYPE::HEAVY_CLEAR_AT_PLAYER);
    Place(16.0f, -10.0f, 0.0f);
    Step();
    // Rows 0 and +1 both take the block centred at y 16; row -1 the one at y -16; none reaches y 48.
    EXPECT_LT(Byte(16.0f, 16.0f), 255);
    EXPECT_LT(Byte(16.0f, -16.0f), 255);
    EXPECT_EQ(Byte(16.0f, 48.0f), 255);
}

TEST_F(FogOfWarTest, DiagonalBlockBehindTerrainStaysHidden)
{
    SetBiome(FOG_OF_WAR_TYPE::HEAVY_CLEAR_AT_PLAYER);
    // The origin (34, 34) is near the corner it shares with the diagonal block centred at (16, 16),
    // which lies in the first 64-cell area of its chunk.
    for (const bool terrain : {true, false}) {
        mSim.mMap.Fill(255);
        mEntities->DestroyAllEntities();
        grid::WorldTree tree;
        tree.CreateChunk(grid::WorldTree::SlotAt(0, 0))->bytes[0] = terrain ? 255 : 0;
        GetSpriteWorldContext().world_tree = &tree;
        Place(34.0f, 34.0f, 0.0f);
        Step(100);
        GetSpriteWorldContext().world_tree = nullptr;
        if (terrain) {
            EXPECT_EQ(Byte(16.0f, 16.0f), 255);
        } else {
            EXPECT_EQ(Byte(16.0f, 16.0f), 202); // 255 x its distance of 0.795 blocks
        }
        EXPECT_LT(Byte(48.0f, 16.0f), 255) << "a straight neighbour opens either way";
    }
}

class FogOfWarRayTest : public FogOfWarTest
{
protected:
    void SetUp() override
    {
        FogOfWarTest::SetUp();
        mGrid.InsertChunk(std::make_unique<grid::PathFindingNodeChunk>(0, 0));
        GetSpriteWorldContext().path_grid = &mGrid;
        SetBiome(FOG_OF_WAR_TYPE::DEFAULT);
    }
    grid::PathFindingGrid mGrid;
};

TEST_F(FogOfWarRayTest, RaysOpenAlongTheirLengthUpToASolidNode)
{
    // A wall at x 300 .. 315 across the chunk; the player stands at (100, 200).
    for (int32_t y = 0; y < 512; y += grid::kPathNodeSize) {
        for (int32_t x = 300; x < 316; x += grid::kPathNodeSize) {
            mGrid.GetNodeAt(x, y)->terrain_flags.store(grid::kPathSolid | grid::kPathFull);
        }
    }
    Place(100.0f, 200.0f, 400.0f);
    Step();
    // The ray along +x stops at the wall: its quarter points are 50 apart and reach x 250.
    EXPECT_LT(Byte(250.0f, 200.0f), 255);
    EXPECT_EQ(Byte(350.0f, 200.0f), 255);
    // The ray along -x runs its full length out of the grid's chunk, so it cannot run at all.
    EXPECT_EQ(Byte(-200.0f, 200.0f), 255);
}

TEST_F(FogOfWarRayTest, RayThatCannotRunOpensOnlyItsStart)
{
    // Every ray ends outside the one loaded chunk.
    Place(400.0f, 400.0f, 1000.0f);
    Step();
    EXPECT_EQ(Byte(400.0f, 400.0f), 0);
    // Traced as if stopped at the world origin, the rays would open the line towards it.
    EXPECT_EQ(Byte(200.0f, 200.0f), 255);
    EXPECT_EQ(Byte(100.0f, 100.0f), 255);
}

} // namespace
