#pragma once
// Turning a whole entity into one material, as the everything-to-gold state does to entities that come
// back with their area: every rigid body of cells the entity holds takes the material, cell by cell.
// The entity and its components stay as they are. Main thread only (bodies change under the world).

#include <cstdint>

namespace ZEF {
class Entity;
class EntityManager;
} // namespace ZEF

// Every physics body component of the entity (enabled or not) that holds a body has its cells given the
// material index. Without a rigid-body world (see PhysicsContext) nothing changes.
void ConvertEntityToMaterial(ZEF::EntityManager* manager, ZEF::Entity* entity, int32_t material);
