/*
 * Hands an entity over to the player by switching on its controls, switching off its AI component
 * and adding a FogOfWarRadiusComponent. TakeControlOfCreature tries the worm case first; a worm
 * may lack controls, which are then added, whereas an animal must bring its own. Nothing is
 * changed until the case is settled.
 */
#include "game/application/player/creature_control.h"

#include "component_framework/component_registry.h"
#include "component_framework/entity_manager.h"
#include "component_framework/entity_manager_templates.h"
#include "components/creatures/animal_ai_component.h"
#include "components/creatures/worm_ai_component.h"
#include "components/creatures/worm_component.h"
#include "components/player/controls_component.h"
#include "game/application/player/player_slots.h"
#include "utils/logger/logger.h"

#include <vector>

namespace {

// Returns null, with nothing added, when no component of that type name can be made, so a caller
// that uses the result must test it.
ZEF::Component* AddByName(ZEF::EntityManager& manager, ZEF::Entity* entity, const char* type)
{
    ZEF::Component* component = CreateComponentByName(type);
    if (component) {
        manager.AddComponent(entity, component, true);
    }
    return component;
}

void SteerBy(ControlsComponent* controls)
{
    controls->enabled = true;
    controls->mButtonDownRun = true;
}

void TakeControlOfWorm(ZEF::EntityManager& manager, ZEF::Entity* entity, ControlsComponent* controls,
                       WormAIComponent* brain)
{
    logger_error << "IsWorm!\n";
    if (!controls) {
        controls = static_cast<ControlsComponent*>(AddByName(manager, entity, "ControlsComponent"));
    }
    if (controls) {
        SteerBy(controls);
    }
    AddByName(manager, entity, "WormPlayerComponent");
    AddByName(manager, entity, "FogOfWarRadiusComponent");
    brain->SetEnabledRaw(false);
}

} // namespace

void TakeControlOfCreature(PlayerSlots& slots, ZEF::EntityManager& manager, ZEF::Entity* entity)
{
    if (!entity) {
        return;
    }
    auto* controls = manager.GetFirstComponent<ControlsComponent>(entity);
    auto* animal = manager.GetFirstComponent<AnimalAIComponent>(entity);
    auto* worm_brain = manager.GetFirstComponent<WormAIComponent>(entity);
    // This comes before the check for controls, which would turn away a worm without them. Player
    // slots and tags stay untouched on this path.
    if (manager.GetFirstComponent<WormComponent>(entity) && worm_brain) {
        TakeControlOfWorm(manager, entity, controls, worm_brain);
        return;
    }
    if (!controls || !animal) {
        return;
    }
    SteerBy(controls);
    animal->SetEnabledRaw(false);
    std::vector<ZEF::Entity*>& players = slots.GetPlayers();
    // Only the first slot changes hands; further players keep theirs.
    if (players.empty()) {
        players.push_back(entity);
    } else {
        players[0] = entity;
    }
    manager.AddTag(entity, "teleportable");
    manager.RemoveTag(entity, "teleportable_NOT");
    AddByName(manager, entity, "FogOfWarRadiusComponent");
}
