/*
 * Two of the systems act once, when their component is added, and the keep-alive acts on each
 * update. A loader's add and update handlers only decide whether its time has come; both end in
 * Fire, which spends the loader by killing the entity or removing the component. The keep-alive
 * turns its entity's hit box into whole pixels and hands it to KeepAreaAlive, which works on the
 * grid world of the physics context.
 */
#include "component_updators/world_props/entity_loader_systems.h"

#include "component_framework/entity.h"
#include "component_framework/entity_manager.h"
#include "component_framework/entityserializer/entity_loading.h"
#include "gameplay_utils/contexts/physics_context.h"
#include "gameplay_utils/queries/entity_queries.h"
#include "grid/streaming/world_streaming.h"
#include "grid/world/grid_world.h"
#include "utils/random/random.h"

// [SECTION] Loader

void LoadEntitiesSystem::OnComponentAddedToEntity(ZEF::Entity* entity, LoadEntitiesComponent* loader)
{
    // Only an unarmed loader (-1) gets a timer: at frame 500 with a timeout of 60 it stores 560,
    // and updates up to frame 559 return early.
    if (loader->mTimerTriggerFrame == -1 && loader->timeout_frames > 0) {
        loader->mTimerTriggerFrame = GetPhysicsContext().GetGameFrame() + loader->timeout_frames;
        return;
    }
    Fire(entity, loader, *mEntityManager);
}

void LoadEntitiesSystem::UpdateComponent(ZEF::Entity* entity, LoadEntitiesComponent* loader)
{
    // Fired already: the entity waits for its destruction and must not load another batch meanwhile.
    if (entity->IsKilled() || GetPhysicsContext().GetGameFrame() < loader->mTimerTriggerFrame) {
        return;
    }
    Fire(entity, loader, *mEntityManager);
}

void LoadEntitiesSystem::Fire(ZEF::Entity* entity, LoadEntitiesComponent* loader, ZEF::EntityManager& manager)
{
    if (entity->IsKilled()) {
        return;
    }
    if (!loader->entity_file.empty()) {
        const int32_t count = RandomBetween(loader->count.min, loader->count.max);
        const kuvo::math::CVector2<float> position = entity->GetPosition();
        for (int32_t i = 0; i < count; ++i) {
            LoadEntity(loader->entity_file, &manager, position);
        }
    }
    // This runs even with an empty entity_file, so a loader that has nothing to load is still
    // spent.
    if (loader->kill_entity) {
        entity->Kill();
    } else {
        manager.RemoveComponent(entity, loader);
    }
}

// [SECTION] Keep-alive

void KeepAreaAlive(int32_t min_x, int32_t min_y, int32_t max_x, int32_t max_y)
{
    grid::GridWorld* world = GetPhysicsContext().grid_world;
    if (!world) {
        return;
    }
    // The margin widens only the range kept alive: a box spanning 100 to 300 is kept as -156 to
    // 556, while StreamArea below gets 100 to 300 itself.
    const ChunkBounds chunks =
        grid::ChunkRangeOf(min_x - kKeepAliveMargin, min_y - kKeepAliveMargin, max_x + kKeepAliveMargin,
                           max_y + kKeepAliveMargin, world->GetChunkMap()->GetStore()->shift);
    for (int32_t cy = chunks.min_y; cy <= chunks.max_y; ++cy) {
        for (int32_t cx = chunks.min_x; cx <= chunks.max_x; ++cx) {
            world->KeepChunkAlive(cx, cy, kKeepAliveFrames);
        }
    }
    grid::IntBox box;
    box.min_x = min_x;
    box.min_y = min_y;
    box.max_x = max_x;
    box.max_y = max_y;
    world->StreamArea(box, 0);
}

void StreamingKeepAliveSystem::UpdateComponent(ZEF::Entity* entity,
                                               StreamingKeepAliveComponent* /*component*/)
{
    kuvo::math::CVector2<float> min;
    kuvo::math::CVector2<float> max;
    GetEntityHitboxAabb(mEntityManager, entity, min, max);
    KeepAreaAlive(static_cast<int32_t>(min.x), static_cast<int32_t>(min.y), static_cast<int32_t>(max.x),
                  static_cast<int32_t>(max.y));
}

// [SECTION] Position seed

void PositionSeedSystem::OnComponentAddedToEntity(ZEF::Entity* entity, PositionSeedComponent* seed)
{
    seed->pos_x = entity->GetPosition().x;
    seed->pos_y = entity->GetPosition().y;
}
