// Contact recording during the step and processing on the main thread: the record cap, records of
// destroyed fixtures, impact stamps and the loudness threshold, and the destruction observers.
#include "grid/cells/cell_data.h"
#include "physics/bridge/physics_bridge.h"
#include "physics/contacts/impact_audio.h"
#include "physics/contacts/physics_listener.h"
#include "physics/rigid_bodies/body_reference.h"
#include "physics/rigid_bodies/box2d_converts.h"
#include "physics/rigid_bodies/physics_world.h"

#include <box2d/b2_polygon_shape.h>
#include <box2d/b2_revolute_joint.h>
#include <deque>
#include <gtest/gtest.h>

namespace {

// A world with the listener installed, a static floor whose top is at y = 0, and bodies with bridges.
class ContactScene
{
public:
    ContactScene() : world({0.0f, 0.0f})
    {
        // The listener serves twice: as contact listener it records during the step, as
        // destruction listener it learns which fixtures, joints and bodies go away.
        world.SetContactListener(&listener);
        world.SetDestructionListener(&listener);
        b2BodyDef def;
        floor = world.CreateBody(def);
        b2PolygonShape box;
        // The box has half-height 1 around y = 1, so it spans y = 0 to 2, and y grows downwards.
        // Its half-width of 6000 leaves room for a row of thousands of crates.
        box.SetAsBox(6000.0f, 1.0f, {0.0f, 1.0f}, 0.0f);
        world.CreateFixture(floor, &box, 0.0f);
        // 10 pixels per unit exactly.
        SetBox2DWorldSize(1000.0f, 1000.0f);
        // 1000 pixels over the 100 units from -50 to 50 give the rate of 10.
        SetBox2DConverts({-50.0, -50.0}, {50.0, 50.0});
    }
    // A half-unit box at x, by default resting on the floor, moving down at `speed`.
    b2Body* Crate(float x, float speed, grid::PhysicsCollisionListener* reaction = nullptr, float y = -0.496f)
    {
        // The body and the test keep pointers to the bridge. A deque leaves its elements where
        // they are when it grows at the end; a vector would move them and leave those pointers
        // dangling.
        bridges.emplace_back();
        grid::PhysicsBridge& bridge = bridges.back();
        bridge.mCollisionListener = reaction;
        b2BodyDef def;
        def.type = b2_dynamicBody;
        // With the default y of -0.496 the bottom edge lies at 0.004, just inside the floor, so
        // the contact already touches in the first step.
        def.position.Set(x, y);
        def.linearVelocity.Set(0.0f, speed);
        b2Body* body = world.CreateBody(def, &bridge);
        bridge.mBody = body;
        b2PolygonShape box;
        box.SetAsBox(0.5f, 0.5f);
        world.CreateFixture(body, &box, 1.0f);
        return body;
    }
    void Step() { world.Step(kPhysicsTimeStep, kPhysicsVelocityIterations, kPhysicsPositionIterations); }

    // Declared before the world, which holds a pointer to it, so it is built first and destroyed
    // last.
    grid::PhysicsListener listener;
    PhysicsWorld world;
    b2Body* floor = nullptr;
    std::deque<grid::PhysicsBridge> bridges;
};

// Keeps copies of the records, because the listener empties its own list when it processes them.
class CountingReaction : public grid::PhysicsCollisionListener
{
public:
    void OnCollision(const grid::PhysicsContactRecord& record) override { records.push_back(record); }
    std::vector<grid::PhysicsContactRecord> records;
};

class CountingObserver : public grid::PhysicsDestructionListener
{
public:
    void OnJointDestroyed(b2Joint*) override { ++joints; }
    void OnBodyDestroyed(b2Body*) override { ++bodies; }
    int joints = 0;
    int bodies = 0;
};

} // namespace

TEST(PhysicsListener, OnlyTheFirst4096ContactsOfAStepAreRecordedAndProcessed)
{
    ContactScene scene;
    for (int i = 0; i < 5000; ++i) {
        // Crates are 1 wide and 1.5 apart, from x = -3700 to 3798.5, so each touches the floor but
        // no neighbour. That offers 5000 contacts for 4096 places.
        scene.Crate(i * 1.5f - 3700.0f, 0.5f);
    }
    scene.Step();
    EXPECT_EQ(scene.listener.GetRecordCount(), grid::kMaxContactRecords);
    // The argument is the frame number written into the bridges. Counting the bridges that carry
    // 77 shows how many records were processed; the other 904 crates stay unstamped.
    scene.listener.ProcessContacts(77);
    int stamped = 0;
    for (const grid::PhysicsBridge& bridge : scene.bridges) {
        stamped += bridge.mLastImpactFrame == 77 ? 1 : 0;
    }
    EXPECT_EQ(stamped, 4096);
    EXPECT_EQ(scene.listener.GetRecordCount(), 0u);
    // Processing emptied the list, and the contacts still persist, so the next step fills it to
    // the cap again.
    scene.Step();
    EXPECT_EQ(scene.listener.GetRecordCount(), grid::kMaxContactRecords);
}

TEST(PhysicsListener, StaticFixturesAreNullAndOnlyANewPointStampsTheBridge)
{
    ContactScene scene;
    b2Body* crate = scene.Crate(0.0f, 1.0f);
    scene.Step();
    // Box2D may update a contact again in its time-of-impact pass, which records it once more.
    ASSERT_GE(scene.listener.GetRecordCount(), 1u);
    // This is a reference into the listener's list, so it is read before ProcessContacts empties
    // that list.
    const grid::PhysicsContactRecord& record = scene.listener.GetRecord(0);
    EXPECT_TRUE(record.new_point);
    EXPECT_EQ(record.fixture_a == nullptr, record.a_static);
    EXPECT_EQ(record.fixture_b == nullptr, record.b_static);
    // Exactly one side is the floor. The test leaves open which one, as the order of the pair is
    // Box2D's choice.
    EXPECT_NE(record.a_static, record.b_static);
    scene.listener.ProcessContacts(5);
    EXPECT_EQ(GetPhysicsBridge(crate)->mLastImpactFrame, 5);
    // 1 unit per second times 10 pixels per unit is 10. Only the size is compared, not the sign.
    EXPECT_FLOAT_EQ(std::abs(GetPhysicsBridge(crate)->mLastImpactVelocity.y), 10.0f);

    scene.Step(); // the contact persists: recorded, but no new point
    ASSERT_GE(scene.listener.GetRecordCount(), 1u);
    for (uint32_t i = 0; i < scene.listener.GetRecordCount(); ++i) {
        EXPECT_FALSE(scene.listener.GetRecord(i).new_point);
    }
    scene.listener.ProcessContacts(6);
    // The second frame number, 6, must not replace the 5 of the first touch.
    EXPECT_EQ(GetPhysicsBridge(crate)->mLastImpactFrame, 5);
}

TEST(PhysicsListener, ARecordOfAFixtureDestroyedAfterTheStepIsDropped)
{
    ContactScene scene;
    CountingReaction reaction;
    b2Body* reacting = scene.Crate(0.0f, 1.0f, &reaction);
    // Two crates in the air, overlapping each other only.
    b2Body* plain = scene.Crate(10.0f, 1.0f, nullptr, -20.0f);
    // At 0.9 apart, two crates of width 1 overlap by 0.1, which gives the second record of this
    // step.
    b2Body* other = scene.Crate(10.9f, 1.0f, nullptr, -20.0f);
    scene.Step();
    ASSERT_GE(scene.listener.GetRecordCount(), 2u);
    EXPECT_FALSE(scene.listener.IsFixtureDestroyed(nullptr)); // nothing destroyed yet
    scene.world.DestroyBody(reacting);
    scene.world.DestroyBody(plain);
    // The answer for null changes once something has been destroyed. Null is also what a record
    // holds for a static side, so the static flags are what tells the two apart.
    EXPECT_TRUE(scene.listener.IsFixtureDestroyed(nullptr));
    scene.listener.ProcessContacts(9);
    EXPECT_TRUE(reaction.records.empty());
    // The crate that touched the destroyed one is still stamped through their shared record.
    EXPECT_EQ(GetPhysicsBridge(other)->mLastImpactFrame, 9);
}

TEST(PhysicsListener, AnImpactOfExactly20PixelsPerSecondIsNotLoud)
{
    CollisionEventTable events;
    // One material pair is filled in: wood against wood gives the event collision/wood.
    events.LoadText(",wood\nwood,collision/wood\n");
    RecordingImpactAudioOutput output;
    ImpactAudio audio(&events, nullptr, &output);
    grid::CellData wood;
    wood.audio_physics_material_solid = 1;
    const struct
    {
        // At 10 pixels per unit, 2.0 is exactly 20 pixels per second and stays silent, while 2.1
        // is 21 and plays one sound.
        float speed;
        size_t sounds;
    } cases[] = {{2.0f, 0}, {2.1f, 1}};
    for (const auto& c : cases) {
        // A fresh scene for each speed makes the touch a new point again; a persisting contact
        // would not count as an impact.
        ContactScene scene;
        scene.listener.SetImpactAudio(&audio);
        b2Body* crate = scene.Crate(0.0f, c.speed);
        GetPhysicsBridge(crate)->mMaterial = &wood;
        scene.Step();
        // The audio object and its output are shared by both cases, so the list is cleared and the
        // clock moved on before each.
        output.played.clear();
        output.game_time += 1.0;
        scene.listener.ProcessContacts(1);
        // The stamp is written in both cases: the threshold decides about the sound alone.
        EXPECT_EQ(GetPhysicsBridge(crate)->mLastImpactFrame, 1) << c.speed;
        EXPECT_EQ(output.played.size(), c.sounds) << c.speed;
    }
}

TEST(PhysicsListener, ObserversHearOfBridgedBodiesAndEveryJointOncePerRegistration)
{
    ContactScene scene;
    CountingObserver observer;
    scene.listener.AddDestructionListener(&observer);
    // Adding the same observer again has no further effect: the bridged body below is counted
    // once, not twice.
    scene.listener.AddDestructionListener(&observer);
    b2Body* bridged = scene.Crate(0.0f, 0.0f);
    b2BodyDef def;
    def.type = b2_dynamicBody;
    b2Body* plain = scene.world.CreateBody(def);
    b2RevoluteJointDef joint;
    joint.Initialize(bridged, plain, {0.0f, 0.0f});
    scene.world.CreateJoint(joint);

    scene.world.DestroyBody(plain);
    // This body was created without a bridge, so its destruction is not passed on, though that of
    // its joint is.
    EXPECT_EQ(observer.bodies, 0);
    EXPECT_EQ(observer.joints, 2); // once for the body, once for the joint's own destruction
    scene.world.DestroyBody(bridged);
    EXPECT_EQ(observer.bodies, 1);
}

TEST(PhysicsListener, EachWorldHasItsOwnObservers)
{
    ContactScene first;
    ContactScene second;
    CountingObserver observer;
    first.listener.AddDestructionListener(&observer);
    // The world without the observer goes first, so a listener list shared between worlds would
    // already show here as a count of 1.
    second.world.DestroyBody(second.Crate(0.0f, 0.0f));
    EXPECT_EQ(observer.bodies, 0);
    first.world.DestroyBody(first.Crate(0.0f, 0.0f));
    EXPECT_EQ(observer.bodies, 1);
}

TEST(PhysicsListener, BodyAreaIsEachShapesOwnAreaAlsoAtDensityZero)
{
    ContactScene scene;
    b2BodyDef def;
    def.type = b2_dynamicBody;
    b2Body* a = scene.world.CreateBody(def);
    b2Body* b = scene.world.CreateBody(def);
    b2PolygonShape box;
    box.SetAsBox(1.0f, 0.5f);
    // Density 0 gives the fixture no mass, so the area has to come from the shape: 2 by 1 is 2.
    scene.world.CreateFixture(a, &box, 0.0f);
    scene.world.CreateFixture(b, &box, 3.0f);
    EXPECT_FLOAT_EQ(grid::GetBodyArea(a), 2.0f);
    b2RevoluteJointDef joint;
    joint.Initialize(a, b, {0.0f, 0.0f});
    scene.world.CreateJoint(joint);
    scene.world.CreateJoint(joint);
    // The sum is 2 for a itself plus 2 for b through each joint. A body is added per joint,
    // without a check for repeats.
    EXPECT_FLOAT_EQ(grid::GetBodyAreaWithJointed(a), 6.0f); // two joints: b counts twice
}
