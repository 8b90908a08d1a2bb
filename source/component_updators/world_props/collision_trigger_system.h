#pragma once
// CollisionTriggerSystem: every frame a trigger looks for an entity carrying its required tag inside its
// box (centred on the entity, min edge included, max edge excluded) and within its radius, that is not
// its own entity and not of its own herd (an animal's trigger answers only to its current prey). On the
// first one it sends Message_CollisionTriggerHit to its own entity; then it finishes at once or, with a
// timer, counts down without searching and sends Message_CollisionTriggerTimerFinished before it
// finishes. Finishing kills the entity, or removes the component, or leaves the trigger armed. At most
// one hit per trigger and frame. The tagged entities are recorded once an update, when the first trigger
// of their tag searches: only those the area log names (moved out of their watched box) are looked up
// again among the triggers' boxes, which stay in buckets of the world from update to update (a trigger
// that does not move costs a comparison); a trigger whose radius holds its box keeps what it found
// until the log names one of the entities its box may meet. Update order 100; main thread only
// (the candidate list is shared).

#include "component_framework/component_updator.h"
#include "component_updators/world_props/prop_shape_index.h"
#include "components/world_props/collision_trigger_component.h"

#include <cstdint>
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
    // The triggers requiring one tag, and the tag's entities as recorded in this update.
    struct TagArea
    {
        PropShapeIndex index;
        bool stale = true;
        uint64_t version = 0; // the manager's tag-list version when recorded
    };

    ZEF::Entity* FindHit(ZEF::Entity* entity, CollisionTriggerComponent* trigger);
    // The tag's area, recorded when stale or when the tag lists changed since.
    PropShapeIndex& RecordedArea(const std::string& tag);
    PropShapeIndex& RecordArea(const std::string& tag);
    void Record(const std::string& tag, PropShapeIndex& index);

    std::vector<ZEF::Entity*> mCandidates;
    std::map<std::string, TagArea, std::less<>> mAreas; // nodes stay put: the two below point into it
    const std::string* mLastTag = nullptr;
    TagArea* mLastArea = nullptr;
};
