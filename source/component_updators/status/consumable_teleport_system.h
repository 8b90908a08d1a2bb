#pragma once
// ConsumableTeleportSystem (update order 80, before the movement systems; it runs with no component too):
// pairs of linked portals. Adding a near end that asks for its other end gives the pair two ids from the
// world state and two pending-portal records there; every frame the ends whose records have no entity are
// created (the far end "data/entities/buildings/teleport_other_end.xml", labelled with the near end's
// biome) once their area is loaded, 64 cells to the right at a time until there is room. A player who
// touches an end travels: the camera goes to the other end, a white flash covers the screen until its area
// is loaded and the other end is found, and the player arrives there; the arrival end rests 90 frames. A
// trip from the far end uses the pair up: both ends and their records go. Records hold entity ids. Main
// thread only.

#include "component_framework/component_updator.h"
#include "components/status/consumable_teleport_component.h"

#include <unordered_map>
#include <vector>

class ConsumableTeleportSystem
    : public ZEF::ComponentUpdator<ConsumableTeleportComponent, ConsumableTeleportSystem, 0>
{
public:
    using ComponentUpdator::ComponentUpdator;

    int32_t GetUpdateOrder() const override { return 80; }
    bool UpdateWhenEmpty() override { return true; }
    void PreUpdate() override;
    void OnComponentAddedToEntity(ZEF::Entity* entity, ConsumableTeleportComponent* component) override;
    void UpdateComponent(ZEF::Entity* entity, ConsumableTeleportComponent* component);

    bool IsTripPending() const { return mTeleportPending; }

private:
    // False while a record still waits for its area.
    bool PlacePendingPortals();
    // The record at index (read again after every step, since creating an end may add records).
    bool PlaceRecord(size_t index);
    void CompleteTrip();
    void UpdateFlash();

    bool mTeleportPending = false;
    kuvo::math::CVector2<float> mTargetPosition;
    uint32_t mTargetId = 0;
    uint32_t mTeleportedEntityId = 0;
    bool mUsedEndIsAtHome = false;
    float mFlashAmount = 0.0f;
    std::vector<ZEF::Entity*> mFound;
    // The spots each record's end was refused at, over the frames its area takes to load: the cap on
    // them is the record's, not a frame's.
    std::unordered_map<uint32_t, int32_t> mPlacementTries;
};

// Removes every pending-portal record of the id, killing its live entity; the records left.
int32_t RemovePendingPortal(ZEF::EntityManager& manager, uint32_t id);
