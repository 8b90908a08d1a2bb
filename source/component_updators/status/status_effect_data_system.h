#pragma once
// StatusEffectDataSystem: turns the stain and ingestion amounts of a StatusEffectDataComponent into game
// effects (child entities, see the explosions room). A status effect is active while the larger of its
// stain amount and its non-negative ingestion amount is at least 0.15; ingestion falls by 0.1 a second.
// An effect started by stains is cut to one last frame once the amount falls below the threshold; one
// started by ingestion runs its own course. Radioactivity protection clears the radioactive amounts, and
// each active stain shows a small icon above an entity in view. Main thread only.

#include "component_framework/component_updator.h"
#include "components/status/status_effect_data_component.h"

class StatusEffectDataSystem
    : public ZEF::ComponentUpdator<StatusEffectDataComponent, StatusEffectDataSystem, 0>
{
public:
    StatusEffectDataSystem(ZEF::EventManager* events, ZEF::EntityManager* entities);

    // Sizes the three amount vectors to 16 (a vector a script resized is made 16 long again each update).
    void OnComponentAddedToEntity(ZEF::Entity* entity, StatusEffectDataComponent* component) override;
    void UpdateComponent(ZEF::Entity* entity, StatusEffectDataComponent* component);
};

// One frame of the component's amounts and game effects with frame time dt; returns how many effects
// count for the icon row.
int32_t StepStatusEffects(ZEF::EntityManager& manager, ZEF::Entity* entity, StatusEffectDataComponent& c,
                          float dt);
