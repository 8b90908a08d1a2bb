// The body that holds up the rigid-body step is frozen: the step's work is its touching contacts at a
// fixed rate, and the moving body in most of them becomes static once the work passes the tunable. The
// frame start also hands on how long the step it waited for took.
#include "grid/core/tile_outline_tracer.h"
#include "grid/update/grid_world_thread_impl.h"
#include "grid/update/grid_world_threaded.h"
#include "grid/update/terrain_tiles.h"
#include "grid/world/grid_world.h"
#include "physics/bridge/physics_bridge.h"
#include "physics/cell_bodies/cell_body_world.h"
#include "physics/rigid_bodies/physics_world.h"
#include "support/data_set_materials.h"
#include "support/log_capture.h"

#include <box2d/b2_body.h>
#include <chrono>
#include <functional>
#include <gtest/gtest.h>
#include <memory>
#include <string>
#include <thread>
#include <vector>

namespace {

// Runs a grid world of one 512 by 512 chunk together with its rigid bodies, to check which body
// freezes, what a frame start reports, what a wait for the locked world logs and how an area gives
// up its terrain. Box makes the bodies and Frames advances the grid world, which drives the
// rigid-body step. The freeze settings are globals shared by all tests, so the destructor sets
// them again after each one.
class StuckBodyTest : public LogCapture
{
protected:
    StuckBodyTest() : world(nullptr, false, 512, 512, nullptr, &DataSetMaterials())
    {
        world.GetChunkMap()->SetChunk(ChunkCoord(0, 0), new GridChunk(512, 512));
        bodies = std::make_unique<grid::CellBodyWorld>(world);
    }
    ~StuckBodyTest() override
    {
        // Done here rather than at the end of the freeze test, because a failed ASSERT leaves a
        // test early and would carry its changed settings into the next one.
        BOX2D_FREEZE_STUCK_BODIES = true;
        BOX2D_THREAD_MAX_WAIT_IN_MS = 12.0f;
        bodies.reset();
    }
    b2Body* Box(int32_t x, int32_t y, int32_t w, int32_t h, const std::string& material)
    {
        // A mask filled with ones makes the body a solid w by h rectangle.
        grid::IntMap mask(w, h);
        mask.Fill(1);
        return bodies->CreatePhysicsBody(x, y, mask, DataSetMaterials().GetType(material), true, nullptr);
    }
    void Frames(int32_t n)
    {
        for (int32_t i = 0; i < n; ++i) {
            world.Update(1.0f / 60.0f);
        }
    }
    int32_t Frozen() const
    {
        int32_t frozen = 0;
        for (b2Body* body : bodies->GetBodies()) {
            // Counts by the bridge's flag and not by body type, so a body that is static for
            // another reason does not count. Each listed body must have a bridge.
            frozen += GetPhysicsBridge(body)->mFrozenAsStuck ? 1 : 0;
        }
        return frozen;
    }

    // Declared before bodies, which is built on it, so that it is destroyed after them.
    grid::GridWorld world;
    std::unique_ptr<grid::CellBodyWorld> bodies;
};

TEST_F(StuckBodyTest, TheBodyInMostContactsFreezesOnceTheStepsWorkPassesTheTunable)
{
    // Ground across the whole chunk in rows 300 to 319. The plank starts in rows 290 to 295 and
    // the block in rows 280 to 287 above it, so both fall a few cells and come to rest as a stack.
    for (int32_t x = 0; x < 512; ++x) {
        for (int32_t y = 300; y < 320; ++y) {
            world.CreateCell(x, y, DataSetMaterials().GetType("rock"), true);
        }
    }
    b2Body* plank = Box(100, 290, 40, 6, "wood");
    b2Body* block = Box(115, 280, 8, 8, "stone");
    ASSERT_NE(plank, nullptr);
    ASSERT_NE(block, nullptr);
    Frames(90); // a few contacts: far below the default's work
    EXPECT_EQ(Frozen(), 0);

    // Counted while both bodies still move; the comparison settles which of them has to freeze
    // below.
    bodies->CountStepContacts();
    const int32_t plank_contacts = GetPhysicsBridge(plank)->mStepContacts;
    const int32_t block_contacts = GetPhysicsBridge(block)->mStepContacts;
    ASSERT_GT(plank_contacts, block_contacts) << "the plank lies on the ground and under the block";
    ASSERT_GT(block_contacts, 0);
    EXPECT_GT(bodies->GetStepWorkMilliseconds(), 0.0);
    EXPECT_LT(bodies->GetStepWorkMilliseconds(), BOX2D_THREAD_MAX_WAIT_IN_MS);

    // Switched off, no work freezes anything.
    BOX2D_FREEZE_STUCK_BODIES = false;
    // At a limit of zero the work of any touching contact is too much, so only the switch can hold
    // the freeze back.
    BOX2D_THREAD_MAX_WAIT_IN_MS = 0.0f;
    Frames(2);
    EXPECT_EQ(Frozen(), 0);
    EXPECT_EQ(plank->GetType(), b2_dynamicBody);

    BOX2D_FREEZE_STUCK_BODIES = true;
    // One frame freezes one body: the plank with the most contacts turns static, while the block
    // stays dynamic although it has contacts too.
    Frames(1);
    EXPECT_EQ(plank->GetType(), b2_staticBody);
    EXPECT_TRUE(GetPhysicsBridge(plank)->mFrozenAsStuck);
    EXPECT_EQ(block->GetType(), b2_dynamicBody);
    EXPECT_EQ(Frozen(), 1);
}

TEST_F(StuckBodyTest, WithoutContactsOfMovingBodiesNothingFreezes)
{
    b2Body* falling = Box(100, 100, 8, 8, "stone");
    ASSERT_NE(falling, nullptr);
    // No frame has run and there is no ground, so no contact is counted and the work is exactly
    // zero, not merely small.
    bodies->CountStepContacts();
    EXPECT_EQ(bodies->GetStepWorkMilliseconds(), 0.0);
    EXPECT_EQ(bodies->FreezeStuckBody(), nullptr);
    EXPECT_EQ(falling->GetType(), b2_dynamicBody);
}

TEST_F(StuckBodyTest, EachFrameStartHandsOnTheDurationOfTheStepItWaitedFor)
{
    ASSERT_NE(Box(100, 100, 8, 8, "stone"), nullptr);
    std::vector<float> handed;
    // The sink refers to a local vector, so no frame may begin after this test body returns.
    bodies->SetStepTimeSink([&handed](float milliseconds) { handed.push_back(milliseconds); });
    Frames(3);
    // Read before BeginFrame, so that it is the duration of the step that call waits for.
    const float last_step = bodies->GetBox2DWorld()->GetProfile().step;
    bodies->BeginFrame();
    // Three values from the three updates and a fourth from the direct BeginFrame.
    ASSERT_EQ(handed.size(), 4u);
    EXPECT_EQ(handed.back(), last_step);
}

// A wait for the locked world that outlasts the report time logs the grid world's place on every further
// pass, with the line of the step that waits, whatever file the code lives in.
TEST_F(StuckBodyTest, LongWaitsForTheLockedWorldReportTheGridWorldsPlaceAndLine)
{
    b2Body* held = Box(100, 100, 8, 8, "stone");
    b2Body* other = Box(120, 100, 8, 8, "stone");
    ASSERT_NE(held, nullptr);
    ASSERT_NE(other, nullptr);
    b2Joint* joint = bodies->CreateJointBetween(GetPhysicsBridge(held)->mCells.front(), held,
                                                GetPhysicsBridge(other)->mCells.front(), other, 1, false);
    ASSERT_NE(joint, nullptr);
    grid::TerrainTile* tile = world.GetTerrainTiles().GetTile(ChunkCoord(0, 0));
    ASSERT_NE(tile, nullptr);
    // With a report time of zero a short wait is already long enough to be logged.
    bodies->SetLockReportSeconds(0.0);
    struct Case
    {
        // Names the case in failure messages only; line is the full text of one report, with its
        // newline.
        const char* step;
        std::function<void()> call;
        const char* line;
    };
    // The order matters for the joint: BreakJoints must leave it standing, because the fourth case
    // destroys it through the captured pointer.
    const std::vector<Case> cases{
        {"freeze", [this] { bodies->FreezeStuckBody(); }, "Locked at: source/grid/gridworld: 262\n"},
        {"joints", [this] { bodies->BreakJoints(); }, "Locked at: source/grid/gridworld: 669\n"},
        {"creation", [this] { Box(200, 100, 4, 4, "stone"); }, "Locked at: source/grid/gridworld: 972\n"},
        {"joint", [this, joint] { bodies->DestroyJoint(joint); }, "Locked at: source/grid/gridworld: 1954\n"},
        {"area terrain", [this, tile] { bodies->ReleaseTerrainBodies(*tile); },
         "Locked at: source/grid/gridworld_threaded: 807\n"},
    };
    PhysicsWorld& physics = bodies->GetPhysicsWorld();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.step);
        // Drops what was logged before, since the log of this case may hold nothing but its own
        // line.
        TakeLog();
        // Set before the call so that it finds the world locked. The call waits on this thread, so
        // a second one has to clear the flag.
        physics.mStepJobActive = true;
        std::thread unlocker([&physics] {
            std::this_thread::sleep_for(std::chrono::milliseconds(30));
            physics.mStepJobActive = false;
        });
        c.call();
        // Joined before the assertions, because returning with a joinable thread would end the
        // program, and before the next case, whose flag a late unlocker would clear.
        unlocker.join();
        const std::string log = TakeLog();
        const std::string line = c.line;
        // An empty log would pass the remainder check and skip the loop, so at least one report is
        // required first.
        ASSERT_GE(log.size(), line.size());
        // The number of passes depends on timing, so only whole repeats are required: the freeze
        // line has 38 characters, and a log of 114 would be three reports.
        ASSERT_EQ(log.size() % line.size(), 0u) << log.substr(0, 200);
        for (size_t at = 0; at < log.size(); at += line.size()) {
            EXPECT_EQ(log.substr(at, line.size()), line);
        }
    }
}

// An area giving up its terrain takes the tile's bodies out of the rigid-body world and clears the tile.
TEST_F(StuckBodyTest, AnAreaReleasingItsTerrainDestroysTheTilesBodiesAndClearsIt)
{
    grid::TerrainTile* tile = world.GetTerrainTiles().GetTile(ChunkCoord(0, 0));
    // Entries are indexed x + y * 64, so these two, 650 and 651, are neighbours in one row.
    tile->support.GetData()[10 + 10 * 64] = grid::kSupportGround;
    tile->support.GetData()[11 + 10 * 64] = grid::kSupportGround;
    // The entries were written directly, so the tile has to be marked for the coming frames to
    // build its bodies.
    world.GetTerrainTiles().MarkTileDirty(ChunkCoord(0, 0));
    Frames(2);
    // The two neighbours form a single body, which is why the world's count drops by exactly one
    // below.
    ASSERT_EQ(tile->bodies.size(), 1u);
    const int32_t bodies_before = bodies->GetBox2DWorld()->GetBodyCount();
    grid::GridWorldThreaded* area = world.GetThreadImpl()->GetOrCreateArea(0, 0);
    // The area must hold this very tile, or the release would say nothing about the bodies counted
    // here.
    ASSERT_EQ(area->mTerrainTile, tile);
    area->ReleaseTerrainBodies();
    EXPECT_TRUE(tile->bodies.empty());
    EXPECT_EQ(bodies->GetBox2DWorld()->GetBodyCount(), bodies_before - 1);
    EXPECT_EQ(tile->support.GetData()[10 + 10 * 64], 0);
    EXPECT_EQ(tile->support.GetData()[11 + 10 * 64], 0);
}

} // namespace
