/*
 * Passes impact sounds to the audio engine and answers two queries for the impact code: the game
 * time, and how much a body's contents add to its sound size. The engine is fetched again on each
 * call, so a missing one just makes playing and parameter changes do nothing. The container query
 * goes from the physics body to its entity and on to that entity's material inventory.
 */
#include "audio/impact_audio_output.h"

#include "audio/audio_context.h"
#include "audio/audio_engine.h"
#include "component_framework/entity.h"
#include "component_framework/entity_manager.h"
#include "component_framework/entity_manager_templates.h"
#include "components/items/material_inventory_component.h"
#include "physics/bridge/physics_bridge.h"

#include <algorithm>
#include <cmath>

namespace {

double StoredTotal(const MaterialInventoryComponent& inventory)
{
    double total = 0.0;
    for (const double count : inventory.count_per_material_type) {
        total += count;
    }
    return total;
}

} // namespace

int32_t FacadeImpactAudioOutput::PlayEvent(const std::string& bank, const std::string& event, float x,
                                           float y)
{
    AudioEngine* audio = GetAudioEngine();
    return audio ? audio->PlayEvent(bank, event, AudioPlayParams(x, y)) : -1;
}

void FacadeImpactAudioOutput::SetEventParameter(int32_t handle, const std::string& name, float value)
{
    if (AudioEngine* audio = GetAudioEngine()) {
        audio->SetAudioEventParameter(handle, name, value);
    }
}

double FacadeImpactAudioOutput::GetGameTime()
{
    return GetAudioContext().GetGameTime();
}

float FacadeImpactAudioOutput::GetContainerSizeAddition(const grid::PhysicsBridge* bridge)
{
    ZEF::EntityManager* entities = GetGlobalEntityManager();
    // An entity id of 0 counts as no entity, and the null test has to come before the id is read.
    if (!bridge || bridge->mEntityId == 0 || !entities) {
        return 0.0f;
    }
    ZEF::Entity* entity = entities->GetEntity(bridge->mEntityId);
    const MaterialInventoryComponent* inventory =
        entity && !entity->IsKilled() ? entities->GetFirstComponent<MaterialInventoryComponent>(entity)
                                      : nullptr;
    // The negated comparison also turns away a NaN amount.
    if (!inventory || !(inventory->audio_collision_size_modifier_amount > 0.0f)) {
        return 0.0f;
    }
    // For example, 75 units without a capacity give 75 / 300 = 0.25, whose root 0.5 with an amount
    // of 4 adds 2. Fullness is not capped at 1.
    const double capacity = inventory->max_capacity > 0.0 ? inventory->max_capacity : kUnboundedContainerSize;
    // Counts below zero (a script may set them) hold nothing.
    const double fullness = std::max(StoredTotal(*inventory) / capacity, 0.0);
    return static_cast<float>(std::sqrt(fullness)) * inventory->audio_collision_size_modifier_amount;
}

void FacadeImpactAudioOutput::AddDebugMarker(float x, float y, float extent, const std::string& text,
                                             int32_t frames)
{
    if (marker_sink) {
        marker_sink(x, y, extent, text, frames);
    }
}
