// The services around the world layer: coordinates, the lock wait, fixture removal, box queries,
// filters from materials, point velocities, the weld target and the hold of a body made static.
#include "grid/cells/cell_data.h"
#include "physics/bridge/physics_bridge.h"
#include "physics/cell_bodies/body_queries.h"
#include "physics/rigid_bodies/box2d_converts.h"
#include "physics/rigid_bodies/physics_world.h"
#include "physics/rigid_bodies/world_lock.h"
#include "support/log_capture.h"

#include <atomic>
#include <box2d/b2_common.h>
#include <box2d/b2_polygon_shape.h>
#include <gtest/gtest.h>
#include <string>
#include <thread>

namespace {

b2Body* MakeBoxBody(PhysicsWorld& world, b2BodyType type, b2Vec2 at, int fixtures = 1)
{
    b2BodyDef def;
    def.type = type;
    def.position = at;
    b2Body* body = world.CreateBody(def);
    for (int i = 0; i < fixtures; ++i) {
        b2PolygonShape box;
        box.SetAsBox(0.5f, 0.5f, {0.1f * i, 0.0f}, 0.0f);
        world.CreateFixture(body, &box, 1.0f);
    }
    return body;
}

} // namespace

TEST(Box2DConverts, StartValuesThenTheCellWorldsOwn)
{
    // Runs first in its process under ctest: the record holds its start values until a world sets it.
    if (GetBox2DConverts().rate.x == 6.0) {
        // Under the start values the Box2D origin lies at pixel 256 on both axes. The block is
        // skipped when an earlier test in the same process has already set other values.
        const Box2DPoint origin = Box2DToWorld(Box2DPoint{0.0, 0.0});
        EXPECT_EQ(origin.x, 256.0);
        EXPECT_EQ(origin.y, 256.0);
    }
    // The converts are shared by the whole process, so these values stay in force for whatever
    // runs afterwards. A world of 1024 pixels has its middle, 512, at the Box2D origin.
    SetBox2DConvertsForWorld(1024, 1024);
    const Box2DPoint center = WorldToBox2D(Box2DPoint{512.0, 512.0});
    EXPECT_EQ(center.x, 0.0);
    EXPECT_EQ(center.y, 0.0);
    // The corners are floats (51.2), so the double rate is 10 up to float rounding; the b2Vec2 form is
    // exact.
    EXPECT_EQ(Box2DToWorld(b2Vec2(1.0f, 0.0f)), b2Vec2(522.0f, 512.0f));
    EXPECT_NEAR(Box2DToWorld(Box2DPoint{1.0, 0.0}).x, 522.0, 1e-5);
    // Scale conversions never add the offset.
    EXPECT_EQ(Box2DToWorldScale(b2Vec2(1.0f, -2.0f)), b2Vec2(10.0f, -20.0f));
    // A length is only divided by the rate, 25 / 10 = 2.5; a position would also lose the offset
    // of 512.
    EXPECT_EQ(WorldToBox2DScale(25.0f), 2.5f);
    const kuvo::math::CVector2<float> p(100.25f, 700.5f);
    // Going there and back rounds twice in float, so the result is compared with a tolerance.
    const kuvo::math::CVector2<float> back = Box2DToWorld(WorldToBox2D(p));
    EXPECT_NEAR(back.x, p.x, 1e-3f);
    EXPECT_NEAR(back.y, p.y, 1e-3f);
}

// Gives the wait tests the captured log. TakeLog also empties it, so each check sees only what was
// logged since the one before.
class WorldLockWait : public LogCapture
{
};

// Past the report time every further pass of the wait logs the caller's place again.
TEST_F(WorldLockWait, ALongWaitLogsItsPlaceOnEveryPassAndEndsWhenTheWorldUnlocks)
{
    PhysicsWorld world({0.0f, 10.0f});
    // Setting the flag by hand locks the world without any job, so the length of the wait depends
    // on the thread below alone.
    world.mStepJobActive = true;
    // The lock lasts about 80 ms, well past the report time, which leaves room for several passes
    // of the wait.
    std::thread unlocker([&world] {
        std::this_thread::sleep_for(std::chrono::milliseconds(80));
        world.mStepJobActive = false;
    });
    WaitForUnlockedWorld(&world, "mover.cpp", 65, 0.01);
    // The thread uses the world by reference and has to end before the world does. Destroying a
    // thread that was not joined would also terminate the program.
    unlocker.join();
    EXPECT_FALSE(world.IsLocked());
    const std::string line = "Locked at: mover.cpp: 65\n";
    const std::string log = TakeLog();
    // The number of passes depends on timing, so the test asks for at least two lines and then
    // checks that the log is made of whole copies of that line and nothing else.
    ASSERT_GE(log.size(), 2 * line.size());
    ASSERT_EQ(log.size() % line.size(), 0u);
    for (size_t at = 0; at < log.size(); at += line.size()) {
        EXPECT_EQ(log.substr(at, line.size()), line);
    }
}

// Joining the step logs the caller's place only when the join took longer than the report time.
TEST_F(WorldLockWait, AJoinOfTheStepLogsItsPlaceOnlyAfterTheReportTime)
{
    PhysicsWorld world({0.0f, 10.0f});
    WaitForWorldStep(&world, "walker.cpp", 57, 3.5);
    EXPECT_EQ(TakeLog(), "");
    // Any elapsed time, even zero, is more than -1, so this join reports although no step was
    // queued.
    WaitForWorldStep(&world, "walker.cpp", 57, -1.0);
    EXPECT_EQ(TakeLog(), "Locked at: walker.cpp: 57\n");
    // Without a world there is nothing to join, and the place is not logged even with this limit.
    WaitForWorldStep(nullptr, "walker.cpp", 57, -1.0);
    EXPECT_EQ(TakeLog(), "");
}

TEST(BodyFixtures, DestroyBodyFixturesRemovesEveryFixture)
{
    PhysicsWorld world({0.0f, 10.0f});
    // Three fixtures, so a loop that lost its place after the first removal would leave some
    // behind.
    b2Body* body = MakeBoxBody(world, b2_dynamicBody, {0.0f, 0.0f}, 3);
    DestroyBodyFixtures(&world, body, __FILE__, __LINE__);
    EXPECT_EQ(body->GetFixtureList(), nullptr);
}

TEST(BodyHold, AHeldBodyIsLetGoOnceAndOnlyItsOwnTypeChanges)
{
    PhysicsWorld world({0.0f, 10.0f});
    b2Body* crate = MakeBoxBody(world, b2_dynamicBody, {0.0f, 0.0f});
    b2Body* lift = MakeBoxBody(world, b2_kinematicBody, {5.0f, 0.0f});
    EXPECT_FALSE(ReleaseBodyHold(nullptr));
    // The result tells whether a hold was set, not whether the type changed.
    EXPECT_FALSE(ReleaseBodyHold(crate)) << "never held";

    SetBodyStatic(crate, true);
    // The static type and the hold are set by separate calls. The release undoes both: it clears
    // the hold and turns the static body dynamic again.
    SetBodyHold(crate, true);
    EXPECT_EQ(crate->GetType(), b2_staticBody);
    EXPECT_TRUE(ReleaseBodyHold(crate));
    EXPECT_EQ(crate->GetType(), b2_dynamicBody);
    EXPECT_FALSE(ReleaseBodyHold(crate)) << "the hold was cleared";

    // Not static: releasing leaves the type as it is.
    SetBodyHold(lift, true);
    EXPECT_TRUE(ReleaseBodyHold(lift));
    // A release that made every held body dynamic would break the kinematic one here.
    EXPECT_EQ(lift->GetType(), b2_kinematicBody);
}

TEST(BodyQueries, QueryListsEachBodyOnceAndLeavesStaticBodiesOutUnlessAsked)
{
    PhysicsWorld world({0.0f, 10.0f});
    // All three fixtures lie in the box, so a query that added a body per fixture would list this
    // one three times.
    b2Body* crate = MakeBoxBody(world, b2_dynamicBody, {0.0f, 0.0f}, 3);
    b2Body* ground = MakeBoxBody(world, b2_staticBody, {0.5f, 0.0f});
    b2Body* lift = MakeBoxBody(world, b2_kinematicBody, {-0.5f, 0.0f});
    // Far outside the box, so it must not turn up in any of the lists.
    MakeBoxBody(world, b2_dynamicBody, {50.0f, 50.0f});
    b2AABB box;
    box.lowerBound.Set(-1.0f, -1.0f);
    box.upperBound.Set(1.0f, 1.0f);

    std::vector<b2Body*> found;
    QueryPhysicsAABB(box, world.GetWorld(), false, found);
    EXPECT_EQ(found.size(), 2u);
    EXPECT_NE(std::find(found.begin(), found.end(), crate), found.end());
    EXPECT_NE(std::find(found.begin(), found.end(), lift), found.end());
    const std::vector<b2Body*> first = found;
    // The vector still holds the first result. Getting the same two bodies, not four, shows that
    // the query replaces the contents.
    QueryPhysicsAABB(box, world.GetWorld(), false, found);
    EXPECT_EQ(found, first);
    QueryPhysicsAABB(box, world.GetWorld(), true, found);
    EXPECT_EQ(found.size(), 3u);
    // The static body is expected at the end of the list, although it was created before the lift.
    EXPECT_EQ(found.back(), ground);
}

TEST(BodyQueries, FixturesBoxIsTheUnionOrTheInvertedEmptyBox)
{
    PhysicsWorld world({0.0f, 10.0f});
    b2Body* body = MakeBoxBody(world, b2_dynamicBody, {2.0f, 3.0f}, 2);
    const b2AABB box = GetBodyFixturesAABB(body);
    EXPECT_NEAR(box.lowerBound.x, 1.5f, 0.02f);
    // The second box is shifted by 0.1, so the right edge is 2 + 0.1 + 0.5 = 2.6. The tolerance
    // covers Box2D's thin polygon skin, but not the wider margin of its broad-phase boxes.
    EXPECT_NEAR(box.upperBound.x, 2.6f, 0.02f);
    b2BodyDef def;
    const b2AABB empty = GetBodyFixturesAABB(world.CreateBody(def));
    // A union that starts from this box takes over the first real box unchanged. A caller must
    // check for it before using it as a region, as its lower corner lies above its upper one.
    EXPECT_EQ(empty.lowerBound, b2Vec2(b2_maxFloat, b2_maxFloat));
    EXPECT_EQ(empty.upperBound, b2Vec2(-b2_maxFloat, -b2_maxFloat));
}

TEST(BodyQueries, FilterFromMaterialEachLaterRuleOverridesAndAnUnchangedFilterAnswersFalse)
{
    grid::CellData wood;
    grid::CellData loose;
    loose.solid_collide_with_self = false;
    grid::CellData ground;
    ground.solid_static_type = 1;
    grid::PhysicsBridge pass;
    pass.mPassThrough = 1;
    const struct
    {
        const grid::CellData* material;
        bool shape_body;
        const grid::PhysicsBridge* bridge;
        uint16_t category;
        uint16_t mask;
    } cases[] = {
        {nullptr, false, nullptr, 2, 0xFFFF}, {&loose, false, nullptr, 16, 7},
        {&wood, false, nullptr, 2, 0xFFFF},   {&ground, false, nullptr, 1, 0xFFFF},
        {&loose, true, nullptr, 8, 13},       {&ground, true, &pass, 32, 1},
    };
    for (const auto& c : cases) {
        b2Filter filter;
        // An unusual group value, to show that the update writes the category and mask alone.
        filter.groupIndex = -3;
        const bool first = UpdateBodyFilterFromMaterial(filter, c.material, c.shape_body, c.bridge);
        EXPECT_EQ(filter.categoryBits, c.category);
        EXPECT_EQ(filter.maskBits, c.mask);
        EXPECT_EQ(filter.groupIndex, -3);
        // The plain static material asks for just what a new filter already holds, so even the
        // first call reports no change.
        EXPECT_EQ(first, !(c.category == 1 && c.mask == 0xFFFF)); // Box2D's default filter is 1 / 0xFFFF
        EXPECT_FALSE(UpdateBodyFilterFromMaterial(filter, c.material, c.shape_body, c.bridge));
    }
}

TEST(BodyQueries, BodyFixtureFilterKeepsTheGroup)
{
    PhysicsWorld world({0.0f, 10.0f});
    b2Body* body = MakeBoxBody(world, b2_dynamicBody, {0.0f, 0.0f}, 2);
    b2Filter start;
    start.groupIndex = 7;
    // Only the head of the list gets group 7, and this group must survive the new category and
    // mask.
    body->GetFixtureList()->SetFilterData(start);
    SetBodyFixtureFilter(body);
    for (b2Fixture* f = body->GetFixtureList(); f; f = f->GetNext()) {
        // Category 0x30 is 16 + 32 and mask 0x05 is 1 + 4. They share no bit, so two fixtures with
        // this filter do not collide unless a common positive group forces it.
        EXPECT_EQ(f->GetFilterData().categoryBits, 0x0030);
        EXPECT_EQ(f->GetFilterData().maskBits, 0x0005);
    }
    EXPECT_EQ(body->GetFixtureList()->GetFilterData().groupIndex, 7);
}

TEST(BodyQueries, PointVelocityAddsTheSpinAroundTheCentreOfMass)
{
    PhysicsWorld world({0.0f, 10.0f});
    b2Body* body = MakeBoxBody(world, b2_dynamicBody, {3.0f, 4.0f});
    body->SetLinearVelocity({1.0f, 2.0f});
    body->SetAngularVelocity(2.0f);
    // The point is an offset from the centre of mass, not a world position. Spin 2 at (1, 0) adds
    // (0, 2), giving (1, 4); at (0, 1) it adds (-2, 0), giving (-1, 2).
    const auto v = GetPointVelocity(body, {1.0f, 0.0f}); // one unit right of the centre
    EXPECT_FLOAT_EQ(v.x, 1.0f);
    EXPECT_FLOAT_EQ(v.y, 4.0f);
    const auto up = GetPointVelocity(body, {0.0f, 1.0f});
    EXPECT_FLOAT_EQ(up.x, -1.0f);
    EXPECT_FLOAT_EQ(up.y, 2.0f);
}

TEST(BodyQueries, WeldTargetMovesAnchorAOfANewJointAndWakesBodyB)
{
    PhysicsWorld world({0.0f, 10.0f});
    b2Body* ground = MakeBoxBody(world, b2_staticBody, {1.0f, 0.0f});
    b2Body* held = MakeBoxBody(world, b2_dynamicBody, {0.0f, 0.0f});
    b2WeldJointDef def;
    def.Initialize(ground, held, {0.0f, 0.0f});
    auto* joint = static_cast<b2WeldJoint*>(world.CreateJoint(def));
    // Put to sleep first, so that the later check proves the call woke it.
    held->SetAwake(false);
    // The old joint is replaced, and the count of 1 below shows it is gone, so the old pointer
    // must not be used after this.
    b2WeldJoint* moved = SetWeldTarget(&world, joint, {3.0f, 2.0f});
    ASSERT_NE(moved, nullptr);
    // The target is a world position and the anchor is local to body A: (3, 2) less the ground's
    // (1, 0) is (2, 2).
    EXPECT_EQ(moved->GetLocalAnchorA(), b2Vec2(2.0f, 2.0f));
    EXPECT_EQ(moved->GetLocalAnchorB(), b2Vec2(0.0f, 0.0f));
    EXPECT_TRUE(held->IsAwake());
    EXPECT_EQ(world.GetWorld()->GetJointCount(), 1);
    world.mInStep = true;
    // Replacing a joint changes the world, so it is refused during a step, and null tells the
    // caller that no new joint exists.
    EXPECT_EQ(SetWeldTarget(&world, moved, {0.0f, 0.0f}), nullptr);
    world.mInStep = false;
}
