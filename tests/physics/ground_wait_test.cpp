// A body made where the ground's collision cannot be built yet waits for it: the chunk beside that
// ground is not loaded, so its area never runs its terrain pass, and the body, resting on the ground as
// one brought back from a save does, would fall through it meanwhile.
#include "grid/cells/cell.h"
#include "grid/update/grid_world_thread_impl.h"
#include "grid/world/grid_world.h"
#include "physics/box2d_converts.h"
#include "physics/cell_body_world.h"
#include "physics/physics_bridge.h"
#include "support/data_set_materials.h"
#include "support/log_capture.h"
#include "utils/random/random.h"
#include "utils/xml/xml_file_io.h"
#include "zoru/desktop/platform_desktop.h"
#include "zoru/iplatform.h"

#include <algorithm>
#include <box2d/b2_body.h>
#include <gtest/gtest.h>
#include <memory>

namespace {

class GroundWaitTest : public LogCapture
{
protected:
    GroundWaitTest() : previous(zoru::IPlatform::SetInstance(&platform))
    {
        kuvo::SetXmlFileIO(nullptr);
        SetGlobalRandomSeed(12345.0);
        // One chunk: the areas within 32 cells of its east edge lack their neighbour and never update.
        world = std::make_unique<grid::GridWorld>(nullptr, false, 512, 512, nullptr, &DataSetMaterials());
        world->GetChunkMap()->SetChunk(ChunkCoord(0, 0), new GridChunk(512, 512));
        bodies = std::make_unique<grid::CellBodyWorld>(*world);
    }
    ~GroundWaitTest() override
    {
        bodies.reset();
        world.reset();
        zoru::IPlatform::SetInstance(previous);
    }
    void Floor(int32_t x0, int32_t x1)
    {
        for (int32_t y = 300; y < 310; ++y) {
            for (int32_t x = x0; x < x1; ++x) {
                world->CreateCell(x, y, DataSetMaterials().GetType("rock"), true);
            }
        }
    }
    // The bottom of the body's cells (world y).
    static float Bottom(b2Body* body) { return Box2DToWorld(body->GetPosition()).y + 6.0f; }

    zoru::PlatformLinux platform;
    zoru::IPlatform* previous;
    std::unique_ptr<grid::GridWorld> world;
    std::unique_ptr<grid::CellBodyWorld> bodies;
};

TEST_F(GroundWaitTest, ABodyOverGroundWhoseCollisionCannotBeBuiltWaitsAndOneElsewhereLands)
{
    Floor(100, 160);
    Floor(450, 510);
    for (int32_t i = 0; i < 30; ++i) {
        world->Update(1.0f / 60.0f);
    }
    grid::IntMap mask(6, 6);
    mask.Fill(1);
    // One just on its floor, as a body brought back resting on the ground; the other falls onto its own.
    b2Body* waiting =
        bodies->CreatePhysicsBody(480, 294, mask, DataSetMaterials().GetType("wood"), false, nullptr);
    b2Body* landing =
        bodies->CreatePhysicsBody(130, 270, mask, DataSetMaterials().GetType("wood"), false, nullptr);
    ASSERT_NE(waiting, nullptr);
    ASSERT_NE(landing, nullptr);
    for (int32_t i = 0; i < 120; ++i) {
        world->Update(1.0f / 60.0f);
    }
    EXPECT_NEAR(Bottom(waiting), 300.0f, 0.5f) << "it fell into the floor under it";
    EXPECT_FALSE(waiting->IsEnabled());
    EXPECT_GT(Bottom(landing), 299.0f) << "it did not land";
    EXPECT_LT(Bottom(landing), 301.5f) << "it sank into its floor";
    EXPECT_TRUE(landing->IsEnabled());
    for (const grid::CSolidCell* cell : GetPhysicsBridge(landing)->mCells) {
        EXPECT_TRUE(cell->mInGrid);
    }
}

// Made before its chunk, a body has no cell in the grid; it waits, and once the chunk is there and the
// ground's collision not yet, the clean-up of buried bodies does not take it for buried.
TEST_F(GroundWaitTest, ABodyMadeBeforeItsChunkWaitsForItAndIsNotTakenForBuried)
{
    for (int32_t i = 0; i < 5; ++i) {
        world->Update(1.0f / 60.0f);
    }
    grid::IntMap mask(6, 6);
    mask.Fill(1);
    b2Body* body = bodies->CreatePhysicsBody(540, 280, mask, DataSetMaterials().GetType("wood"), false, nullptr);
    ASSERT_NE(body, nullptr);
    for (int32_t i = 0; i < 5; ++i) {
        world->Update(1.0f / 60.0f);
    }
    ASSERT_FALSE(body->IsEnabled());
    world->GetChunkMap()->SetChunk(ChunkCoord(1, 0), new GridChunk(512, 512));
    SetFastRandSeed(3);
    // The clean-up runs one call in a hundred or so.
    for (int32_t i = 0; i < 3000; ++i) {
        bodies->ReleaseTinyBodies(0);
    }
    const std::vector<b2Body*>& left = bodies->GetBodies();
    ASSERT_NE(std::find(left.begin(), left.end(), body), left.end()) << "taken for buried";
    // As a finished chunk wakes its areas.
    world->GetThreadImpl()->ActivateAreaAt({540, 280});
    for (int32_t i = 0; i < 5; ++i) {
        world->Update(1.0f / 60.0f);
    }
    EXPECT_TRUE(body->IsEnabled());
    for (const grid::CSolidCell* cell : GetPhysicsBridge(body)->mCells) {
        EXPECT_TRUE(cell->mInGrid);
    }
}

} // namespace
