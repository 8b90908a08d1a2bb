#pragma once
// The entity side of the cell world, which sits below the entity framework: reactions name entity files
// that become entity type ids, and the world's spawns of those types load them through the entity
// layer.

namespace ZEF {
class EntityManager;
}
namespace grid {
class GridWorld;
}

// Reaction entity files to type ids and back, through the entity files' type-id table. Once per process,
// before the materials are read.
void InstallReactionEntityConverters();
// The world's spawns load the entity type's template at the cell through the manager (null: the global
// one at the time of the spawn).
void InstallGridWorldEntitySpawner(grid::GridWorld& world, ZEF::EntityManager* manager);
