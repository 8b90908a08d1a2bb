#pragma once
// GameStatsSystem (update order 100000, after every other system): counts deaths and kills of entities
// with a GameStatsComponent into the record of their kind, and on the player the run of the session:
// who killed it, the enemies it killed, the items it picked up, the biomes it visited. Each frame it
// decides whether statistics are recorded at all; the handlers see that choice of the frame before.
// The counts go to the status context's statistics store. Main thread only.

#include "component_framework/component_updator.h"
#include "component_framework/message_listener.h"
#include "component_framework/message_types_combat.h"
#include "component_framework/message_types_items.h"
#include "component_framework/message_types_world.h"
#include "components/status/game_stats_component.h"

#include <cstdint>
#include <string>
#include <unordered_set>

class GameStatsSystem : public ZEF::ComponentUpdator<GameStatsComponent, GameStatsSystem, 0>,
                        public MessageListener<GameStatsComponent, Message_Death>,
                        public MessageListener<GameStatsComponent, Message_KilledSomeone>,
                        public MessageListener<GameStatsComponent, Message_PlayerDied>,
                        public MessageListener<GameStatsComponent, Message_ItemPickUp>,
                        public MessageListener<GameStatsComponent, Message_VisitedNewBiome>
{
public:
    using ComponentUpdator::ComponentUpdator;

    int32_t GetUpdateOrder() const override { return 100000; }
    bool UpdateWhenEmpty() override { return true; }
    void PreUpdate() override;
    // The name and statistics file from the entity's file; the player's from the session's file.
    void OnComponentAddedToEntity(ZEF::Entity* entity, GameStatsComponent* component) override;

    void OnMessage(ZEF::Entity* entity, GameStatsComponent* component, Message_Death* message) override;
    void OnMessage(ZEF::Entity* entity, GameStatsComponent* component,
                   Message_KilledSomeone* message) override;
    void OnMessage(ZEF::Entity* entity, GameStatsComponent* component, Message_PlayerDied* message) override;
    void OnMessage(ZEF::Entity* entity, GameStatsComponent* component, Message_ItemPickUp* message) override;
    void OnMessage(ZEF::Entity* entity, GameStatsComponent* component,
                   Message_VisitedNewBiome* message) override;

private:
    // Item entities already counted (ids are never reused).
    std::unordered_set<uint32_t> mCountedItems;
};

// The entity's file name without folder and extension; "NULL" without an entity, "" for one made in code.
std::string GetEntityFileBaseName(const ZEF::Entity* entity);
