/*
 * Puts entities where a parent or a nearby surface says. FindSurfacePoint casts rays through the
 * cell grid and serves both kinds of placement: PlaceOnSurface takes the closest hit and turns the
 * entity to the surface, while FastenRope takes the first hit of an upward fan as an anchor. The
 * surface component does its work once, from the callback of its own arrival, and is removed
 * there.
 */
#include "component_updators/physics/placement_systems.h"

#include "component_framework/component_registry.h"
#include "component_framework/entity_manager_templates.h"
#include "component_framework/entityserializer/entity_template.h"
#include "components/creatures/crawler_animal_component.h"
#include "components/physics/verlet_physics_component.h"
#include "components/physics/verlet_world_joint_component.h"
#include "gameplay_utils/contexts/physics_context.h"
#include "gameplay_utils/queries/entity_queries.h"
#include "gameplay_utils/services/inherit_transform.h"
#include "grid/world/grid_world.h"
#include "physics/ray_casts/cell_raytracer.h"
#include "utils/logger/logger.h"
#include "utils/random/random.h"

#include <cmath>
#include <memory>

namespace {

using Vec2f = kuvo::math::CVector2<float>;

} // namespace

void InheritTransformSystem::UpdateComponent(ZEF::Entity* entity, InheritTransformComponent* c)
{
    ApplyInheritTransform(mEntityManager, entity, c);
}

// With no hit, or a ray_count of 0, surface and placement both stay at the start and found is
// false.
SurfaceSearchResult FindSurfacePoint(ZEF::Entity* entity, const MoveToSurfaceOnCreateComponent* c,
                                     bool keep_closest, bool upward_fan)
{
    SurfaceSearchResult result;
    const Vec2f start = entity->GetPosition();
    const float r = c->lookup_radius;
    const int32_t n = c->ray_count;
    const float step = 6.2831855f / static_cast<float>(n);
    // Also drawn for the upward fan, which replaces the ray; leaving it out there would shift the
    // random numbers that follow.
    const float a0 = RandomFloat(0.0f, 6.2831855f);
    Vec2f ray(r * std::cos(a0), r * std::sin(a0));
    // No hit can be farther than the radius, so twice the radius lets the first one through.
    float best = 2.0f * r;
    Vec2f surface = start;
    grid::GridWorld* world = GetPhysicsContext().grid_world;
    if (!world) {
        result.placement = result.surface = start;
        return result;
    }
    CellRaytracer tracer(world->GetChunkMap());
    for (int32_t i = 0; i < n; ++i) {
        if (upward_fan) {
            const float a = RandomFloat(-1.2566371f, 1.2566371f);
            // The y axis points down, so an angle of 0 gives (0, -r), straight up.
            ray = Vec2f(r * std::sin(a), -r * std::cos(a));
        } else {
            const float c_step = std::cos(step);
            const float s_step = std::sin(step);
            // Turns the previous ray by one step, so the first ray cast is already a step past the
            // start angle and the last one falls on it. With 8 rays a step is 45 degrees.
            ray = Vec2f(ray.x * c_step - ray.y * s_step, ray.y * c_step + ray.x * s_step);
        }
        Vec2f free_point;
        CellRaytracer::Vec2i cell;
        if (!tracer.Raytrace(start, Vec2f(start.x + ray.x, start.y + ray.y), free_point, cell, true, -1)) {
            continue;
        }
        const float d = std::hypot(free_point.x - start.x, free_point.y - start.y);
        if (d < best) {
            best = d;
            surface = Vec2f(static_cast<float>(cell.x), static_cast<float>(cell.y));
            result.found = true;
            // The fan stops here, so an anchor is a random hit and not the nearest one.
            if (!keep_closest) {
                break;
            }
        }
    }
    const Vec2f v(surface.x - start.x, surface.y - start.y);
    const float length = std::hypot(v.x, v.y);
    // The length is 0 when nothing was hit or the hit is the start itself; dividing would then
    // give NaN positions.
    const Vec2f unit = length > 0.0f ? Vec2f(v.x / length, v.y / length) : Vec2f(0.0f, 0.0f);
    // From (100, 100) with a surface at (100, 110) and an offset of 3, the placement is (100,
    // 107).
    result.placement =
        Vec2f(surface.x - unit.x * c->offset_from_surface, surface.y - unit.y * c->offset_from_surface);
    result.surface = surface;
    return result;
}

namespace {

// If no surface is found the position stays the same, but the normal is still looked up there and
// may turn the entity.
void PlaceOnSurface(ZEF::Entity* entity, const MoveToSurfaceOnCreateComponent* c, ZEF::EntityManager* manager)
{
    const SurfaceSearchResult found = FindSurfacePoint(entity, c, true, false);
    entity->SetPosition(found.placement);
    grid::GridWorld* world = GetPhysicsContext().grid_world;
    Vec2f normal;
    if (world &&
        CellRaytracer(world->GetChunkMap()).GetSurfaceNormal(found.placement, normal, 5.0f, 16, false)) {
        const float length = std::hypot(normal.x, normal.y);
        float angle = length > 0.0f ? std::atan2(normal.y / length, normal.x / length) : 0.0f;
        // A quarter turn lies between the normal and the entity's angle: a normal of (0, 1) gives
        // 0, one of (1, 0) gives -90 degrees.
        angle -= 1.5707964f;
        entity->SetRotationAngle(angle);
    }
    // The crawler keeps positions of its own, which must agree with the new place. They get the
    // surface cell, not the placement pulled back from it.
    if (CrawlerAnimalComponent* crawler = manager->GetFirstComponent<CrawlerAnimalComponent>(entity)) {
        crawler->mPrevNonSnappedPosition = found.surface;
        crawler->mLatestPosition =
            kuvo::math::CVector2<int>(static_cast<int>(found.surface.x), static_cast<int>(found.surface.y));
    }
}

} // namespace

namespace {

// For two joints an attempt is a pair of searches, and a failed pair is drawn anew as a whole.
constexpr int32_t kRopeAttempts = 11;

VerletWorldJointComponent* MakeRopeJoint()
{
    // Null when the registry makes nothing of that name or something of another type; FastenRope
    // then leaves the entity alive without joints.
    return dynamic_cast<VerletWorldJointComponent*>(CreateComponentByName("VerletWorldJointComponent"));
}

} // namespace

// A rope hangs from one surface point above the entity, or between two far enough apart; an entity
// that finds none within the attempts is killed.
void MoveToSurfaceOnCreateSystem::FastenRope(ZEF::Entity* entity, MoveToSurfaceOnCreateComponent* c)
{
    const bool two = c->type == MOVETOSURFACE_TYPE::VERLET_ROPE_TWO_JOINTS;
    auto* body = mEntityManager->GetFirstComponent<VerletPhysicsComponent>(entity);
    if (!body) {
        logger_error << "MoveToSurfaceOnCreateComponent has type of '"
                     << (two ? "VERLET_ROPE_TWO_JOINTS" : "VERLET_ROPE_ONE_JOINT")
                     << "' but entity has no VerletPhysicsComponent in " << GetEntityFilename(entity) << "\n";
        return;
    }
    // Held here until an attempt succeeds, so every other way out frees them.
    std::unique_ptr<VerletWorldJointComponent> first(MakeRopeJoint());
    std::unique_ptr<VerletWorldJointComponent> second(two ? MakeRopeJoint() : nullptr);
    if (!first || (two && !second)) {
        return;
    }
    const float min_squared = c->verlet_min_joint_distance * c->verlet_min_joint_distance;
    for (int32_t attempt = 0; attempt < kRopeAttempts; ++attempt) {
        const SurfaceSearchResult a = FindSurfacePoint(entity, c, false, true);
        if (!a.found) {
            continue;
        }
        SurfaceSearchResult b;
        if (two) {
            b = FindSurfacePoint(entity, c, false, true);
            const Vec2f d(a.surface.x - b.surface.x, a.surface.y - b.surface.y);
            // Squares are compared to spare a root. With a minimum of 20, points 12 and 16 apart
            // give 144 + 256 = 400, which is just enough.
            if (!b.found || min_squared > d.x * d.x + d.y * d.y) {
                continue;
            }
        }
        // Both fields are filled in before the component is added, since systems are told of it on
        // arrival.
        first->world_position = a.surface;
        first->verlet_point_index = 0;
        mEntityManager->AddComponent(entity, first.release(), true);
        if (two) {
            // One past the last point: the step pins the last point.
            second->verlet_point_index = body->num_points;
            second->world_position = b.surface;
            mEntityManager->AddComponent(entity, second.release(), true);
        }
        return;
    }
    entity->Kill();
}

void MoveToSurfaceOnCreateSystem::OnComponentAddedToEntity(ZEF::Entity* entity,
                                                           MoveToSurfaceOnCreateComponent* component)
{
    switch (component->type) {
    case MOVETOSURFACE_TYPE::ENTITY:
        PlaceOnSurface(entity, component, mEntityManager);
        break;
    case MOVETOSURFACE_TYPE::VERLET_ROPE_ONE_JOINT:
    case MOVETOSURFACE_TYPE::VERLET_ROPE_TWO_JOINTS:
        FastenRope(entity, component);
        break;
    default:
        break;
    }
    // Runs for every type and outcome, including a rope whose entity was just killed. The
    // component must not be used after this.
    mEntityManager->RemoveComponent(entity, component);
}
