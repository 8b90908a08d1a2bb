// A push on one solid cell of a body: at the cell's place, waking the body, and the world's lock.
#include "grid/cells/cell.h"
#include "physics/cell_bodies/solid_cell_force.h"
#include "physics/rigid_bodies/box2d_converts.h"
#include "physics/rigid_bodies/physics_world.h"

#include <box2d/b2_body.h>
#include <box2d/b2_polygon_shape.h>
#include <chrono>
#include <gtest/gtest.h>
#include <thread>

namespace {

// Checks that a force applied through a solid cell acts at the cell's place, wakes the sleeping
// body and respects the world's step lock. SetUp leaves a dynamic box asleep in a world without
// gravity, so any motion comes from the push. Each test ties the cell to the body itself with
// SetBody.
class SolidCellForceTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        b2BodyDef def;
        def.type = b2_dynamicBody;
        def.position = WorldToBox2D(b2Vec2(100.0f, 100.0f));
        body = world.CreateBody(def);
        b2PolygonShape box;
        box.SetAsBox(2.0f, 2.0f);
        world.CreateFixture(body, &box, 1.0f);
        // A new body starts awake; putting it to sleep lets IsAwake tell whether a push got
        // through.
        body->SetAwake(false);
        anchor.body = body;
    }

    void Step() { world.Step(kPhysicsTimeStep, 8, 3); }

    PhysicsWorld world{b2Vec2(0.0f, 0.0f)};
    b2Body* body = nullptr;
    grid::SolidCellAnchor anchor;
    // Right of the centre, so that a downward push turns the body as well.
    grid::CSolidCell cell{nullptr, anchor, 106, 100, nullptr, 0xff808080u};
    const b2Vec2 force{0.0f, 30.0f};
};

TEST_F(SolidCellForceTest, PushesAtTheCellAndWakesTheBody)
{
    cell.SetBody(body);
    ApplyForceAtSolidCell(&world, &cell, force, true);
    EXPECT_TRUE(body->IsAwake());
    Step();
    const b2Vec2 arm = WorldToBox2D(b2Vec2(106.0f, 100.0f)) - body->GetWorldCenter();
    // From rest, without gravity or damping, one step gives exactly force / mass * time step.
    EXPECT_NEAR(body->GetLinearVelocity().y, force.y / body->GetMass() * kPhysicsTimeStep, 1e-4f);
    EXPECT_NEAR(body->GetAngularVelocity(), b2Cross(arm, force) / body->GetInertia() * kPhysicsTimeStep,
                1e-4f);
    // Rules out a match of two zeros: the arm points to +x and the force to +y, so their cross
    // product is positive.
    EXPECT_GT(body->GetAngularVelocity(), 0.0f);
}

TEST_F(SolidCellForceTest, LockedWorldSkipsOrWaits)
{
    cell.SetBody(body);
    world.mInStep = true;
    // With true the call must return while the world is locked; waiting here would hang, since
    // this same thread clears mInStep later.
    ApplyForceAtSolidCell(&world, &cell, force, true);
    EXPECT_FALSE(body->IsAwake());

    std::thread pusher([this] { ApplyForceAtSolidCell(&world, &cell, force, false); });
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
    EXPECT_FALSE(body->IsAwake()); // still waiting for the step to end
    world.mInStep = false;
    // Joined before the body is read, so the push has finished.
    pusher.join();
    EXPECT_TRUE(body->IsAwake());
    Step();
    EXPECT_GT(body->GetLinearVelocity().y, 0.0f);
}

TEST_F(SolidCellForceTest, CellWithoutBodyOrWorldDoesNothing)
{
    // The cell has no body yet, although its anchor already names one.
    ApplyForceAtSolidCell(&world, &cell, force, false);
    cell.SetBody(body);
    ApplyForceAtSolidCell(nullptr, &cell, force, false);
    ApplyForceAtSolidCell(&world, nullptr, force, false);
    EXPECT_FALSE(body->IsAwake());
}

} // namespace
