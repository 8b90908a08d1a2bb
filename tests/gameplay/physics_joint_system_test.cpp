// Joints of an entity's bodies: made by the body builder, driven by the joint system, and removed with
// a "joint_break" when the world destroys them.

#include "component_framework/entityserializer/entity_binary.h"
#include "component_updators/physics/physics_joint_system.h"
#include "components/physics/physics_shape_component.h"
#include "components/player/controls_component.h"
#include "named_events_probe.h"
#include "physics/rigid_bodies/box2d_converts.h"
#include "physics_systems_fixture.h"

#include <box2d/b2_mouse_joint.h>
#include <box2d/b2_revolute_joint.h>
#include <gtest/gtest.h>

namespace {

using ZEF::Entity;

class PhysicsJointSystemTest : public PhysicsSystemsFixture
{
protected:
    void SetUp() override
    {
        PhysicsSystemsFixture::SetUp();
        mJoints = std::make_unique<PhysicsJointSystem>(GetGlobalEventManager(), mEntities.get());
        mJoints->InitSelf();
        JointFrame();
    }
    void TearDown() override
    {
        mEntities->DestroyAllEntities();
        PhysicsSystemsFixture::TearDown();
        mJoints.reset();
    }
    // Two shape bodies of uids 1 and 2 joined by a joint component; the joint is made by the second.
    Entity* Pair(PhysicsJointComponent** joint_out)
    {
        Entity* entity = mEntities->CreateEntity();
        entity->SetPosition({200.0f, 100.0f});
        mEntities->AddComponent(entity, new PhysicsShapeComponent(), false);
        auto* joint = new PhysicsJointComponent();
        joint->body1_id = 1;
        joint->body2_id = 2;
        mEntities->AddComponent(entity, joint, false);
        for (int uid : {1, 2}) {
            auto* body = new PhysicsBodyComponent();
            body->uid = uid;
            mEntities->AddComponent(entity, body, true);
        }
        HandBuffers();
        HandBuffer<PhysicsJointComponent>(*mJoints);
        *joint_out = joint;
        return entity;
    }
    void JointFrame() { mJoints->Update(1.0f / 60.0f); }

    std::unique_ptr<PhysicsJointSystem> mJoints;
};

TEST_F(PhysicsJointSystemTest, TheSecondBodyMakesTheJointAndTheMotorFollowsControlsOrItsOwnSpeed)
{
    PhysicsJointComponent* joint = nullptr;
    Entity* entity = Pair(&joint);
    ASSERT_NE(joint->mJoint, nullptr);
    ASSERT_EQ(joint->mJoint->GetType(), e_revoluteJoint);
    auto* revolute = static_cast<b2RevoluteJoint*>(joint->mJoint);
    auto* controls = new ControlsComponent();
    mEntities->AddComponent(entity, controls, false);

    struct Case
    {
        bool left, right, motor;
        float expected_speed;
    };
    const Case cases[] = {{true, false, false, 250.0f},
                          {false, true, false, -250.0f},
                          {false, false, false, 0.0f},
                          {true, false, true, 7.0f}};
    joint->mMotorSpeed = 7.0f;
    joint->mMaxMotorTorque = 3.0f;
    for (const Case& c : cases) {
        controls->mButtonDownLeft = c.left;
        controls->mButtonDownRight = c.right;
        joint->mMotorEnabled = c.motor;
        JointFrame();
        EXPECT_FLOAT_EQ(revolute->GetMotorSpeed(), c.expected_speed);
        EXPECT_EQ(revolute->IsMotorEnabled(), c.motor);
    }
    EXPECT_FLOAT_EQ(revolute->GetMaxMotorTorque(), 3.0f);

    // Removing the component switches the live joint's motor off and leaves the joint.
    mEntities->RemoveComponent(entity, joint);
    EXPECT_FALSE(revolute->IsMotorEnabled());
    EXPECT_EQ(mBodies->GetPhysicsWorld().GetWorld()->GetJointCount(), 1);
}

// The motor is set every frame, and each setting wakes both bodies, even when nothing changed.
TEST_F(PhysicsJointSystemTest, EveryFramesMotorSettingWakesBothBodies)
{
    PhysicsJointComponent* joint = nullptr;
    Pair(&joint);
    ASSERT_NE(joint->mJoint, nullptr);
    b2Body* a = joint->mJoint->GetBodyA();
    b2Body* b = joint->mJoint->GetBodyB();
    for (int frame = 0; frame < 2; ++frame) {
        a->SetAwake(false);
        b->SetAwake(false);
        JointFrame();
        EXPECT_TRUE(a->IsAwake()) << frame;
        EXPECT_TRUE(b->IsAwake()) << frame;
    }
}

TEST_F(PhysicsJointSystemTest, AJointGoneWithItsBodyRemovesTheComponentWithOneJointBreak)
{
    PhysicsJointComponent* joint = nullptr;
    Entity* entity = Pair(&joint);
    ASSERT_NE(joint->mJoint, nullptr);
    NamedEvents events;
    // Disabling a body component destroys its body, and the joint goes with it.
    mEntities->GetFirstComponent<PhysicsBodyComponent>(entity)->SetEnabled(entity, false);
    JointFrame();
    EXPECT_EQ(events.names, std::vector<std::string>{"joint_break"});
    EXPECT_EQ(mEntities->GetFirstComponentIncludingDisabled<PhysicsJointComponent>(entity), nullptr);
    JointFrame();
    EXPECT_EQ(events.names.size(), 1u);
    EXPECT_TRUE(mJoints->mBroken.empty()) << "forgotten at the end of each pass";
}

TEST_F(PhysicsJointSystemTest, AJointDestroyedWhileItsComponentIsDisabledIsNeverFollowed)
{
    PhysicsJointComponent* joint = nullptr;
    Entity* entity = Pair(&joint);
    joint->SetEnabledRaw(false);
    ASSERT_TRUE(mBodies->GetPhysicsWorld().DestroyJoint(joint->mJoint));
    EXPECT_EQ(joint->mJoint, nullptr);
    JointFrame();
    joint->SetEnabledRaw(true);
    NamedEvents events;
    JointFrame();
    EXPECT_TRUE(events.names.empty());
    mEntities->RemoveComponent(entity, joint);
}

// The lantern hangs by a grid joint from its ring's cell (3, 0). A cell chipped off its foot leaves it
// hanging from the joint that the cell world made anew, and its component follows that joint without a
// word; with the ring's cell chipped off, the joint is not made anew and breaks.
TEST_F(PhysicsJointSystemTest, ALanternThatLosesACellHangsOnUnlessItLosesTheNailsCell)
{
    struct Case
    {
        const char* what;
        int32_t cell_x, cell_y;
        bool breaks;
    };
    const Case cases[] = {{"a cell of its foot", 3, 7, false}, {"the ring's cell at the nail", 3, 0, true}};
    for (const Case& c : cases) {
        Entity* lantern = Load("data/entities/props/lantern.xml", 200.0f, 100.0f);
        HandBuffer<PhysicsJointComponent>(*mJoints);
        auto* joint = mEntities->GetFirstComponent<PhysicsJointComponent>(lantern);
        b2Body* body = mEntities->GetFirstComponent<PhysicsBodyComponent>(lantern)->mBody;
        ASSERT_NE(joint->mJoint, nullptr) << c.what;
        const b2Vec2 nail = Box2DToWorld(joint->mJoint->GetAnchorB());
        EXPECT_FLOAT_EQ(nail.x, 200.0f) << "the body's left-top corner is 3 cells to the left";
        EXPECT_FLOAT_EQ(nail.y, 96.0f);
        NamedEvents events;
        grid::IntMap chip(1, 1);
        mBodies->DestroyPhysicsBlocks(197 + c.cell_x, 96 + c.cell_y, chip);
        JointFrame();
        if (c.breaks) {
            EXPECT_EQ(events.names, std::vector<std::string>{"joint_break"}) << c.what;
            EXPECT_EQ(mEntities->GetFirstComponentIncludingDisabled<PhysicsJointComponent>(lantern), nullptr);
            EXPECT_EQ(body->GetJointList(), nullptr) << c.what;
        } else {
            EXPECT_TRUE(events.names.empty()) << c.what;
            ASSERT_EQ(mEntities->GetFirstComponent<PhysicsJointComponent>(lantern), joint) << c.what;
            ASSERT_NE(body->GetJointList(), nullptr) << c.what;
            EXPECT_EQ(joint->mJoint, body->GetJointList()->joint) << "the world's new joint";
            EXPECT_EQ(body->GetJointList()->next, nullptr) << "the old one is gone";
            const b2Vec2 still = Box2DToWorld(joint->mJoint->GetAnchorB());
            EXPECT_FLOAT_EQ(still.x, nail.x);
            EXPECT_FLOAT_EQ(still.y, nail.y);
        }
        mEntities->DestroyEntity(lantern);
        ZEF::FlushDeferredComponentDeletes();
    }
}

// A lantern saved mid-swing comes back nailed at the same point of the world and of its body: the nail's
// offset is in the body's own frame, and its cell is looked for there.
TEST_F(PhysicsJointSystemTest, ALanternSavedTurnedComesBackNailedWhereItHung)
{
    for (const float angle : {0.7f, -2.4f}) {
        Entity* lantern = Load("data/entities/props/lantern.xml", 200.0f, 100.0f);
        HandBuffer<PhysicsJointComponent>(*mJoints);
        b2Body* body = mEntities->GetFirstComponent<PhysicsBodyComponent>(lantern)->mBody;
        // Swung about the nail (200, 96), the ring's top corner 3 cells right of the body's left-top corner.
        const b2Vec2 nail(200.0f, 96.0f);
        const b2Vec2 origin = nail - b2Mul(b2Rot(angle), b2Vec2(3.0f, 0.0f));
        mBodies->GetPhysicsWorld().SetTransform(body, WorldToBox2D(origin), angle);
        Frame();
        JointFrame();
        b2Joint* before = mEntities->GetFirstComponent<PhysicsJointComponent>(lantern)->mJoint;
        ASSERT_NE(before, nullptr) << angle;
        const b2Vec2 held = Box2DToWorld(before->GetAnchorA());
        network_utils::CSerialSaver saver;
        SerializeEntity(lantern, mEntities.get(), saver);
        mEntities->DestroyEntity(lantern);
        ZEF::FlushDeferredComponentDeletes();

        network_utils::CSerialLoader loader(saver.mBuffer);
        lantern = mEntities->CreateEntity();
        DeserializeEntity(lantern, mEntities.get(), loader);
        HandBuffers();
        HandBuffer<PhysicsJointComponent>(*mJoints);
        b2Joint* after = mEntities->GetFirstComponent<PhysicsJointComponent>(lantern)->mJoint;
        ASSERT_NE(after, nullptr) << angle;
        for (const b2Vec2& anchor : {Box2DToWorld(after->GetAnchorA()), Box2DToWorld(after->GetAnchorB())}) {
            EXPECT_NEAR(anchor.x, held.x, 0.05f) << angle;
            EXPECT_NEAR(anchor.y, held.y, 0.05f) << angle;
            EXPECT_NEAR(anchor.x, nail.x, 0.05f) << angle;
            EXPECT_NEAR(anchor.y, nail.y, 0.05f) << angle;
        }
        mEntities->DestroyEntity(lantern);
        ZEF::FlushDeferredComponentDeletes();
    }
}

TEST_F(PhysicsJointSystemTest, AMouseJointTargetMovesByItsDeltaEachFrame)
{
    PhysicsJointComponent* joint = nullptr;
    Entity* entity = Pair(&joint);
    PhysicsBodyComponent* body = mEntities->GetFirstComponent<PhysicsBodyComponent>(entity);
    b2MouseJointDef def;
    def.bodyA = mBodies->GetGroundBody();
    def.bodyB = body->mBody;
    def.target = body->mBody->GetPosition();
    def.maxForce = 10.0f;
    auto* mouse = new PhysicsJointComponent();
    mouse->mJoint = mBodies->GetPhysicsWorld().CreateJoint(def);
    mouse->delta_x = 10.0f;
    mEntities->AddComponent(entity, mouse, true);
    const b2Vec2 before = static_cast<b2MouseJoint*>(mouse->mJoint)->GetTarget();
    JointFrame();
    const b2Vec2 after = static_cast<b2MouseJoint*>(mouse->mJoint)->GetTarget();
    EXPECT_NEAR(after.x - before.x, 10.0f / 60.0f, 1e-5f);
    EXPECT_FLOAT_EQ(after.y, before.y);
}

} // namespace
