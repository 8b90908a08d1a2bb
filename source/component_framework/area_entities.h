#pragma once
// The entities file of a streamed area: the saveable entities that stand on a chunk when it unloads,
// each in the binary entity form (entityserializer/entity_binary.h). Camera-bound entities are not
// among them: they go to the area file as respawn records.
//
// Payload: version (int, 1), the component schema hash of the writing program (string), entity count
// (int), then the entities. A file written under another hash is read through the schema of its hash.

#include <vector>

namespace network_utils {
class ISerializer;
}

namespace ZEF {
class Entity;
class EntityManager;
} // namespace ZEF

// Whether the entity has an enabled component of gameplay's "CameraBoundComponent" type, found by its
// registered name (false while no such type is registered).
bool HasEnabledCameraBoundComponent(ZEF::Entity* entity, ZEF::EntityManager* manager);

// Whether the entity is written to its chunk's entities file: it exists, stands elsewhere than (0, 0),
// is alive, has no parent, has an entity type, has its serialise flag, has no enabled
// "CameraBoundComponent" and has at least one component or child.
bool ShouldSaveEntityWithArea(ZEF::Entity* entity, ZEF::EntityManager* manager);

// Writes the header and every entity of the list that ShouldSaveEntityWithArea accepts.
void WriteAreaEntities(const std::vector<ZEF::Entity*>& entities, ZEF::EntityManager* manager,
                       network_utils::ISerializer& stream);

// Creates the stream's entities in the manager and appends them to `entities`. The entity count is
// checked against the bytes left before any entity is made; an entity cut short by the end of the
// stream is killed, the whole ones before it are kept. False (logged) unless the stream was read whole
// and its schema was found.
bool ReadAreaEntities(network_utils::ISerializer& stream, ZEF::EntityManager* manager,
                      std::vector<ZEF::Entity*>& entities);
