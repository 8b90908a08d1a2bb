#pragma once
// ManaReloaderSystem: the entity's first ability, enabled or not, regains mana_charge_speed mana a second
// up to mana_max while its reloader is enabled; mana already above the ceiling stays. Main thread only.

#include "component_framework/component_updator.h"
#include "components/wands/mana_reloader_component.h"

class AbilityComponent;

class ManaReloaderSystem : public ZEF::ComponentUpdator<ManaReloaderComponent, ManaReloaderSystem, 0>
{
public:
    using ComponentUpdator::ComponentUpdator;
    void UpdateComponent(ZEF::Entity* entity, ManaReloaderComponent* component);
};

// One frame of recharging of the ability.
void RechargeMana(AbilityComponent& ability, float dt);
