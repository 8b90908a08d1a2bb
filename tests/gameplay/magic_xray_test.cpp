// X-ray: the fog in open air cleared over 26 frames and the x-ray killed in the 26th, ground cleared
// only to 219, and biomes whose fog stays.

#include "component_framework/entity_manager_templates.h"
#include "component_framework/event_manager.h"
#include "component_updators/material_interaction/magic_xray_system.h"
#include "gameplay_utils/contexts/sprite_world_context.h"
#include "grid/files/world_sim.h"
#include "grid/files/world_tree.h"
#include "grid/generation/biome.h"
#include "support/log_capture.h"

#include <gtest/gtest.h>
#include <memory>

namespace {

// Drives MagicXRaySystem over a bare fog map, with no grid world. SetUp publishes the fixture's
// own fog, world tree and biome through the global sprite world context, XRay places an x-ray and
// hands its buffer to the system, and the tests step Update and read the fog bytes back, where 0
// is fully cleared.
class MagicXRayTest : public LogCapture
{
protected:
    void SetUp() override
    {
        LogCapture::SetUp();
        InitEntitySystem(false);
        mEntities = std::make_unique<ZEF::EntityManager>(GetGlobalEventManager());
        mSystem = std::make_unique<MagicXRaySystem>(GetGlobalEventManager(), mEntities.get());
        mSystem->InitSelf();
        mSim.mMap.Fill(200);
        SpriteWorldContext& context = GetSpriteWorldContext();
        context = SpriteWorldContext();
        context.world_sim = &mSim;
        context.world_tree = &mTree;
        // The position is ignored, so changing mBiome changes the whole map at once. The lambda
        // captures this, which is one reason the context must not outlive the test.
        context.biome_at = [this](float, float) { return &mBiome; };
    }
    void TearDown() override
    {
        // The context holds raw pointers to this fixture's members, so it is emptied before they
        // go.
        GetSpriteWorldContext() = SpriteWorldContext();
        mEntities->DestroyAllEntities();
        ZEF::FlushDeferredComponentDeletes();
        mSystem.reset();
        mEntities.reset();
        LogCapture::TearDown();
    }
    uint32_t XRay(float x, float y)
    {
        ZEF::Entity* entity = mEntities->CreateEntity();
        entity->SetPosition({x, y});
        mEntities->AddComponent(entity, new MagicXRayComponent(), true);
        mSystem->SetComponentBuffer(mEntities->GetComponentBuffer(GetComponentTypeId<MagicXRayComponent>()));
        // Gives an id and not a pointer, because the system kills the entity and a lookup by id
        // then yields null.
        return EntityRegistry::AddEntity(entity);
    }
    int Fog(float x, float y) { return *mSim.GetCellAt({x, y}); }

    // 64 x 64 blocks of 32 cells: world x and y from -1024 to 1023.
    grid::WorldSim mSim{0, 64, 64};
    grid::WorldTree mTree;
    Biome mBiome;
    std::unique_ptr<ZEF::EntityManager> mEntities;
    std::unique_ptr<MagicXRaySystem> mSystem;
};

TEST_F(MagicXRayTest, OpenAirClearsOverTwentySixFramesAndTheXRayEnds)
{
    const uint32_t id = XRay(0.0f, 0.0f);
    for (int32_t frame = 1; frame <= 25; ++frame) {
        mSystem->Update(1.0f / 60.0f);
        ASSERT_NE(EntityRegistry::GetEntity(id), nullptr) << "frame " << frame;
    }
    mSystem->Update(1.0f / 60.0f);
    EXPECT_EQ(EntityRegistry::GetEntity(id), nullptr) << "killed in frame 26";
    // The points lie at the centre and close to the edges of the cleared square, in different
    // quadrants, so a sweep that missed a side would show.
    const float points[][2] = {{0.0f, 0.0f}, {-255.0f, -255.0f}, {-127.0f, 255.0f}, {255.0f, 1.0f}};
    for (const auto& p : points) {
        EXPECT_EQ(Fog(p[0], p[1]), 0) << p[0] << ", " << p[1];
    }
    EXPECT_EQ(Fog(600.0f, 600.0f), 200) << "outside the square";
}

TEST_F(MagicXRayTest, GroundClearsToItsDimValueAndHeavyFogStays)
{
    // The test above has no chunk in the tree and its fog falls to 0. Here a chunk full of 255
    // stands for ground, and the fog stops at 219.
    mTree.CreateChunk(grid::WorldTree::SlotAt(0, 0))->bytes.fill(255);
    mSim.mMap.Fill(255);
    XRay(0.0f, 0.0f);
    mSystem->Update(1.0f / 60.0f);
    EXPECT_EQ(Fog(0.0f, 0.0f), 219);
    EXPECT_EQ(Fog(-300.0f, 0.0f), 255) << "not reached yet";
    EXPECT_EQ(XRayClearValue(64), 110);

    mSim.mMap.Fill(200);
    mBiome.fog_of_war_type = FOG_OF_WAR_TYPE::HEAVY_NO_CLEAR;
    XRay(-300.0f, -300.0f);
    // Thirty frames exceed the 26 a full sweep takes, so the fog is kept by the biome's type and
    // not by an unfinished sweep.
    for (int32_t frame = 0; frame < 30; ++frame) {
        mSystem->Update(1.0f / 60.0f);
    }
    EXPECT_EQ(Fog(-300.0f, -300.0f), 200);
}

} // namespace
