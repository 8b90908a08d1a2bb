#pragma once
// IngestionSystem: an entity that eats or breathes materials reports its counts once a second
// (staggered by entity id), one Message_IngestedMaterial or Message_InhaledMaterial per material, and
// clears them. An eaten card is munched (a game effect on the eater); an eaten container of materials
// gives one dose of each status effect its materials carry. Main thread only.

#include "component_framework/component_updator.h"
#include "component_framework/message_listener.h"
#include "component_framework/message_types_items.h"
#include "components/status/ingestion_component.h"

class IngestionSystem : public ZEF::ComponentUpdator<IngestionComponent, IngestionSystem, 0>,
                        public MessageListener<IngestionComponent, Message_ItemAboutToBeEaten>
{
public:
    using ComponentUpdator::ComponentUpdator;

    // Grows the count lists to the material count (never shrinks them); in the all-materials debug mode
    // every material becomes edible and breathable.
    void OnComponentAddedToEntity(ZEF::Entity* entity, IngestionComponent* component) override;
    void UpdateComponent(ZEF::Entity* entity, IngestionComponent* component);
    void OnMessage(ZEF::Entity* entity, IngestionComponent* component,
                   Message_ItemAboutToBeEaten* message) override;
};

// Whether an entity of this id reports in this game frame.
bool IsIngestionReportFrame(uint32_t frame, uint32_t entity_id);
