// A body that the game freezes when idle (a loose clod) turns static once it is old and slow while it
// lies on something, but not while it flies: thrown up, its speed passes through nought at the top of its
// flight, and held there it would hang in the air.
#include "grid/world/grid_world.h"
#include "physics/bridge/physics_bridge.h"
#include "physics/cell_bodies/cell_body_world.h"
#include "physics/rigid_bodies/box2d_converts.h"
#include "support/data_set_materials.h"
#include "support/log_capture.h"

#include <algorithm>
#include <box2d/b2_body.h>
#include <gtest/gtest.h>
#include <memory>

namespace {

class IdleFreezeTest : public LogCapture
{
protected:
    IdleFreezeTest() : world(nullptr, false, 512, 512, nullptr, &DataSetMaterials())
    {
        world.GetChunkMap()->SetChunk(ChunkCoord(0, 0), new GridChunk(512, 512));
        bodies = std::make_unique<grid::CellBodyWorld>(world);
        for (int32_t x = 0; x < 512; ++x) {
            for (int32_t y = 400; y < 420; ++y) {
                world.CreateCell(x, y, DataSetMaterials().GetType("rock"), true);
            }
        }
    }
    ~IdleFreezeTest() override { bodies.reset(); }

    // A clod of 8 x 8 cells, long past the age at which an idle one freezes.
    b2Body* OldClod(int32_t x, int32_t y)
    {
        grid::IntMap mask(8, 8);
        mask.Fill(1);
        b2Body* body =
            bodies->CreatePhysicsBody(x, y, mask, DataSetMaterials().GetType("stone"), true, nullptr);
        if (grid::PhysicsBridge* bridge = body ? GetPhysicsBridge(body) : nullptr) {
            bridge->mFreezeWhenIdle = true;
            bridge->mCreationFrame = world.GetFrameNum() - 1000;
        }
        return body;
    }
    void Frame() { world.Update(1.0f / 60.0f); }

    grid::GridWorld world;
    std::unique_ptr<grid::CellBodyWorld> bodies;
};

TEST_F(IdleFreezeTest, AClodThrownUpFliesThroughTheTopOfItsFlightAndFreezesOnceItLiesOnTheGround)
{
    // Its top 192 cells above the ground's top, where it would lie at rest.
    b2Body* clod = OldClod(200, 200);
    ASSERT_NE(clod, nullptr);
    const float start = Box2DToWorld(clod->GetPosition()).y;
    clod->SetLinearVelocity(b2Vec2(0.0f, -8.0f));
    float highest = start;
    bool slow_in_the_air = false;
    for (int32_t i = 0; i < 600 && clod->GetType() != b2_staticBody; ++i) {
        Frame();
        highest = std::min(highest, Box2DToWorld(clod->GetPosition()).y);
        slow_in_the_air = slow_in_the_air ||
                          (clod->GetLinearVelocity().Length() < 1.0f && clod->GetContactList() == nullptr);
    }
    EXPECT_LT(highest, start - 10.0f) << "the clod never rose";
    ASSERT_TRUE(slow_in_the_air) << "the clod never slowed below the freezing speed in flight";
    ASSERT_EQ(clod->GetType(), b2_staticBody) << "the clod lying on the ground never froze";
    EXPECT_NEAR(Box2DToWorld(clod->GetPosition()).y - start, 192.0f, 3.0f) << "frozen off the ground";
}

} // namespace
