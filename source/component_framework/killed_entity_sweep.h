#pragma once
// Systems destroy a killed entity when their pass reaches one of its components. An entity with no
// components is never reached that way; this sweep destroys those, once all systems of the frame have run.

namespace ZEF {

class EntityManager;

// Destroys (through EntityManager::DestroyEntity: kEventEntityAboutToBeDestroyed, then kEventEntityDestroyed)
// every entity of the table whose kill state is above 0 and which has no component, in table order. Killed
// entities with components are left to the system passes. Returns how many it destroyed.
int DestroyLeftoverKilledEntities(EntityManager* entity_manager);

// At the end of a session no system pass follows: every killed entity, with its components, is destroyed
// (as DestroyLeftoverKilledEntities does), so that what they hold (their sprites' textures) goes while
// the graphics device is still there. Returns how many it destroyed.
int DestroyAllKilledEntities(EntityManager* entity_manager);

} // namespace ZEF
