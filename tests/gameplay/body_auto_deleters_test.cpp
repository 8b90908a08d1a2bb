// The body auto-deleters: a component's body goes with the component unless its member was cleared.
#include "component_updators/physics/body_auto_deleters.h"
#include "grid/grid_test_world.h"
#include "physics/rigid_bodies/physics_world.h"

#include <box2d/b2_polygon_shape.h>
#include <gtest/gtest.h>
#include <string>
#include <vector>

TEST(BodyAutoDeleters, TheBodyGoesOnceWithItsComponentAndNotAfterTheMemberWasCleared)
{
    PhysicsWorld world({0.0f, 10.0f});
    b2BodyDef def;
    def.type = b2_dynamicBody;
    b2Body* body = world.CreateBody(def);
    {
        b2BodyAutoDeleter deleter(&body, &world);
    }
    EXPECT_EQ(body, nullptr);
    EXPECT_EQ(world.GetWorld()->GetBodyCount(), 0);

    b2Body* left_in_world = world.CreateBody(def);
    b2Body* member = left_in_world;
    {
        b2BodyAutoDeleter deleter(&member, &world);
        member = nullptr; // the component leaves its body behind
    }
    EXPECT_EQ(world.GetWorld()->GetBodyCount(), 1);
}

TEST(BodyAutoDeleters, ACellBodyIsReleasedThroughTheCellWorldAndTheMemberCleared)
{
    class ReleasingWorld : public TestGridWorld
    {
    public:
        ReleasingWorld() : TestGridWorld(nullptr) {}
        bool ReleaseBody(b2Body* body) override
        {
            released.push_back(body);
            return false; // not one of its bodies: the member is cleared all the same
        }
        std::vector<b2Body*> released;
    };
    ReleasingWorld cells;
    PhysicsWorld world({0.0f, 10.0f});
    b2BodyDef def;
    b2Body* body = world.CreateBody(def);
    b2Body* member = body;
    {
        b2BodyGridWorldAutoDeleter deleter(&member, &cells);
    }
    EXPECT_EQ(member, nullptr);
    EXPECT_EQ(cells.released, std::vector<b2Body*>{body});
    {
        b2BodyGridWorldAutoDeleter deleter(&member, &cells);
    }
    EXPECT_EQ(cells.released.size(), 1u);
}
