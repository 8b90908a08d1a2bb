/*
 * Ties an entity's death to a tween's destructor, so deleting the tween early kills the entity
 * early too.
 */
#include "component_updators/sprites/entity_auto_killer.h"

#include "component_framework/entity.h"

EntityAutoKiller::EntityAutoKiller(float seconds, ZEF::Entity* entity)
    : GTween(seconds, true), mEntityId(EntityRegistry::AddEntity(entity))
{
}

EntityAutoKiller::~EntityAutoKiller()
{
    if (ZEF::Entity* entity = EntityRegistry::GetEntity(mEntityId)) {
        entity->Kill();
    }
    mEntityId = 0;
}
