// A pixel scene placed anew over an area takes the area's root entities with it, but never a player,
// an entity the world does not save, or one outside the box.

#include "component_framework/entity_manager.h"
#include "component_framework/event_manager.h"
#include "game/application/world/game_world.h"
#include "support/log_capture.h"

#include <gtest/gtest.h>

namespace {

using ZEF::Entity;

class ReloadAreaEntities : public LogCapture
{
protected:
    Entity* At(float x, float y)
    {
        Entity* entity = mEntities.CreateEntity();
        entity->SetPosition({x, y});
        return entity;
    }

    ZEF::EntityManager mEntities{GetGlobalEventManager()};
};

TEST_F(ReloadAreaEntities, KillsSavedRootEntitiesInsideTheBoxOnly)
{
    Entity* prop = At(10.0f, 10.0f);
    Entity* carried = At(500.0f, 500.0f); // outside, but its root is inside
    prop->AddChild(carried);
    Entity* player = At(20.0f, 20.0f);
    mEntities.AddTag(player, "player_unit");
    Entity* unsaved = At(30.0f, 30.0f);
    unsaved->mSerialize = false;
    Entity* outside = At(100.0f, 50.0f); // on the box's far edge
    Entity* rooted = At(500.0f, 500.0f);
    Entity* child_inside = At(40.0f, 40.0f); // inside, but it has a parent outside
    rooted->AddChild(child_inside);

    KillEntitiesForReload(mEntities, 0, 0, 100, 100);

    EXPECT_TRUE(prop->IsKilled());
    EXPECT_TRUE(carried->IsKilled()) << "goes with its parent";
    for (Entity* kept : {player, unsaved, outside, rooted, child_inside}) {
        EXPECT_FALSE(kept->IsKilled()) << kept->GetPosition().x;
    }
}

} // namespace
