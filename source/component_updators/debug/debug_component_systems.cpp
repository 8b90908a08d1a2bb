/*
 * Runs the per-frame work of two debug components: a box that fades out and then removes its
 * entity, and an entity that is moved to the mouse. The packed colour is split into floats, its
 * alpha lowered and packed again, and that one result feeds the drawing, the stored colour and the
 * kill. Both systems reach the game through optional callbacks of a shared context.
 */
#include "component_updators/debug/debug_component_systems.h"

#include "component_framework/entity.h"
#include "physics/ray_casts/cell_raytracer.h"

namespace {

float DebugChannel(uint32_t color, int shift)
{
    return static_cast<float>((color >> shift) & 0xFFu) / 255.0f;
}

uint32_t DebugPackChannel(float value, int shift)
{
    return (static_cast<uint32_t>(static_cast<int>(value * 255.0f)) & 0xFFu) << shift;
}

} // namespace

uint32_t FadeDebugBoxColor(uint32_t color, float dt, bool* out_faded_out)
{
    float alpha = DebugChannel(color, 24) - 0.1f * dt;
    // The negated test also turns a NaN alpha into 0.
    if (!(alpha > 0.0f)) {
        alpha = 0.0f;
    }
    if (out_faded_out) {
        *out_faded_out = alpha == 0.0f;
    }
    // With dt 1/60, alpha byte 255 becomes 0.9983 and is packed as 254; byte 1 becomes 0.0023,
    // packed as 0 but not yet reported as faded out.
    return DebugPackChannel(DebugChannel(color, 0), 0) | DebugPackChannel(DebugChannel(color, 8), 8) |
           DebugPackChannel(DebugChannel(color, 16), 16) | DebugPackChannel(alpha, 24);
}

void DebugSpatialVisualizerSystem::UpdateComponent(ZEF::Entity* entity,
                                                   DebugSpatialVisualizerComponent* component)
{
    bool faded_out = false;
    const uint32_t faded = FadeDebugBoxColor(component->color, mDeltaTime, &faded_out);
    const DebugComponentsContext& context = GetDebugComponentsContext();
    if (CellRaytracer* raytracer = context.raytracer ? context.raytracer() : nullptr) {
        // Drawn with the lowered alpha, so the box fades out before it goes.
        raytracer->AddDebugBox({component->min_x, component->min_y}, {component->max_x, component->max_y},
                               DebugChannel(faded, 0), DebugChannel(faded, 8), DebugChannel(faded, 16),
                               DebugChannel(faded, 24));
    }
    // Stored whether or not a raytracer was there to draw, so the box expires without one too.
    component->color = faded;
    // The unrounded alpha decides: the stored byte reaches 0 one update before it does.
    if (faded_out) {
        entity->Kill();
    }
}

void DebugFollowMouseSystem::UpdateComponent(ZEF::Entity* entity, DebugFollowMouseComponent* /*component*/)
{
    const DebugComponentsContext& context = GetDebugComponentsContext();
    entity->SetPosition(context.mouse_world ? context.mouse_world()
                                            : kuvo::math::CVector2<float>(0.0f, 0.0f));
}
