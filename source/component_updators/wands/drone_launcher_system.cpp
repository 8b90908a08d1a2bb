#include "component_updators/wands/drone_launcher_system.h"

#include "component_framework/entity_manager_templates.h"
#include "component_framework/entityserializer/entity_loading.h"
#include "gameplay_utils/entries/item_entries.h"

void DroneLauncherSystem::OnMessage(ZEF::Entity* entity, DroneLauncherComponent* component,
                                    Message_UseItem* /*message*/)
{
    ZEF::Entity* drone = LoadEntity(component->drone_entity_file, mEntityManager, entity->GetPosition());
    if (!drone) {
        entity->Kill();
        return;
    }
    // From the last card to the first, so the list shrinks behind the walk.
    while (entity->mChildren && !entity->mChildren->empty()) {
        ZEF::Entity* card = entity->mChildren->back();
        card->RemoveFromParent();
        drone->AddChild(card);
    }
    // Also without cards from the launcher: the drone's own cards come from its file, and a wand whose
    // deck was never set up draws nothing, so the drone would never fire.
    ItemEntries().InitItemActionEntity(*mEntityManager, drone, drone);
    entity->Kill();
}
