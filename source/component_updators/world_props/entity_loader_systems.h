#pragma once
// The systems of the components that act on the world around their entity:
// - LoadEntitiesSystem: a loader fires when it is added, or, with timeout_frames above 0, at the first
//   update on or after the frame the timer set (a loader saved while waiting fires as soon as it is
//   added again). Firing loads a random count of copies of entity_file at the entity's position, then
//   kills the entity (and its descendants) or removes the component. A loader whose entity is already
//   killed never fires again.
// - StreamingKeepAliveSystem: every frame, keeps the chunks around its entity's hit box (or position)
//   from being streamed out and asks for the missing ones under it.
// - PositionSeedSystem: stores the entity's position in the component when the component is added.
// Update order 100; main thread.

#include "component_framework/component_updator.h"
#include "components/world_props/load_entities_component.h"
#include "components/world_props/position_seed_component.h"
#include "components/world_props/streaming_keep_alive_component.h"

#include <cstdint>

class LoadEntitiesSystem : public ZEF::ComponentUpdator<LoadEntitiesComponent, LoadEntitiesSystem, 0>
{
public:
    using ComponentUpdator::ComponentUpdator;
    void OnComponentAddedToEntity(ZEF::Entity* entity, LoadEntitiesComponent* loader) override;
    void UpdateComponent(ZEF::Entity* entity, LoadEntitiesComponent* loader);
    void Fire(ZEF::Entity* entity, LoadEntitiesComponent* loader, ZEF::EntityManager& manager);
};

class StreamingKeepAliveSystem
    : public ZEF::ComponentUpdator<StreamingKeepAliveComponent, StreamingKeepAliveSystem, 0>
{
public:
    using ComponentUpdator::ComponentUpdator;
    void UpdateComponent(ZEF::Entity* entity, StreamingKeepAliveComponent* component);
};

class PositionSeedSystem : public ZEF::ComponentUpdator<PositionSeedComponent, PositionSeedSystem, 0>
{
public:
    using ComponentUpdator::ComponentUpdator;
    void OnComponentAddedToEntity(ZEF::Entity* entity, PositionSeedComponent* seed) override;
};

// Pixels kept around a kept-alive box, and how long its chunks stay after the last refresh.
constexpr int32_t kKeepAliveMargin = 256;
constexpr int32_t kKeepAliveFrames = 10;

// Keeps the chunks of the box (world pixels, grown by the margin) alive for kKeepAliveFrames and asks
// for the chunks under the box itself that are neither present nor pending. Nothing without a world.
void KeepAreaAlive(int32_t min_x, int32_t min_y, int32_t max_x, int32_t max_y);
