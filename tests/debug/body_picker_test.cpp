// Dragging rigid bodies with the mouse: the weld follows the mouse, a request made while the world steps
// waits for the next frame, Alt switches a body off and on, and a body destroyed while held ends the hold.
#include "debug/debug_settings.h"
#include "debug/layer/body_picker.h"
#include "debug/layer/debug_ui.h"
#include "gameplay_utils/contexts/physics_context.h"
#include "grid/cells/cell_factory.h"
#include "grid/world/grid_world.h"
#include "physics/cell_bodies/cell_body_world.h"
#include "physics/rigid_bodies/box2d_converts.h"
#include "physics/rigid_bodies/physics_world.h"

#include <box2d/box2d.h>
#include <gtest/gtest.h>
#include <memory>

namespace {

// Runs the picker against a real physics world that holds a box or two, and never advances the
// simulation, so what changes on a body comes from the picker or from the test itself. Press, Move
// and Release hand the picker a request, and Step carries it out on the world found through the
// global physics context. The fixture therefore points that context at its own worlds before each
// test and clears it afterwards. Most checks count the weld joints on the box: one while it is
// held, none otherwise. The last test takes the same path through the debug UI's mouse events and
// Update.
class BodyPickerTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        mWorld = std::make_unique<grid::GridWorld>(nullptr, false, 512, 512, nullptr, &mMaterials);
        // The body world is built on the grid world, so it is made second and destroyed first.
        mBodies = std::make_unique<grid::CellBodyWorld>(*mWorld);
        // Starts from an empty context so that nothing set by an earlier test remains in it.
        GetPhysicsContext() = PhysicsContext();
        GetPhysicsContext().grid_world = mWorld.get();
        GetPhysicsContext().bodies = mBodies.get();
    }
    void TearDown() override
    {
        mBodies.reset();
        mWorld.reset();
        // Drops the pointers to the two worlds just destroyed.
        GetPhysicsContext() = PhysicsContext();
    }
    PhysicsWorld& Physics() { return mBodies->GetPhysicsWorld(); }
    // A dynamic 10 × 10 box centred on the world point.
    b2Body* Box(float x, float y)
    {
        b2BodyDef def;
        def.type = b2_dynamicBody;
        def.position = WorldToBox2D(b2Vec2(x, y));
        b2Body* body = Physics().CreateBody(def);
        b2PolygonShape shape;
        // SetAsBox takes half the width and height, so 5 gives a side of 10.
        shape.SetAsBox(WorldToBox2DScale(5.0f), WorldToBox2DScale(5.0f));
        Physics().CreateFixture(body, &shape, 1.0f);
        return body;
    }
    int WeldsOn(b2Body* body)
    {
        int count = 0;
        // A body without joints has a null list, which counts as 0.
        for (b2JointEdge* edge = body->GetJointList(); edge; edge = edge->next) {
            count += edge->joint->GetType() == e_weldJoint ? 1 : 0;
        }
        return count;
    }

    CellFactory mMaterials;
    std::unique_ptr<grid::GridWorld> mWorld;
    std::unique_ptr<grid::CellBodyWorld> mBodies;
};

TEST_F(BodyPickerTest, TheWeldFollowsTheMouseAndGoesOnRelease)
{
    b2Body* body = Box(100.0f, 100.0f);
    DebugBodyPicker picker;
    // Off the centre but inside the box, which spans 95 to 105 on both axes.
    picker.Press({102.0f, 101.0f}, false);
    picker.Step();
    ASSERT_TRUE(picker.IsHolding());
    EXPECT_EQ(WeldsOn(body), 1);
    EXPECT_EQ(picker.GetHeldBodyId(), GetBodyId(body));

    picker.Move({150.0f, 80.0f});
    picker.Step();
    // Still exactly one weld: a move must not leave a second one behind. The assertion also guards
    // the joint list read on the next line.
    ASSERT_EQ(WeldsOn(body), 1);
    const b2Vec2 anchor = Box2DToWorld(body->GetJointList()->joint->GetAnchorA());
    EXPECT_NEAR(anchor.x, 150.0f, 0.01f);
    EXPECT_NEAR(anchor.y, 80.0f, 0.01f);

    picker.Release();
    picker.Step();
    EXPECT_FALSE(picker.IsHolding());
    EXPECT_EQ(WeldsOn(body), 0);
}

TEST_F(BodyPickerTest, RequestsDuringAStepWaitForTheNextFrame)
{
    b2Body* body = Box(100.0f, 100.0f);
    DebugBodyPicker picker;
    picker.Press({100.0f, 100.0f}, false);
    // Set by hand to stand for a world in the middle of its step, when Box2D does not allow joints
    // to be created or destroyed.
    Physics().mInStep = true;
    picker.Step();
    EXPECT_EQ(WeldsOn(body), 0);
    Physics().mInStep = false;
    picker.Step();
    EXPECT_EQ(WeldsOn(body), 1);

    picker.Release();
    Physics().mInStep = true;
    picker.Step();
    // The release is kept, not lost: the weld stays until the first Step after the flag falls.
    EXPECT_EQ(WeldsOn(body), 1);
    Physics().mInStep = false;
    picker.Step();
    EXPECT_EQ(WeldsOn(body), 0);
}

TEST_F(BodyPickerTest, AltSwitchesTheBodyAndAMissHoldsNothing)
{
    b2Body* body = Box(100.0f, 100.0f);
    DebugBodyPicker picker;
    picker.Press({100.0f, 100.0f}, true);
    picker.Step();
    EXPECT_FALSE(body->IsEnabled());
    EXPECT_FALSE(picker.IsHolding());
    // Box2D leaves disabled bodies out of its world queries, yet this second press has to find the
    // body to switch it on again.
    picker.Press({100.0f, 100.0f}, true);
    picker.Step();
    EXPECT_TRUE(body->IsEnabled());

    picker.Press({300.0f, 300.0f}, false);
    picker.Step();
    EXPECT_FALSE(picker.IsHolding());
}

TEST_F(BodyPickerTest, ABodyDestroyedWhileHeldEndsTheHold)
{
    b2Body* body = Box(100.0f, 100.0f);
    DebugBodyPicker picker;
    picker.Press({100.0f, 100.0f}, false);
    picker.Step();
    ASSERT_TRUE(picker.IsHolding());
    // Box2D destroys a body's joints along with it, so the weld the picker made is gone too.
    Physics().DestroyBody(body);
    // Another body where the old one was must not be taken for it.
    Box(100.0f, 100.0f);
    picker.Move({120.0f, 100.0f});
    picker.Step();
    EXPECT_FALSE(picker.IsHolding());
    // A release with nothing held any more must leave the picker idle.
    picker.Release();
    picker.Step();
    EXPECT_FALSE(picker.IsHolding());
}

// The debug UI's mouse drives the picker with the pick switch alone, debug mode off.
TEST_F(BodyPickerTest, TheDebugUiDragsWithThePickSwitchOnly)
{
    b2Body* body = Box(100.0f, 100.0f);
    DebugSettingsToviksDontTouchAndDontMoveToHeader& settings = *GetDebugSettingsToviks();
    settings.mDebugEnabled = false;
    DebugUIHost host;
    // Screen and world coordinates are the same here, so the mouse positions below are world
    // points.
    host.screen_to_world = [](const DebugVec2& p) { return p; };
    DebugUI ui(host);
    ui.OnMouseDown({100.0f, 100.0f}, 1);
    ui.Update(1.0f / 60.0f);
    EXPECT_EQ(WeldsOn(body), 0) << "the pick switch is off";
    settings.mBox2DMousePick = true;
    // The earlier press was made with the switch off, so the button is pressed anew.
    ui.OnMouseDown({100.0f, 100.0f}, 1);
    ui.Update(1.0f / 60.0f);
    EXPECT_EQ(WeldsOn(body), 1);
    ui.OnMouseMove({130.0f, 100.0f});
    ui.Update(1.0f / 60.0f);
    ASSERT_EQ(WeldsOn(body), 1);
    EXPECT_NEAR(Box2DToWorld(body->GetJointList()->joint->GetAnchorA()).x, 130.0f, 0.01f);
    ui.OnMouseUp({130.0f, 100.0f}, 1);
    ui.Update(1.0f / 60.0f);
    EXPECT_EQ(WeldsOn(body), 0);
    // The settings are global; the defaults are put back for the tests that follow.
    settings = DebugSettingsToviksDontTouchAndDontMoveToHeader();
}

} // namespace
