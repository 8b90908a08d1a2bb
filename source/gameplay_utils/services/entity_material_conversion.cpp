/*
 * Turns an entity into a material in two independent steps: its sprites are stamped into the grid
 * world, then the cells of its rigid bodies are converted. Each step tests for the world it needs,
 * so one can still run when the other has nothing to work on.
 */
#include "gameplay_utils/services/entity_material_conversion.h"

#include "component_framework/component_buffer.h"
#include "component_framework/entity_manager_templates.h"
#include "components/physics/physics_body_component.h"
#include "components/sprites/sprite_component.h"
#include "gameplay_utils/contexts/physics_context.h"
#include "gameplay_utils/services/live_bodies.h"
#include "gameplay_utils/sprites/sprite_bodies.h"
#include "physics/cell_bodies/cell_body_world.h"

namespace {

// Uses the manager unchecked; ConvertEntityToMaterial tests it beforehand.
void StampEntitySprites(ZEF::EntityManager* manager, ZEF::Entity* entity, int32_t material)
{
    PhysicsContext& context = GetPhysicsContext();
    if (!context.grid_world) {
        return;
    }
    auto sprites = manager->GetComponentIterator<SpriteComponent>(entity);
    while (SpriteComponent* sprite = sprites.NextEnabled()) {
        // A sprite component may be enabled while holding no sprite, and is then skipped.
        if (sprite->mSprite) {
            StampSpriteIntoWorld(*context.grid_world, *sprite->mSprite, material);
        }
    }
}

} // namespace

void ConvertEntityBodiesToMaterial(ZEF::EntityManager* manager, ZEF::Entity* entity, int32_t material)
{
    grid::CellBodyWorld* bodies = GetPhysicsContext().bodies;
    // The buffer stays null for a null manager or entity, so the single test below covers those
    // cases as well.
    const ZEF::ComponentBufferBase* buffer =
        manager && entity ? manager->GetComponentBuffer(GetComponentTypeId<PhysicsBodyComponent>()) : nullptr;
    if (!bodies || !buffer) {
        return;
    }
    // The raw chain: a disabled component's body is the entity's as much as an enabled one's.
    for (int32_t slot = buffer->FirstSlot(entity); slot > -1; slot = buffer->NextSlot(slot)) {
        auto* component = static_cast<PhysicsBodyComponent*>(buffer->ComponentAt(slot));
        // A body destroyed since the last body pass may have left its memory to a newer body.
        if (IsBodyAlive(component)) {
            bodies->ConvertBodyToBody(component->mBody, material);
        }
    }
}

void ConvertEntityToMaterial(ZEF::EntityManager* manager, ZEF::Entity* entity, int32_t material)
{
    if (!manager || !entity) {
        return;
    }
    StampEntitySprites(manager, entity, material);
    ConvertEntityBodiesToMaterial(manager, entity, material);
}
