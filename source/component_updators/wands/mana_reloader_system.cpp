/*
 * Adds mana in proportion to the frame time and stops it exactly at the ceiling.
 */
#include "component_updators/wands/mana_reloader_system.h"

#include "component_framework/entity_manager_templates.h"
#include "components/wands/ability_component.h"

void RechargeMana(AbilityComponent& ability, float dt)
{
    if (!(ability.mana < ability.mana_max)) {
        return;
    }
    ability.mana = ability.mana + ability.mana_charge_speed * dt;
    // With mana 95, a ceiling of 100, speed 60 and dt 0.1, the sum 101 becomes 100.
    if (!(ability.mana_max > ability.mana)) {
        ability.mana = ability.mana_max;
    }
}

void ManaReloaderSystem::UpdateComponent(ZEF::Entity* entity, ManaReloaderComponent* /*component*/)
{
    if (auto* ability = mEntityManager->GetFirstComponentIncludingDisabled<AbilityComponent>(entity)) {
        RechargeMana(*ability, mDeltaTime);
    }
}
