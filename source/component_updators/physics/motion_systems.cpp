// The start velocity, the sine wave, stepping through the cell grid and turning towards a tag.

#include "component_updators/physics/motion_systems.h"

#include "component_framework/entity_manager_templates.h"
#include "component_updators/physics/cell_kinds.h"
#include "component_updators/physics/physics_body_system.h"
#include "components/physics/physics_body_component.h"
#include "gameplay_utils/contexts/physics_context.h"
#include "grid/cells/cell.h"
#include "grid/cells/cell_data.h"
#include "grid/world/grid_world.h"
#include "physics/ray_casts/cell_raytracer.h"
#include "utils/random/random.h"

#include <cmath>

namespace {

using Vec2f = kuvo::math::CVector2<float>;

// Where a mover from `from` towards `to` ends: the target when the way is free; at a blocking cell
// (the velocity is then cleared) the start without can_go_up, else the last free point, or the first
// free place of the two right above a climbable cell.
Vec2f TraceMove(const Vec2f& from, const Vec2f& to, bool can_go_up, Vec2f* velocity)
{
    grid::GridWorld* world = GetPhysicsContext().grid_world;
    CellRaytracer tracer(world->GetChunkMap());
    Vec2f stop;
    CellRaytracer::Vec2i hit;
    if (!tracer.Raytrace(from, to, stop, hit, true, -1)) {
        return to;
    }
    // Cleared before any climb is tried, so a mover that steps up loses its speed as well.
    // SimplePhysicsBodyStep passes null, as it has no velocity component to clear.
    if (velocity) {
        *velocity = Vec2f(0.0f, 0.0f);
    }
    if (!can_go_up) {
        return from;
    }
    GridChunkMap* map = world->GetChunkMap();
    grid::ICell* cell = map->GetCell(hit.x, hit.y);
    // Liquid, or a hit position without a cell, is not climbed: the mover stays at the last free
    // point.
    if (!cell || IsLiquidNotSand(cell)) {
        return stop;
    }
    // Up is towards smaller y: for a hit at (10, 50), (10, 49) is tried first and then (10, 48).
    // The result is in whole cells, so the fraction of the mover's position is dropped.
    for (int32_t up = 1; up <= 2; ++up) {
        if (!map->GetCell(hit.x, hit.y - up)) {
            return Vec2f(static_cast<float>(hit.x), static_cast<float>(hit.y - up));
        }
    }
    return stop;
}

// Both movers ask this before placing the entity, so that it is not put where the grid has no
// chunk.
bool ChunkExistsAt(const Vec2f& point)
{
    return GetPhysicsContext().grid_world->GetChunkMap()->HasChunk(static_cast<int32_t>(point.x),
                                                                   static_cast<int32_t>(point.y));
}

} // namespace

void SetStartVelocitySystem::OnComponentAddedToEntity(ZEF::Entity* entity,
                                                      SetStartVelocityComponent* component)
{
    if (VelocityComponent* velocity = mEntityManager->GetFirstComponent<VelocityComponent>(entity)) {
        // The random part is a polar vector added to the fixed velocity, with the angle in
        // radians: velocity (10, 0) with speed 5 and angle 0 gives (15, 0).
        const float speed = RandomFromValueRange(component->randomize_speed);
        const float angle = RandomFromValueRange(component->randomize_angle);
        velocity->mVelocity = Vec2f(component->velocity.x + std::cos(angle) * speed,
                                    component->velocity.y + std::sin(angle) * speed);
    }
    // Removed even when there was no velocity to set, which makes the component one-shot. It must
    // not be used after this call.
    mEntityManager->RemoveComponent(entity, component);
}

void SineWaveSystem::UpdateComponent(ZEF::Entity* entity, SineWaveComponent* component)
{
    VelocityComponent* velocity = mEntityManager->GetFirstComponent<VelocityComponent>(entity);
    if (!velocity) {
        return;
    }
    // The lifetime counts updates, not seconds, so the weave depends on the update rate. At
    // lifetime 0 the sine is 0 and the velocity is not turned.
    const float s = std::sin(static_cast<float>(component->lifetime) * component->sinewave_freq);
    const float angle = s * component->sinewave_m;
    const float c = std::cos(angle);
    const float n = std::sin(angle);
    const Vec2f v = velocity->mVelocity;
    // A plain rotation, which changes the direction but keeps the speed. It acts on the velocity
    // the previous update left, so the turns add up. Both components are computed from the copy
    // `v`, because the new x must not leak into the new y.
    velocity->mVelocity = Vec2f(v.x * c - v.y * n, v.y * c + v.x * n);
    ++component->lifetime;
}

void SimplePhysicsSystem::OnComponentAddedToEntity(ZEF::Entity* entity, SimplePhysicsComponent* component)
{
    // SimplePhysicsBodyStep traces from this point, so it has to hold a real position before the
    // first update.
    component->mOldPosition = entity->GetPosition();
}

void SimplePhysicsSystem::UpdateComponent(ZEF::Entity* entity, SimplePhysicsComponent* component)
{
    // With a body the entity has been moved already, so integrating the velocity here would move
    // it twice.
    if (mEntityManager->GetFirstComponent<PhysicsBodyComponent>(entity)) {
        SimplePhysicsBodyStep(mEntityManager, entity, component);
        return;
    }
    VelocityComponent* velocity = mEntityManager->GetFirstComponent<VelocityComponent>(entity);
    const PhysicsContext& context = GetPhysicsContext();
    if (!velocity || !context.grid_world) {
        return;
    }
    const Vec2f from = entity->GetPosition();
    const Vec2f to(from.x + velocity->mVelocity.x * mDeltaTime, from.y + velocity->mVelocity.y * mDeltaTime);
    // A target outside the active area leaves both position and velocity as they are, so the move
    // is tried again on the next update.
    if (!context.IsInsideActiveArea(to)) {
        return;
    }
    const Vec2f next = TraceMove(from, to, component->can_go_up, &velocity->mVelocity);
    // A blocked mover without can_go_up gets its start point back and ends here, with its velocity
    // already cleared by TraceMove.
    if ((next.x == from.x && next.y == from.y) || !ChunkExistsAt(next)) {
        return;
    }
    entity->SetPosition(next);
}

void SimplePhysicsBodyStep(ZEF::EntityManager* manager, ZEF::Entity* entity,
                           SimplePhysicsComponent* component)
{
    const PhysicsContext& context = GetPhysicsContext();
    const Vec2f from = component->mOldPosition;
    const Vec2f to = entity->GetPosition();
    if (!context.grid_world || !context.IsInsideActiveArea(to)) {
        return;
    }
    const Vec2f next = TraceMove(from, to, component->can_go_up, nullptr);
    // A result equal to `to` means that the way was free and the body's own move stands.
    if ((next.x == to.x && next.y == to.y) || !ChunkExistsAt(next)) {
        return;
    }
    // The entity is corrected first, because the body is then brought to the entity's position.
    entity->SetPosition(next);
    UpdatePhysicsBodyToEntityPosition(manager, entity);
    component->mOldPosition = entity->GetPosition();
}

void RotateTowardsSystem::UpdateComponent(ZEF::Entity* entity, RotateTowardsComponent* component)
{
    const ZEF::Entity* target =
        mEntityManager->GetClosestWithTag(entity->GetPosition(), component->entity_with_tag, nullptr);
    if (!target) {
        return;
    }
    const Vec2f d(target->GetPosition().x - entity->GetPosition().x,
                  target->GetPosition().y - entity->GetPosition().y);
    const float length = std::sqrt(d.x * d.x + d.y * d.y);
    // An entity exactly on its target gets angle 0, which avoids a division by zero. A target 3
    // right and 4 below gives atan2(0.8, 0.6), about 0.93 radians.
    const float angle = length > 0.0f ? std::atan2(d.y / length, d.x / length) : 0.0f;
    entity->SetRotationAngle(angle);
}
