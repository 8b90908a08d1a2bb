#pragma once
// The player-statistics entities of the world: children named "player_stats" of the world-state entity
// (the first entity tagged "world_state").

class PlayerStatsComponent;

namespace ZEF {
class Entity;
class EntityManager;
} // namespace ZEF

// The first enabled PlayerStatsComponent of the index-th "player_stats" child (0-based, in child order),
// with that child in out_entity when given; null (and out_entity null) without a world state, without
// such a child, or when the child has no enabled component.
PlayerStatsComponent* GetPlayerStatsEntity(ZEF::EntityManager& entities, int index,
                                           ZEF::Entity** out_entity = nullptr);
