// The player-statistics children of the world-state entity.

#include "component_framework/entity_manager_templates.h"
#include "components/player/player_stats_component.h"
#include "persistence/player_stats_entity.h"
#include "support/global_entity_test.h"

#include <gtest/gtest.h>
#include <vector>

namespace {

using ZEF::Entity;

// The helpers build a small tree by hand: MakeEntity names an entity and can hang it below a
// parent, and AddStats gives it a component whose enabled flag the lookup takes into account.
class PlayerStatsEntityTest : public GlobalEntityTest
{
protected:
    Entity* MakeEntity(const std::string& name, Entity* parent = nullptr)
    {
        Entity* entity = NewEntity();
        entity->mName = name;
        if (parent != nullptr) {
            parent->AddChild(entity);
        }
        return entity;
    }
    PlayerStatsComponent* AddStats(Entity* entity, bool enabled)
    {
        return AddNewComponent<PlayerStatsComponent>(entity, enabled);
    }
};

} // namespace

TEST_F(PlayerStatsEntityTest, CountsOnlyChildrenNamedPlayerStatsOfTheWorldState)
{
    Entity* found = MakeEntity("x");
    // The pointer starts out non-null, so this also shows that a failed lookup clears it.
    EXPECT_EQ(GetPlayerStatsEntity(*mManager, 0, &found), nullptr) << "no world state";
    EXPECT_EQ(found, nullptr);

    Entity* world = MakeEntity("world_state");
    mManager->AddTag(world, "world_state");
    // An enabled component under another name comes first among the children; a lookup that went
    // by component instead of name would give this one for index 0.
    Entity* other = MakeEntity("inventory", world);
    AddStats(other, true);
    Entity* first = MakeEntity("player_stats", world);
    PlayerStatsComponent* first_stats = AddStats(first, true);
    Entity* second = MakeEntity("player_stats", world);
    AddStats(second, false);

    EXPECT_EQ(GetPlayerStatsEntity(*mManager, 0, &found), first_stats);
    EXPECT_EQ(found, first);
    // The entity is still reported while the result is null, so the two outputs have to be checked
    // separately.
    EXPECT_EQ(GetPlayerStatsEntity(*mManager, 1, &found), nullptr) << "its only component is disabled";
    EXPECT_EQ(found, second);
    EXPECT_EQ(GetPlayerStatsEntity(*mManager, 2, &found), nullptr);
    EXPECT_EQ(found, nullptr);
    EXPECT_EQ(GetPlayerStatsEntity(*mManager, 0), first_stats);
}
