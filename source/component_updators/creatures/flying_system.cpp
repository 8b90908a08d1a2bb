/*
 * Moves each flyer by one noise-driven step per update: FlyingTarget turns the position and the
 * game time into a target, and MoveEntityAlongRay traces through the cells and places the entity.
 * Nothing is kept between frames here, so the path depends on the position, the clock and the
 * component's settings alone.
 */
#include "component_updators/creatures/flying_system.h"

#include "gameplay_utils/contexts/physics_context.h"
#include "grid/world/grid_world.h"
#include "physics/ray_casts/cell_raytracer.h"
#include "procedural_utils/noise/noise_functions.h"

#include <cmath>

namespace {

// The noise value maps to an angle by this factor (radians).
constexpr float kAngleScale = 3.1415f;
// The step length is sampled this far along the time axis from the angle.
constexpr float kLengthTimeOffset = 1.1234f;

} // namespace

kuvo::math::CVector2<float> FlyingTarget(const FlyingComponent& c, const kuvo::math::CVector2<float>& at,
                                         float time)
{
    const float t = (time + 1.0f) * c.perlin_time_freq;
    const float x = at.x * c.perlin_freq;
    const float y = at.y * c.perlin_freq;
    // The first sample gives the direction and the second, taken later in time, the length; a
    // negative length steps against the angle.
    const double u = worldgen::SimplexNoise3D(x, y, t);
    const float w = worldgen::Simplex1234Noise3D(x, y, t + kLengthTimeOffset);
    const float angle = static_cast<float>(u) * kAngleScale;
    return {at.x + c.perlin_wind_x + w * std::cos(angle), at.y + c.perlin_wind_y + w * std::sin(angle)};
}

void MoveEntityAlongRay(ZEF::Entity* entity, const kuvo::math::CVector2<float>& target)
{
    grid::GridWorld* world = GetPhysicsContext().grid_world;
    if (!world) {
        entity->SetPosition(target);
        return;
    }
    CellRaytracer tracer(world->GetChunkMap());
    kuvo::math::CVector2<float> hit;
    // `hit` is read only when the trace reports one; otherwise the full step is taken.
    entity->SetPosition(tracer.Raytrace(entity->GetPosition(), target, hit, true, -1) ? hit : target);
}

void FlyingSystem::UpdateComponent(ZEF::Entity* entity, FlyingComponent* c)
{
    MoveEntityAlongRay(entity, FlyingTarget(*c, entity->GetPosition(), GetPhysicsContext().GetGameSeconds()));
}
