#pragma once
// CameraBoundSystem: keeps camera-bound entities near the camera. Each frame it first brings stored
// entities back in the 25 cells of 512 pixels around the camera (only just outside the visible circle,
// 0.6 x the larger camera side, and within each record's reach); then each enabled component with
// `enabled` set kills its entity when it is farther than `distance` from the camera centre (storing it
// when freeze_on_distance_kill) or outside the loaded world (always stored). Adding a component
// registers the entity with its type; one too many of a type kills the farthest ones (stored when the
// new component's freeze_on_max_count_kill), except for entities being brought back. Update order 100,
// main thread; it runs when no camera-bound entity is alive too. The state is CameraBoundStore's.

#include "component_framework/component_updator.h"
#include "component_updators/player/camera_bound_store.h"
#include "components/player/camera_bound_component.h"

#include <vector>

class CameraBoundSystem : public ZEF::ComponentUpdator<CameraBoundComponent, CameraBoundSystem, 0>
{
public:
    CameraBoundSystem(ZEF::EventManager* event_manager, ZEF::EntityManager* entity_manager);

    int32_t GetUpdateOrder() const override { return 100; }
    bool UpdateWhenEmpty() override { return true; }
    void PreUpdate() override;
    void UpdateComponent(ZEF::Entity* entity, CameraBoundComponent* component);
    void OnComponentAddedToEntity(ZEF::Entity* entity, CameraBoundComponent* component) override;
    void OnComponentRemovingFromEntity(ZEF::Entity* entity, CameraBoundComponent* component) override;

    // The offsets of the cells looked at around the camera, nearest nine first.
    static const std::vector<kuvo::math::CVector2<float>>& CellOffsets();
};

// Respawns the stored entities of the nine cells around the camera that lie within their reach (no
// lower limit): after a load, once the camera's chunks exist and once the players stand placed.
void SpawnCameraBoundEntitiesAroundCamera();
