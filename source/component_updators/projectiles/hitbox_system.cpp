/*
 * Outlines hit boxes through the raytracer for debugging; one condition, a raytracer that is set
 * and has debug drawing on, governs both the update of a box and the answer for an empty pass.
 */
#include "component_updators/projectiles/hitbox_system.h"

#include "gameplay_utils/queries/hitbox_queries.h"
#include "physics/ray_casts/cell_raytracer.h"

namespace {

constexpr float kOutlineRed = 0.4f;
constexpr float kOutlineGreen = 0.4f;
constexpr float kOutlineBlue = 1.0f;

} // namespace

void DrawHitboxOutline(CellRaytracer& raytracer, const ZEF::Entity& entity, const HitboxComponent& box)
{
    // Worked out anew on each call, so the outline follows a moving entity.
    const HitboxWorldRect rect = HitboxWorldBox(entity, box);
    raytracer.AddDebugBox(rect.min, rect.max, kOutlineRed, kOutlineGreen, kOutlineBlue);
}

void HitboxSystem::UpdateComponent(ZEF::Entity* entity, HitboxComponent* component)
{
    if (mRaytracer && mRaytracer->GetDebugDrawing()) {
        DrawHitboxOutline(*mRaytracer, *entity, *component);
    }
}

bool HitboxSystem::UpdateWhenEmpty()
{
    return mRaytracer && mRaytracer->GetDebugDrawing();
}
