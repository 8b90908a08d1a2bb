#pragma once
// DrugEffectSystem: the four drug amounts of a DrugEffectComponent wear off, smoothed copies follow
// them, and four fixed presets blended by the smoothed amounts make the entity's drugged screen effects.
// Only a player's drugs reach the renderer's drug record and the drugged sound (through the status
// context). Main thread only.

#include "component_framework/component_updator.h"
#include "components/status/drug_effect_component.h"

class DrugEffectSystem : public ZEF::ComponentUpdator<DrugEffectComponent, DrugEffectSystem, 0>
{
public:
    DrugEffectSystem(ZEF::EventManager* events, ZEF::EntityManager* entities);
    void UpdateComponent(ZEF::Entity* entity, DrugEffectComponent* component);
};

// The presets, set when the system is made.
const ConfigDrugFx& DrugFxAlcohol();
const ConfigDrugFx& DrugFxHallucinogen();
const ConfigDrugFx& DrugFxNightvision();
const ConfigDrugFx& DrugFxStoned();

// One frame of wear-off, smoothing and blending with frame time dt.
void StepDrugs(DrugEffectComponent& c, float dt);
// 0 takes the other; otherwise a non-zero other gives other * value * 2.
float MergeDrugFxFactor(float value, float other);
