#pragma once
// CollisionTriggerSystem: every frame a trigger looks for an entity carrying its required tag inside its
// box (centred on the entity, min edge included, max edge excluded) and within its radius, that is not
// its own entity and not of its own herd (an animal's trigger answers only to its current prey). On the
// first one it sends Message_CollisionTriggerHit to its own entity; then it finishes at once or, with a
// timer, counts down without searching and sends Message_CollisionTriggerTimerFinished before it
// finishes. Finishing kills the entity, or removes the component, or leaves the trigger armed. At most
// one hit per trigger and frame. Update order 100; main thread only (the candidate list is shared).

#include "component_framework/component_updator.h"
#include "components/world_props/collision_trigger_component.h"
#include "gameplay_utils/entity_area_index.h"

#include <map>
#include <string>
#include <vector>

class CollisionTriggerSystem
    : public ZEF::ComponentUpdator<CollisionTriggerComponent, CollisionTriggerSystem, 0>
{
public:
    using ComponentUpdator::ComponentUpdator;
    void UpdateComponent(ZEF::Entity* entity, CollisionTriggerComponent* trigger);
    void FinishTrigger(ZEF::Entity* entity, CollisionTriggerComponent* trigger, ZEF::EntityManager& manager);

protected:
    void PreLoop(ZEF::ComponentBuffer<CollisionTriggerComponent>* buffer) override;

private:
    ZEF::Entity* FindHit(ZEF::Entity* entity, CollisionTriggerComponent* trigger);
    EntityAreaIndex& AreaIndex(const std::string& tag);

    std::vector<ZEF::Entity*> mCandidates;
    // Each required tag's entities, recorded once an update.
    std::map<std::string, EntityAreaIndex, std::less<>> mAreas;
};
