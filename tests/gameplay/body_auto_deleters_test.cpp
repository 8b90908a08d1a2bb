// The body auto-deleters: a component's body goes with the component unless its member was cleared.
#include "component_framework/component.h"
#include "gameplay_utils/body_auto_deleters.h"
#include "grid/grid_test_world.h"
#include "physics/physics_world.h"

#include <box2d/b2_polygon_shape.h>
#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace {

// Writes its name into a shared list when it is deleted, to show the order.
class NamedDeleter : public ZEF::AutoDeleter
{
public:
    NamedDeleter(std::vector<std::string>* log, std::string name) : mLog(log), mName(std::move(name)) {}
    ~NamedDeleter() override { mLog->push_back(mName); }

private:
    std::vector<std::string>* mLog;
    std::string mName;
};

} // namespace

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

TEST(BodyAutoDeleters, ComponentDeletersRunInTheOrderTheyWereAdded)
{
    std::vector<std::string> log;
    ZEF::Component component;
    component.mAutoDeleters.push_back(new NamedDeleter(&log, "first"));
    component.mAutoDeleters.push_back(new NamedDeleter(&log, "second"));
    component.DeleteAutoDeleters();
    EXPECT_EQ(log, (std::vector<std::string>{"first", "second"}));
    EXPECT_TRUE(component.mAutoDeleters.empty());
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
