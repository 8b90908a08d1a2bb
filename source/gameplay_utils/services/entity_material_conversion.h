#pragma once
// Turning an entity into one material. The script function turns the whole entity: what its sprites
// show is put into the world as the material, and every rigid body of cells it holds takes the
// material, cell by cell. The everything-to-gold state turns only the bodies of entities that come back
// with their area, so that a living creature leaves no statue. The entity and its components stay as
// they are. Main thread only (bodies change under the world).

#include <cstdint>

namespace ZEF {
class Entity;
class EntityManager;
} // namespace ZEF

// Every physics body component of the entity (enabled or not) that holds a body has its cells given the
// material index. Without a rigid-body world (see PhysicsContext) nothing changes.
void ConvertEntityBodiesToMaterial(ZEF::EntityManager* manager, ZEF::Entity* entity, int32_t material);

// Each enabled sprite component's sprite is stamped into the world (StampSpriteIntoWorld), then the
// bodies are turned as above. Without a grid world (see PhysicsContext) no sprite is stamped.
void ConvertEntityToMaterial(ZEF::EntityManager* manager, ZEF::Entity* entity, int32_t material);
