// The rigid-body layer around b2World: body numbers, refusals while locked, the destruction order,
// the density rule, the shape checks, the guards around the step and the force sums kept for the caps.
#include "physics/bridge/physics_bridge.h"
#include "physics/rigid_bodies/body_reference.h"
#include "physics/rigid_bodies/physics_world.h"
#include "physics/rigid_bodies/polygon_shapes.h"
#include "support/log_capture.h"
#include "utils/jobs/job_queue.h"

#include <atomic>
#include <box2d/b2_circle_shape.h>
#include <box2d/b2_polygon_shape.h>
#include <box2d/b2_revolute_joint.h>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <gtest/gtest.h>
#include <limits>
#include <string>
#include <thread>
#include <vector>

namespace {

// The body sits at the origin and has no fixtures. Two bodies made this way overlap as soon as
// both get a shape. The result is null while the world is locked.
b2Body* MakeBody(PhysicsWorld& world, b2BodyType type = b2_dynamicBody, grid::PhysicsBridge* bridge = nullptr)
{
    b2BodyDef def;
    def.type = type;
    return world.CreateBody(def, bridge);
}

b2Fixture* AddBox(PhysicsWorld& world, b2Body* body, float half, float density)
{
    // The sides are twice `half`, so the area is 4 * half * half: 1 for 0.5 and 4 for 1.0. The
    // density passes through the world's own rule, and a refused fixture comes back as null.
    b2PolygonShape box;
    box.SetAsBox(half, half);
    return world.CreateFixture(body, &box, density);
}

// Writes down every callback in the order the world makes them.
class OrderListener : public PhysicsWorldListener
{
public:
    // Box2D's own destruction listener has callbacks for joints and fixtures only; the one for
    // bodies belongs to the world layer.
    void SayGoodbye(b2Body*) override { calls.push_back("body"); }
    void SayGoodbye(b2Joint*) override { calls.push_back("joint"); }
    void SayGoodbye(b2Fixture*) override { calls.push_back("fixture"); }
    std::vector<std::string> calls;
};

} // namespace

namespace {

// The process's first bodies are numbered 2 and 3, and the next after a destroy 4: 0 when all hold.
int FailuresOfTheFirstBodyIds()
{
    int failures = 0;
    // Plain checks in place of the test macros: this runs in a child process, where a failed
    // expectation would not reach the parent. The parent sees the exit code, and the messages go
    // to stderr.
    const auto check = [&failures](bool holds, const char* what) {
        if (!holds) {
            std::fprintf(stderr, "failed: %s\n", what);
            ++failures;
        }
    };
    // The counter holds the last number given out, so a start of 1 makes the first body 2.
    check(PeekLastBodyId() == 1, "no body before");
    PhysicsWorld world({0.0f, 10.0f});
    b2Body* first = MakeBody(world);
    b2Body* second = MakeBody(world);
    check(GetBodyId(first) == 2u, "the first body is 2");
    check(GetBodyId(second) == 3u, "the second body is 3");
    check(world.DestroyBody(first), "the first body is destroyed");
    // A destroyed body's number is not given out again: 2 is free here, yet the next is 4. An old
    // number can therefore not come to mean a newer body.
    check(GetBodyId(MakeBody(world)) == 4u, "the next body is 4");
    return failures;
}

} // namespace

// Body numbers run on for the process: this runs in a process of its own (the thread-safe death-test
// style starts the test program anew for the statement), whatever ran before it.
TEST(PhysicsWorldIdsDeathTest, FirstBodiesOfTheProcessAre2Then3And4AfterADestroy)
{
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    // The function's failure count becomes the exit code, so 0 means that all five checks held.
    EXPECT_EXIT(std::exit(FailuresOfTheFirstBodyIds()), ::testing::ExitedWithCode(0), "");
}

TEST(PhysicsWorldIds, ARefusedCreateWhileTheStepFlagIsSetConsumesNoNumber)
{
    PhysicsWorld world({0.0f, 10.0f});
    // Earlier tests may have used up numbers, so the test compares with this one and not with a
    // fixed value.
    const uint32_t before = GetBodyId(MakeBody(world));
    world.mStepJobActive = true;
    EXPECT_TRUE(world.IsLocked());
    EXPECT_EQ(MakeBody(world), nullptr);
    world.mStepJobActive = false;
    // Exactly one more than before: the refused call in between returned null without taking a
    // number.
    EXPECT_EQ(GetBodyId(MakeBody(world)), before + 1);
    // Zero stands for no body, which cannot clash with a real number as those start at 2.
    EXPECT_EQ(GetBodyId(nullptr), 0u);
}

TEST(PhysicsWorldLock, EveryChangeIsRefusedWhileLockedAndNullIsFine)
{
    PhysicsWorld world({0.0f, 10.0f});
    b2Body* a = MakeBody(world);
    b2Body* b = MakeBody(world);
    AddBox(world, a, 1.0f, 1.0f);
    b2RevoluteJointDef joint_def;
    joint_def.Initialize(a, b, {0.0f, 0.0f});
    b2Joint* joint = world.CreateJoint(joint_def);
    ASSERT_NE(joint, nullptr);

    // This is the second of the two flags that lock the world: it marks a running step, while
    // mStepJobActive marks a queued one. Either is enough for a refusal.
    world.mInStep = true;
    EXPECT_EQ(MakeBody(world), nullptr);
    EXPECT_EQ(AddBox(world, a, 1.0f, 1.0f), nullptr);
    EXPECT_EQ(world.CreateJoint(joint_def), nullptr);
    EXPECT_FALSE(world.DestroyBody(a));
    EXPECT_FALSE(world.DestroyJoint(joint));
    // These three calls return nothing, so the only sign of a refusal is the unchanged body, which
    // is checked below.
    world.DestroyFixture(a, a->GetFixtureList());
    world.SetTransform(a, {5.0f, 5.0f}, 1.0f);
    world.SetType(a, b2_staticBody);
    // The list still holds exactly one fixture: the second box was not added and the first was not
    // removed.
    EXPECT_EQ(a->GetFixtureList()->GetNext(), nullptr);
    EXPECT_NE(a->GetFixtureList(), nullptr);
    EXPECT_EQ(a->GetPosition(), b2Vec2(0.0f, 0.0f));
    EXPECT_EQ(a->GetType(), b2_dynamicBody);
    world.mInStep = false;

    // Destroying null counts as success. False is kept for a refusal, so a caller can take it to
    // mean that the object still exists.
    EXPECT_TRUE(world.DestroyBody(nullptr));
    EXPECT_TRUE(world.DestroyJoint(nullptr));
    world.DestroyFixture(a, nullptr);
    // Still the two bodies from the start, as the refused calls neither made nor destroyed one.
    EXPECT_EQ(world.GetWorld()->GetBodyCount(), 2);
}

TEST(PhysicsWorldDestroy, ABodyGoesBeforeItsJointsTwiceAndThenItsFixtures)
{
    PhysicsWorld world({0.0f, 10.0f});
    OrderListener listener;
    world.SetDestructionListener(&listener);
    b2Body* a = MakeBody(world);
    b2Body* b = MakeBody(world);
    AddBox(world, a, 1.0f, 1.0f);
    AddBox(world, a, 0.5f, 1.0f);
    b2RevoluteJointDef joint_def;
    joint_def.Initialize(a, b, {0.0f, 0.0f});
    world.CreateJoint(joint_def);

    ASSERT_TRUE(world.DestroyBody(a));
    // The body is announced first, while its joints and fixtures still exist, so a listener can
    // still look at them. The one joint is announced twice, so a listener has to cope with hearing
    // of the same joint again. The last two entries are the two boxes.
    EXPECT_EQ(listener.calls, (std::vector<std::string>{"body", "joint", "joint", "fixture", "fixture"}));
    // The surviving body must not keep a link to the destroyed joint.
    EXPECT_EQ(b->GetJointList(), nullptr);
}

TEST(PhysicsWorldDestroy, GetBodyNeverHandsOutADestroyedBodyWithOrWithoutABridge)
{
    PhysicsWorld world({0.0f, 10.0f});
    grid::PhysicsBridge bridge;
    // One table serves the whole process, so the test uses the numbers it returns and assumes no
    // fixed ones.
    grid::b2BodyReference* table = grid::b2BodyReference::GetSingletonPtr();
    b2Body* bridged = MakeBody(world, b2_dynamicBody, &bridge);
    b2Body* plain = MakeBody(world);
    const uint32_t bridged_id = table->AddBody(bridged);
    const uint32_t plain_id = table->AddBody(plain);
    EXPECT_EQ(GetPhysicsBridge(bridged), &bridge);
    EXPECT_EQ(table->GetBody(plain_id), plain);
    EXPECT_EQ(table->GetBody(0), nullptr);

    world.DestroyBody(bridged);
    world.DestroyBody(plain);
    // Code may keep a number longer than the body lives. The lookup then gives null and not a
    // dangling pointer, and this must hold for bodies without a bridge too.
    EXPECT_EQ(table->GetBody(bridged_id), nullptr);
    EXPECT_EQ(table->GetBody(plain_id), nullptr);
}

TEST(PhysicsWorldFixtures, DensitiesAboveOneAreTenths)
{
    PhysicsWorld world({0.0f, 10.0f});
    const struct
    {
        float written;
        float stored;
    } cases[] = {{0.75f, 0.75f}, {1.0f, 1.0f}, {2.0f, 0.2f}, {5.0f, 0.5f}};
    for (const auto& c : cases) {
        b2Body* body = MakeBody(world);
        b2Fixture* fixture = AddBox(world, body, 1.0f, c.written);
        ASSERT_NE(fixture, nullptr);
        EXPECT_FLOAT_EQ(fixture->GetDensity(), c.stored) << c.written;
        // The box is 2 by 2, so the mass is 4 times the stored density: 0.8 for a written 2. The
        // mass is already up to date when CreateFixture returns.
        EXPECT_FLOAT_EQ(body->GetMass(), 4.0f * c.stored) << c.written;
    }
}

TEST(PhysicsWorldFixtures, AShapeWithoutAreaMakesNoFixtureUnlessItHasNoDensity)
{
    PhysicsWorld world({0.0f, 10.0f});
    b2Body* body = MakeBody(world);
    // Sides of 0.0002 give an area of 0.00000004, which counts as none. Such a shape cannot carry
    // mass, so it is refused with a density but accepted without one.
    EXPECT_EQ(AddBox(world, body, 0.0001f, 1.0f), nullptr);
    EXPECT_EQ(body->GetFixtureList(), nullptr);
    EXPECT_NE(AddBox(world, body, 0.0001f, 0.0f), nullptr);

    b2PolygonShape empty; // no vertices at all
    // Here density 0 does not help: a polygon without vertices is refused in any case.
    EXPECT_EQ(world.CreateFixture(body, &empty, 0.0f), nullptr);
    b2CircleShape dot;
    dot.m_radius = 0.0f;
    EXPECT_EQ(world.CreateFixture(body, &dot, 1.0f), nullptr);
}

TEST(PhysicsWorldShapes, RectCapsuleAndCheckedPolygons)
{
    b2PolygonShape rect;
    // The arguments are the corner (1, 2) and the size 4 by 6. Vertex 2 is the opposite corner (5,
    // 8), and the centre is (3, 5).
    SetAsRect(rect, 1.0f, 2.0f, 4.0f, 6.0f);
    ASSERT_EQ(rect.m_count, 4);
    EXPECT_EQ(rect.m_vertices[2], b2Vec2(5.0f, 8.0f));
    // Edge 3 runs from the last vertex back to the first and is the left side, so its normal
    // points to negative x.
    EXPECT_EQ(rect.m_normals[3], b2Vec2(-1.0f, 0.0f));
    EXPECT_EQ(rect.m_centroid, b2Vec2(3.0f, 5.0f));

    b2PolygonShape capsule;
    SetAsCapsule(capsule, 2.0f, 1.0f, 1.0f, 0.0f); // cut fractions clamp to 0.999 and 0.001
    // Even with both fractions at their extremes the outline keeps eight vertices and still
    // reaches the full half-length of 2 and half-height of 1.
    ASSERT_EQ(capsule.m_count, 8);
    float min_x = 0.0f;
    float max_y = 0.0f;
    for (int i = 0; i < capsule.m_count; ++i) {
        min_x = std::min(min_x, capsule.m_vertices[i].x);
        max_y = std::max(max_y, capsule.m_vertices[i].y);
    }
    EXPECT_FLOAT_EQ(min_x, -2.0f);
    EXPECT_FLOAT_EQ(max_y, 1.0f);

    b2PolygonShape kept;
    SetAsRect(kept, 0.0f, 0.0f, 1.0f, 1.0f);
    const b2Vec2 line[3] = {{0.0f, 0.0f}, {1.0f, 1.0f}, {2.0f, 2.0f}};
    // These points lie 0.0001 apart, closer than the distance at which Box2D merges vertices, so
    // fewer than three remain. The points in `line` are distinct but enclose no area.
    const b2Vec2 welded[3] = {{0.0f, 0.0f}, {0.0001f, 0.0f}, {0.0f, 0.0001f}};
    EXPECT_FALSE(SetPolygonChecked(kept, line, 3));
    EXPECT_FALSE(SetPolygonChecked(kept, welded, 3));
    // Eight nearly collinear points whose hull wrap never comes back to its start: the library asserts
    // "m < 8" on them (a body split once stopped the game so).
    const b2Vec2 sliver[8] = {{-2.27529883f, -0.164188981f},  {-0.8601197f, 3.01278472f},
                              {-2.20782113f, -0.0127083389f}, {-2.29922962f, -0.217912093f},
                              {-2.32551241f, -0.276941895f},  {-0.974300325f, 2.7564764f},
                              {-1.22015214f, 2.20454741f},    {-1.7468549f, 1.02213645f}};
    EXPECT_FALSE(SetPolygonChecked(kept, sliver, 8));
    // After three refusals the unit square is still there: a failed call leaves the shape as it
    // was, so the caller can go on using the old one.
    EXPECT_EQ(kept.m_vertices[2], b2Vec2(1.0f, 1.0f));
    const b2Vec2 triangle[3] = {{0.0f, 0.0f}, {1.0f, 0.0f}, {0.0f, 1.0f}};
    EXPECT_TRUE(SetPolygonChecked(kept, triangle, 3));
    EXPECT_EQ(kept.m_count, 3);
}

TEST(PhysicsWorldStep, SpeedIsClampedTo250AlongTheSameDirection)
{
    PhysicsWorld world({0.0f, 0.0f});
    b2Body* fast = MakeBody(world);
    b2Body* limit = MakeBody(world);
    AddBox(world, fast, 0.5f, 1.0f);
    AddBox(world, limit, 0.5f, 1.0f);
    // Both bodies start at the origin and would push each other apart, which would change the
    // speeds under test.
    world.SetTransform(limit, {100.0f, 100.0f}, 0.0f);
    fast->SetLinearVelocity({180.0f, 240.0f}); // 300
    limit->SetLinearVelocity({0.0f, 250.0f});
    // A short step: at 1/60 s Box2D's own per-step translation limit (2 units) already holds bodies
    // under 120 units per second.
    world.Step(0.001f, kPhysicsVelocityIterations, kPhysicsPositionIterations);
    // 300 is cut to 250, a factor of 5/6, so (180, 240) becomes (150, 200).
    EXPECT_NEAR(fast->GetLinearVelocity().x, 150.0f, 1e-3f);
    EXPECT_NEAR(fast->GetLinearVelocity().y, 200.0f, 1e-3f);
    // A speed of exactly 250 is within the limit and must come through without any rounding, hence
    // the exact comparison.
    EXPECT_EQ(limit->GetLinearVelocity(), b2Vec2(0.0f, 250.0f));
    EXPECT_FALSE(world.IsLocked());
}

TEST(PhysicsWorldForceSums, TheSumsSinceTheStepAreCappedInDirectionAndSignAndStartAgainAfterIt)
{
    PhysicsWorld world({0.0f, 0.0f});
    b2Body* body = MakeBody(world);
    AddBox(world, body, 0.5f, 1.0f); // mass 1, inertia 1/6 about the centre
    const float inertia = body->GetInertia();
    ApplyForce(body, {12000.0f, 16000.0f}, body->GetWorldCenter() + b2Vec2(0.0f, 0.5f), true);
    ApplyTorque(body, 1000.0f, true);
    EXPECT_EQ(GetAppliedForce(body), b2Vec2(12000.0f, 16000.0f));
    // A force off the centre adds its own torque, x * Fy - y * Fx. At the offset (0, 0.5) that is
    // -6000, and with the 1000 applied directly the sum is -5000.
    EXPECT_FLOAT_EQ(GetAppliedTorque(body), -0.5f * 12000.0f + 1000.0f);

    CapAppliedForces(body, 5000.0f, 2000.0f);
    EXPECT_NEAR(GetAppliedForce(body).x, 3000.0f, 0.05f) << "20000 along (0.6, 0.8), cut to 5000";
    EXPECT_NEAR(GetAppliedForce(body).y, 4000.0f, 0.05f);
    // The second cap is an angular acceleration: it is multiplied by the inertia of 1/6, so -5000
    // is cut to about -333 and keeps its sign. With a mass of 1, the first cap reads the same as a
    // force or as an acceleration.
    EXPECT_NEAR(GetAppliedTorque(body), -2000.0f * inertia, 1e-3f);
    world.Step(kPhysicsTimeStep, kPhysicsVelocityIterations, kPhysicsPositionIterations);
    EXPECT_NEAR(body->GetLinearVelocity().x, 3000.0f / 60.0f, 1e-2f) << "the library took the capped sum";
    EXPECT_NEAR(body->GetAngularVelocity(), -2000.0f / 60.0f, 1e-2f);
    // The sums cover the time since the last step, so the step has to clear them. Otherwise old
    // forces would count against the next cap.
    EXPECT_EQ(GetAppliedForce(body), b2Vec2(0.0f, 0.0f));
    EXPECT_EQ(GetAppliedTorque(body), 0.0f);

    // Within the caps nothing changes; a static body takes nothing and sums nothing.
    ApplyForceToCenter(body, {100.0f, 0.0f}, true);
    CapAppliedForces(body, 5000.0f, 2000.0f);
    EXPECT_EQ(GetAppliedForce(body), b2Vec2(100.0f, 0.0f));
    b2Body* ground = MakeBody(world, b2_staticBody);
    ApplyForceToCenter(ground, {100.0f, 0.0f}, true);
    EXPECT_EQ(GetAppliedForce(ground), b2Vec2(0.0f, 0.0f));
}

// The statistics panel's rigid-body wait: how long the last join of a queued step waited. A step held
// 20 ms by its contact listener makes the join wait at least that long.
TEST(PhysicsWorldStep, TheLastJoinOfAQueuedStepKeepsItsWait)
{
    struct SlowContacts : b2ContactListener
    {
        void BeginContact(b2Contact* /*contact*/) override
        {
            // Runs inside the step, so the sleep makes the step itself longer.
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
        }
    } slow;
    PhysicsWorld world({0.0f, 0.0f});
    world.SetContactListener(&slow);
    AddBox(world, MakeBody(world), 0.5f, 1.0f);
    // Both boxes sit at the origin and overlap, so the step begins one contact and sleeps once.
    AddBox(world, MakeBody(world), 0.5f, 1.0f);
    // Before the first join there is no wait to report, and the value is 0.
    EXPECT_EQ(world.GetLastStepWaitMs(), 0.0f);
    JobQueue pool(1, 16);
    world.QueueStep(&pool);
    world.WaitForStep();
    // Of the contact's 20 ms, with room for a join that starts late on a loaded machine.
    const float wait = world.GetLastStepWaitMs();
    EXPECT_GE(wait, 5.0f);
    // Nothing is queued now, so this returns without touching the stored time.
    world.WaitForStep();
    EXPECT_EQ(world.GetLastStepWaitMs(), wait) << "a join without a queued step keeps the last wait";
    // The world should not keep a pointer to the local listener.
    world.SetContactListener(nullptr);
}

// Gives the force test the captured log; TakeLog returns the text and empties it.
class PhysicsWorldForces : public LogCapture
{
};

TEST_F(PhysicsWorldForces, NonFiniteForcesAndTorquesAreLoggedAndDropped)
{
    PhysicsWorld world({0.0f, 0.0f});
    b2Body* body = MakeBody(world);
    AddBox(world, body, 0.5f, 1.0f);
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const float inf = std::numeric_limits<float>::infinity();
    ApplyForceToCenter(body, {nan, 0.0f}, true);
    ApplyForce(body, {inf, 0.0f}, body->GetWorldCenter(), true);
    ApplyTorque(body, -inf, true);
    // Both force calls log the same line, once per call, and the torque has its own. The exact
    // text also shows that nothing else was logged.
    EXPECT_EQ(TakeLog(), "Box2D - b->m_force.IsValid == false\nBox2D - b->m_force.IsValid == false\n"
                         "Box2D - b->m_torque.IsValid == false\n");
    // A NaN or infinity left in the body's sum would spoil this force as well. 60 on a mass of 1
    // for 1/60 second gives a speed of exactly 1 if the earlier calls left nothing behind.
    ApplyForceToCenter(body, {60.0f, 0.0f}, true);
    world.Step(kPhysicsTimeStep, kPhysicsVelocityIterations, kPhysicsPositionIterations);
    EXPECT_TRUE(std::isfinite(body->GetPosition().x));
    EXPECT_NEAR(body->GetLinearVelocity().x, 1.0f, 1e-4f);
    // Exactly zero, as the infinite torque was dropped and not cut down to some large value.
    EXPECT_EQ(body->GetAngularVelocity(), 0.0f);
}

TEST(PhysicsWorldStep, TheQueuedStepLocksTheWorldFromTheQueueingUntilItHasRun)
{
    // Declared before the world, so the pool still exists while the world is being destroyed.
    JobQueue pool(1, 16);
    PhysicsWorld world({0.0f, 10.0f});
    b2Body* body = MakeBody(world);
    AddBox(world, body, 0.5f, 1.0f);
    // The one worker is held, so the step job waits in the queue.
    std::atomic<bool> release{false};
    pool.AddJob([&release] {
        while (!release.load()) {
            std::this_thread::yield();
        }
    });
    world.QueueStep(&pool);
    // The step has not started, yet the world is locked. Otherwise a change made between queueing
    // and running could collide with the job on the other thread.
    EXPECT_TRUE(world.IsLocked());
    EXPECT_EQ(MakeBody(world), nullptr);
    // Still at the start position, which shows that the step really is waiting behind the held
    // worker.
    EXPECT_EQ(body->GetPosition().y, 0.0f);
    // This has to come before the join: the only worker spins until it is set, and WaitForStep
    // would never return. The checks above are expectations and not assertions for the same
    // reason, as an early return would leave the worker spinning.
    release = true;
    world.WaitForStep();
    EXPECT_FALSE(world.IsLocked());
    // Gravity 10 over one step of 1/60 second: the job ran exactly once.
    EXPECT_NEAR(body->GetLinearVelocity().y, 10.0f / 60.0f, 1e-5f);
}
