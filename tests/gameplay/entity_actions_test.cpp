// The shared entity routines: the tagged entities whose hit boxes overlap a box.

#include "components/projectiles/hitbox_component.h"
#include "gameplay_utils/queries/entity_actions.h"
#include "physics_systems_fixture.h"

#include <gtest/gtest.h>

namespace {

// Adds a builder for tagged entities with small hit boxes, so that each entity's place on the x
// axis decides whether it meets the queried box.
class EntityActionsTest : public PhysicsSystemsFixture
{
protected:
    // Each box reaches 2 to either side, so an entity at x = 12 covers 10 to 14. With more than
    // one, the boxes coincide.
    ZEF::Entity* Boxed(float x, int boxes)
    {
        ZEF::Entity* entity = mEntities->CreateEntity();
        entity->SetPosition({x, 0.0f});
        mEntities->AddTag(entity, "mortal");
        for (int i = 0; i < boxes; ++i) {
            auto* box = new HitboxComponent();
            box->aabb_min_x = -2.0f;
            box->aabb_max_x = 2.0f;
            box->aabb_min_y = -2.0f;
            box->aabb_max_y = 2.0f;
            mEntities->AddComponent(entity, box, true);
        }
        return entity;
    }
};

TEST_F(EntityActionsTest, CollectingNearListsEachLiveOverlapOnceTouchingEdgesIncluded)
{
    ZEF::Entity* twice = Boxed(0.0f, 2);
    ZEF::Entity* touching = Boxed(12.0f, 1); // its left edge, 10, meets the box's right edge
    ZEF::Entity* killed = Boxed(5.0f, 1);
    // Covers 28 to 32, clear of the query's right edge at 10.
    Boxed(30.0f, 1);
    // It covers 3 to 7, inside the query, so being killed is all that keeps it out.
    killed->Kill();
    std::vector<ZEF::Entity*> found;
    std::vector<HitboxComponent*> boxes;
    CollectEntitiesNear(*mEntities, "mortal", {-1.0f, -1.0f}, {10.0f, 1.0f}, found, &boxes);
    EXPECT_EQ(found, (std::vector<ZEF::Entity*>{twice, touching}));
    // One box per listed entity: the second box of the first entity overlaps too but is not added.
    EXPECT_EQ(boxes.size(), 2u);
    found.clear();
    // The box list is optional, and a tag nobody carries leaves the result empty.
    CollectEntitiesNear(*mEntities, "no_such_tag", {-1.0f, -1.0f}, {10.0f, 1.0f}, found, nullptr);
    EXPECT_TRUE(found.empty());
}

} // namespace
