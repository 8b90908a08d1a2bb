// Bodies and joints added by scripts, and the spinning-body sums of the physics sounds.

#include "component_updators/physics/physics_sounds.h"
#include "components/physics/physics_joint_component.h"
#include "physics/bridge/physics_bridge.h"
#include "physics_systems_fixture.h"

#include <gtest/gtest.h>

namespace {

using ZEF::Entity;
using Vec2f = kuvo::math::CVector2<float>;

// Uids tie the tests together: AddPhysicsImage puts a body on an entity and returns its uid, and
// AddJointBetweenBodies takes two such uids and leaves a joint component on the entity. At gives
// the tests bare entities, and Filled gives them images that need no file. No test here steps a
// frame, so whatever is checked must be in place when the call returns. The sums of PhysicsSounds
// are plain arithmetic and are tested without the fixture.
class PhysicsScriptBodiesTest : public PhysicsSystemsFixture
{
protected:
    Entity* At(float x, float y)
    {
        Entity* entity = mEntities->CreateEntity();
        entity->SetPosition({x, y});
        return entity;
    }
    static CachedImage Filled(int w, int h, uint32_t pixel)
    {
        CachedImage image(w, h);
        for (int i = 0; i < w * h; ++i) {
            image.GetData()[i] = pixel;
        }
        return image;
    }
};

TEST_F(PhysicsScriptBodiesTest, ScriptBodiesNumberFromAThousandAcrossEntitiesAndFailuresUseNoUid)
{
    // The numbers run on for the process from a thousand: earlier tests may have taken some.
    const int32_t first = PeekNextScriptBodyUid();
    EXPECT_GE(first, kFirstScriptBodyUid);
    EXPECT_EQ(kFirstScriptBodyUid, 1000);
    Entity* a = At(100.0f, 100.0f);
    Entity* b = At(200.0f, 100.0f);
    EXPECT_EQ(mBodySystem->AddPhysicsImage(a, false, false, 0, 0, "data/entities/props/crate.png", "wood"),
              first);
    EXPECT_EQ(mBodySystem->AddPhysicsImage(a, false, false, 0, 0, "data/entities/props/none.png", "wood"), 0);
    EXPECT_NE(TakeLog().find("PhysicsBodySystem::AddPhysicsImage - Couldn't load image: "
                             "data/entities/props/none.png"),
              std::string::npos);
    // No opaque pixel: nothing is made, as for a missing file.
    EXPECT_EQ(mBodySystem->AddPhysicsImage(a, true, false, 0, 0, Filled(4, 4, 0), "wood"), 0);
    // Two calls have failed since the first body, so first + 1 shows that neither took a number,
    // and that entity b goes on with the same count as entity a.
    EXPECT_EQ(mBodySystem->AddPhysicsImage(b, true, false, 0, 0, "data/entities/props/rock.png", "stone"),
              first + 1);

    PhysicsBodyComponent* body = mEntities->GetFirstComponent<PhysicsBodyComponent>(a);
    ASSERT_NE(body, nullptr);
    // The failed calls on this entity must leave no component behind, only the crate's body.
    EXPECT_EQ(mEntities->GetAllComponents(a).size(), 1u);
    ASSERT_NE(body->mBody, nullptr);
    EXPECT_FALSE(body->update_entity_transform);
    EXPECT_FALSE(body->kills_entity);
    EXPECT_TRUE(body->on_death_leave_physics_body);
    EXPECT_TRUE(body->mRefreshed);
    EXPECT_EQ(body->mPixelCount, 20 * 20 - 4);
    EXPECT_EQ(GetPhysicsBridge(body->mBody)->mEntityId, 0) << "the added hook ran before the body existed";

    PhysicsBodyComponent* circle = mEntities->GetFirstComponent<PhysicsBodyComponent>(b);
    ASSERT_NE(circle->mBody, nullptr);
    EXPECT_EQ(circle->mBody->GetFixtureList()->GetShape()->GetType(), b2Shape::e_circle);
}

TEST_F(PhysicsScriptBodiesTest, OverlappingBoundsJoinAtTheCentreOfTheirOverlap)
{
    // The boxes share x from 8 to 10 and y from 2 to 6, so the middle is (9, 4).
    const Vec2f point = JointPointOfBounds({0.0f, 0.0f}, {10.0f, 10.0f}, {8.0f, 2.0f}, {20.0f, 6.0f});
    EXPECT_FLOAT_EQ(point.x, 9.0f);
    EXPECT_FLOAT_EQ(point.y, 4.0f);
}

TEST_F(PhysicsScriptBodiesTest, JointsJoinScriptBodiesTheGroundOrFailForUnknownUids)
{
    Entity* entity = At(100.0f, 100.0f);
    const int32_t a =
        mBodySystem->AddPhysicsImage(entity, false, false, 0, 0, Filled(10, 10, 0xFFFFFFFFu), "wood");
    const int32_t b =
        mBodySystem->AddPhysicsImage(entity, false, false, 8, 2, Filled(10, 10, 0xFFFFFFFFu), "wood");
    ASSERT_NE(a, 0);
    ASSERT_NE(b, 0);
    std::vector<grid::PhysicsBridge*> records;
    ZEF::ComponentIterator<PhysicsBodyComponent> bodies =
        mEntities->GetComponentIterator<PhysicsBodyComponent>(entity);
    while (PhysicsBodyComponent* body = bodies.Next()) {
        // The records are taken before any joint exists, so the same two can be read again
        // afterwards to see the mark change.
        records.push_back(GetPhysicsBridge(body->mBody));
    }
    ASSERT_EQ(records.size(), 2u);
    EXPECT_FALSE(records[0]->mHasJoint || records[1]->mHasJoint);
    // Success is 0 here and failure is -1, unlike AddPhysicsImage, where 0 means that no body was
    // made.
    EXPECT_EQ(mBodySystem->AddJointBetweenBodies(entity, a, b, nullptr, JOINT_TYPE::REVOLUTE_JOINT, false),
              0);
    EXPECT_TRUE(records[0]->mHasJoint && records[1]->mHasJoint) << "both grid records carry the joint mark";
    PhysicsJointComponent* joint = mEntities->GetFirstComponent<PhysicsJointComponent>(entity);
    ASSERT_NE(joint, nullptr);
    ASSERT_NE(joint->mJoint, nullptr);
    EXPECT_EQ(joint->mJoint->GetType(), e_revoluteJoint);

    // A uid of -1 stands for the ground, which becomes body A of the new joint.
    EXPECT_EQ(mBodySystem->AddJointBetweenBodies(entity, -1, b, nullptr, JOINT_TYPE::REVOLUTE_JOINT, false),
              0);
    int32_t to_ground = 0;
    ZEF::ComponentIterator<PhysicsJointComponent> it =
        mEntities->GetComponentIterator<PhysicsJointComponent>(entity);
    while (PhysicsJointComponent* j = it.Next()) {
        // The first joint, between the two script bodies, adds 0, so the total of 1 comes from the
        // ground joint alone.
        to_ground += j->mJoint && j->mJoint->GetBodyA() == mBodies->GetGroundBody() ? 1 : 0;
    }
    EXPECT_EQ(to_ground, 1);

    TakeLog();
    // Script uids start at 1000, so 77 can't belong to a body made here.
    EXPECT_EQ(mBodySystem->AddJointBetweenBodies(entity, 77, b, nullptr, JOINT_TYPE::REVOLUTE_JOINT, false),
              -1);
    EXPECT_NE(TakeLog().find("couldn't find PhysicsBodyComponent with uid: 77"), std::string::npos);
}

TEST(PhysicsSounds, SpinningBodiesAddWeightByEnergyAndNearnessAndKeepTheFastestTurn)
{
    constexpr float kTurn = 6.2831855f;
    struct Case
    {
        float x, mass, turns, weight;
    };
    const Case cases[] = {
        {0.0f, 1.0f, 1.0f, 0.0f},    // energy 1: too little
        {0.0f, 0.4f, 10.0f, 0.0f},   // too light
        {5.0f, 3.0f, 1.0f, 3.0f},    // near the listener: full weight
        {120.0f, 3.0f, 1.0f, 1.5f},  // halfway out
        {230.0f, 3.0f, 2.0f, 0.0f},  // out of hearing
        {-300.0f, 3.0f, 4.0f, 0.0f}, // out of hearing, yet the fastest turn
    };
    for (const Case& c : cases) {
        // A fresh sum for each case shows its share alone: at x = 120 the weight is 1.5 and sum_x
        // is 180.
        PhysicsSounds sounds;
        sounds.AddSpinningBody(c.x, 0.0f, c.mass, c.turns * kTurn);
        EXPECT_NEAR(sounds.weight, c.weight, 1e-4f) << c.x;
        EXPECT_NEAR(sounds.sum_x, c.x * c.weight, 1e-3f) << c.x;
    }
    PhysicsSounds sounds;
    for (const Case& c : cases) {
        // The turns are reversed here, so a largest_turns of +4 shows that direction doesn't
        // count. The body at 10 turns is too light to set it, while the one at -300 sets it
        // without adding weight.
        sounds.AddSpinningBody(c.x, 0.0f, c.mass, -c.turns * kTurn);
    }
    EXPECT_NEAR(sounds.largest_turns, 4.0f, 1e-5f);
    // Only two cases add weight: 3 + 1.5 = 4.5.
    EXPECT_NEAR(sounds.weight, 4.5f, 1e-4f);
}

} // namespace
