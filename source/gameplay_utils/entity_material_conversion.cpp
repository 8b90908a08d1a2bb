/*
 * Walks the entity's chain of physics body components and has the rigid-body world convert each
 * body found to the given material.
 */
#include "gameplay_utils/entity_material_conversion.h"

#include "component_framework/component_buffer.h"
#include "component_framework/entity_manager_templates.h"
#include "components/physics/physics_body_component.h"
#include "gameplay_utils/physics_context.h"
#include "physics/cell_body_world.h"

void ConvertEntityToMaterial(ZEF::EntityManager* manager, ZEF::Entity* entity, int32_t material)
{
    // Without a body world, manager or entity the call quietly does nothing.
    grid::CellBodyWorld* bodies = GetPhysicsContext().bodies;
    if (!manager || !entity || !bodies) {
        return;
    }
    const ZEF::ComponentBufferBase* buffer =
        manager->GetComponentBuffer(GetComponentTypeId<PhysicsBodyComponent>());
    // No buffer for this component type means there is no body to convert.
    if (!buffer) {
        return;
    }
    // The raw chain: a disabled component's body is the entity's as much as an enabled one's.
    for (int32_t slot = buffer->FirstSlot(entity); slot > -1; slot = buffer->NextSlot(slot)) {
        auto* component = static_cast<PhysicsBodyComponent*>(buffer->ComponentAt(slot));
        // A component may hold no body; it is skipped and the walk goes on to the next slot.
        if (component && component->mBody) {
            bodies->ConvertBodyToBody(component->mBody, material);
        }
    }
}
