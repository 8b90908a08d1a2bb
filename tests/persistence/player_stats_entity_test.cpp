// The player-statistics children of the world-state entity.

#include "component_framework/entity_manager_templates.h"
#include "components/player_stats_component.h"
#include "persistence/player_stats_entity.h"

#include <gtest/gtest.h>
#include <vector>

namespace {

using ZEF::Entity;

class PlayerStatsEntityTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        InitEntitySystem(false);
        mManager = GetGlobalEntityManager();
    }
    void TearDown() override
    {
        for (Entity* entity : mEntities) {
            mManager->DestroyEntity(entity);
        }
    }
    Entity* MakeEntity(const std::string& name, Entity* parent = nullptr)
    {
        Entity* entity = mManager->CreateEntity();
        entity->mName = name;
        if (parent != nullptr) {
            parent->AddChild(entity);
        }
        mEntities.push_back(entity);
        return entity;
    }
    PlayerStatsComponent* AddStats(Entity* entity, bool enabled)
    {
        auto* component = new PlayerStatsComponent();
        component->SetEnabledRaw(enabled);
        mManager->AddComponent(entity, component, false);
        return component;
    }

    ZEF::EntityManager* mManager = nullptr;
    std::vector<Entity*> mEntities;
};

} // namespace

TEST_F(PlayerStatsEntityTest, CountsOnlyChildrenNamedPlayerStatsOfTheWorldState)
{
    Entity* found = MakeEntity("x");
    EXPECT_EQ(GetPlayerStatsEntity(*mManager, 0, &found), nullptr) << "no world state";
    EXPECT_EQ(found, nullptr);

    Entity* world = MakeEntity("world_state");
    mManager->AddTag(world, "world_state");
    Entity* other = MakeEntity("inventory", world);
    AddStats(other, true);
    Entity* first = MakeEntity("player_stats", world);
    PlayerStatsComponent* first_stats = AddStats(first, true);
    Entity* second = MakeEntity("player_stats", world);
    AddStats(second, false);

    EXPECT_EQ(GetPlayerStatsEntity(*mManager, 0, &found), first_stats);
    EXPECT_EQ(found, first);
    EXPECT_EQ(GetPlayerStatsEntity(*mManager, 1, &found), nullptr) << "its only component is disabled";
    EXPECT_EQ(found, second);
    EXPECT_EQ(GetPlayerStatsEntity(*mManager, 2, &found), nullptr);
    EXPECT_EQ(found, nullptr);
    EXPECT_EQ(GetPlayerStatsEntity(*mManager, 0), first_stats);
}
