/*
 * Swaps entities between the live world and the camera-bound store as the camera moves. PreUpdate
 * restores records from the cells around the camera, then UpdateComponent kills entities that are
 * too far away or outside the loaded world, storing them where their settings or the world's edge
 * require it. The add and remove callbacks keep the store's live lists current, and adding also
 * enforces the type's max count.
 */
#include "component_updators/player/camera_bound_system.h"

#include "component_framework/entity.h"
#include "gameplay_utils/contexts/physics_context.h"
#include "grid/core/grid_chunk_map.h"
#include "grid/world/grid_world.h"

#include <algorithm>

namespace {

using Vec2f = kuvo::math::CVector2<float>;

// The nearest cells: the camera's own, then its eight neighbours.
constexpr int kNearCells = 9;
// The reach of the visible circle, in larger camera sides.
constexpr float kViewRadiusFactor = 0.6f;

float DistanceSquared(const Vec2f& a, const Vec2f& b)
{
    const float dx = a.x - b.x;
    const float dy = a.y - b.y;
    return dx * dx + dy * dy;
}

bool InsideLoadedWorld(const Vec2f& p)
{
    const PhysicsContext& context = GetPhysicsContext();
    if (!context.grid_world) {
        return true;
    }
    const ChunkBounds b = context.grid_world->GetChunkMap()->GetLoadedBounds();
    // The same half-open test the store applies to records, so an entity restored by PreUpdate
    // does not count as outside at the place it was restored to.
    return p.x >= static_cast<float>(b.min_x) && p.x < static_cast<float>(b.max_x) &&
           p.y >= static_cast<float>(b.min_y) && p.y < static_cast<float>(b.max_y);
}

} // namespace

CameraBoundSystem::CameraBoundSystem(ZEF::EventManager* event_manager, ZEF::EntityManager* entity_manager)
    : ComponentUpdator(event_manager, entity_manager)
{
    // Until this is set the store loads nothing.
    GetCameraBoundStore().entities = entity_manager;
}

const std::vector<Vec2f>& CameraBoundSystem::CellOffsets()
{
    static const std::vector<Vec2f> offsets = []() {
        std::vector<Vec2f> list = {{0, 0},      {512, 0},   {-512, 0},    {0, 512},   {0, -512},
                                   {512, -512}, {512, 512}, {-512, -512}, {-512, 512}};
        // The 5 x 5 loop yields 25 offsets; the nine listed above are skipped and the outer 16
        // appended. SpawnCameraBoundEntitiesAroundCamera relies on those nine coming first.
        for (int x = -1024; x <= 1024; x += 512) {
            for (int y = -1024; y <= 1024; y += 512) {
                const Vec2f offset(static_cast<float>(x), static_cast<float>(y));
                if (std::none_of(list.begin(), list.end(),
                                 [&](const Vec2f& o) { return o.x == offset.x && o.y == offset.y; })) {
                    list.push_back(offset);
                }
            }
        }
        return list;
    }();
    return offsets;
}

void CameraBoundSystem::PreUpdate()
{
    ComponentUpdator::PreUpdate();
    const PhysicsContext& context = GetPhysicsContext();
    const Vec2f centre = context.CameraCenter();
    // A 400 x 200 camera gives a radius of 240; the store receives it squared, 57600, and respawns
    // only beyond it, out of sight.
    const float radius = kViewRadiusFactor * std::max(context.camera_w, context.camera_h);
    for (const Vec2f& offset : CellOffsets()) {
        GetCameraBoundStore().RestoreCell(centre + offset, centre, radius * radius);
    }
}

void CameraBoundSystem::UpdateComponent(ZEF::Entity* entity, CameraBoundComponent* component)
{
    // A killed entity lingers until it is destroyed; without this test it could be stored twice.
    if (!component->enabled || entity->IsKilled()) {
        return;
    }
    const Vec2f& position = entity->GetPosition();
    // Comes before the distance test so that leaving the loaded world stores the entity even with
    // freeze_on_distance_kill off.
    if (!InsideLoadedWorld(position)) {
        GetCameraBoundStore().StoreEntity(entity, SettingsOf(*component));
        entity->Kill();
        return;
    }
    const float reach = component->distance;
    if (DistanceSquared(position, GetPhysicsContext().CameraCenter()) <= reach * reach) {
        return;
    }
    if (component->freeze_on_distance_kill) {
        GetCameraBoundStore().StoreEntity(entity, SettingsOf(*component));
    }
    entity->Kill();
}

void CameraBoundSystem::OnComponentAddedToEntity(ZEF::Entity* entity, CameraBoundComponent* component)
{
    CameraBoundStore& store = GetCameraBoundStore();
    // The count already includes the new entity.
    const size_t count = store.AddEntityOfKind(entity);
    const auto max_count = static_cast<size_t>(std::max(component->max_count, 0));
    // While restoring, SpawnAreaRecords has already checked that the type has room.
    if (count <= max_count || CameraBoundStore::IsRestoring()) {
        return;
    }
    // A copy: killing does not shorten the list (the entity leaves it when destroyed).
    std::vector<ZEF::Entity*> kind = *store.GetKindList(entity->mEntityTypeId);
    const Vec2f centre = GetPhysicsContext().CameraCenter();
    std::stable_sort(kind.begin(), kind.end(), [&](ZEF::Entity* a, ZEF::Entity* b) {
        return DistanceSquared(a->GetPosition(), centre) < DistanceSquared(b->GetPosition(), centre);
    });
    const CameraBoundSettings settings = SettingsOf(*component);
    // Nearest first, so with a max count of 3 and four entities only index 3, the farthest, dies;
    // that may be the new entity itself.
    for (size_t i = max_count; i < kind.size(); ++i) {
        if (component->freeze_on_max_count_kill) {
            store.StoreEntity(kind[i], settings);
        }
        kind[i]->Kill();
    }
}

void CameraBoundSystem::OnComponentRemovingFromEntity(ZEF::Entity* entity,
                                                      CameraBoundComponent* /*component*/)
{
    // This lowers CountAlive, which can make room for a waiting record.
    GetCameraBoundStore().RemoveEntityOfKind(entity);
}

void SpawnCameraBoundEntitiesAroundCamera()
{
    const Vec2f centre = GetPhysicsContext().CameraCenter();
    const std::vector<Vec2f>& offsets = CameraBoundSystem::CellOffsets();
    for (int i = 0; i < kNearCells; ++i) {
        // A minimum of 0 lifts both the view radius limit and the loaded-world test, so entities
        // may appear in plain view here.
        GetCameraBoundStore().RestoreCell(centre + offsets[static_cast<size_t>(i)], centre, 0.0f);
    }
}
