#include "component_updators/projectiles/hitbox_system.h"

#include "gameplay_utils/contexts/debug_components_context.h"
#include "gameplay_utils/queries/hitbox_queries.h"
#include "physics/ray_casts/cell_raytracer.h"

namespace {

constexpr float kOutlineRed = 0.4f;
constexpr float kOutlineGreen = 0.4f;
constexpr float kOutlineBlue = 1.0f;

CellRaytracer* DebugRaytracer()
{
    const DebugComponentsContext& context = GetDebugComponentsContext();
    return context.raytracer ? context.raytracer() : nullptr;
}

} // namespace

void DrawHitboxOutline(CellRaytracer& raytracer, const ZEF::Entity& entity, const HitboxComponent& box)
{
    const HitboxWorldRect rect = HitboxWorldBox(entity, box);
    raytracer.AddDebugBox(rect.min, rect.max, kOutlineRed, kOutlineGreen, kOutlineBlue);
}

void HitboxSystem::UpdateComponent(ZEF::Entity* entity, HitboxComponent* component)
{
    CellRaytracer* raytracer = DebugRaytracer();
    if (raytracer && raytracer->GetDebugDrawing()) {
        DrawHitboxOutline(*raytracer, *entity, *component);
    }
}

bool HitboxSystem::UpdateWhenEmpty()
{
    CellRaytracer* raytracer = DebugRaytracer();
    return raytracer && raytracer->GetDebugDrawing();
}
