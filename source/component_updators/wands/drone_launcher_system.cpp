#include "component_updators/wands/drone_launcher_system.h"

#include "component_framework/entity_manager_templates.h"
#include "component_framework/entityserializer/entity_loading.h"
#include "component_updators/wands/action_cards.h"

void DroneLauncherSystem::OnMessage(ZEF::Entity* entity, DroneLauncherComponent* component,
                                    Message_UseItem* /*message*/)
{
    ZEF::Entity* drone = LoadEntity(component->drone_entity_file, mEntityManager, entity->GetPosition());
    if (drone && entity->mChildren) {
        // From the last card to the first, so the list shrinks behind the walk.
        while (!entity->mChildren->empty()) {
            ZEF::Entity* card = entity->mChildren->back();
            card->RemoveFromParent();
            drone->AddChild(card);
        }
        InitItemActionEntity(*mEntityManager, drone, drone);
    }
    entity->Kill();
}
