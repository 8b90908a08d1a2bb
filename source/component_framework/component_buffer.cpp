/*
 * Holds the parts of component removal and insertion that do not depend on the component type, so
 * the buffer templates can share them. Removed components wait in one list until the flush deletes
 * them.
 */
#include "component_framework/component_buffer.h"

#include "component_framework/event_manager.h"
#include "utils/logger/logger.h"

#include <cstring>

namespace ZEF {

std::vector<Component*>& DeferredComponentDeletes()
{
    // One list serves the buffers of all component types.
    static std::vector<Component*> deferred;
    return deferred;
}

void FlushDeferredComponentDeletes()
{
    std::vector<Component*>& deferred = DeferredComponentDeletes();
    // The length is read afresh at every step: a destructor may defer further components.
    for (std::size_t i = 0; i < deferred.size(); ++i) {
        Component* component = deferred[i];
        // Nulled before the delete, so a duplicate search of the list made by the destructor
        // cannot match the dying object's address.
        deferred[i] = nullptr;
        delete component;
    }
    deferred.clear();
}

namespace impl {

bool WarnsOnSecondComponentPerEntity(const char* type_name)
{
    return type_name && (std::strcmp(type_name, "CharacterCollisionComponent") == 0 ||
                         std::strcmp(type_name, "PlayerCollisionComponent") == 0);
}

// Only logs; the insertion goes ahead. The name must be non-null, which a true
// WarnsOnSecondComponentPerEntity guarantees.
void LogSecondComponentWarning(const char* type_name)
{
    logger_error << "Adding multiple components of type '" << type_name
                 << "' to an entity is not allowed. Please don't do that, it might break things!"
                 << "\n";
}

void LogRemoveOfComponentNotInSlot(const char* type_name, int32_t slot)
{
    logger_error << "ComponentBuffer::Remove - component of type '" << (type_name ? type_name : "")
                 << "' is not in its slot " << slot << " any more; nothing removed\n";
}

void SendComponentRemovingEvent(EventManager* event_manager, Entity* entity, Component* component)
{
    if (!event_manager) {
        return;
    }
    EntityEvent event;
    event.type = 4;
    event.entity = entity;
    event.component = component;
    // Reads the component, so the event must be sent before it is deleted.
    event.componentTypeId = component->GetTypeId();
    event_manager->SendEvent(event);
}

} // namespace impl

} // namespace ZEF
