/*
 * Answers questions about the running world from one shared PhysicsContext. Each query checks its
 * pointer or flag first and falls back to a neutral answer, so it can be called without a world.
 * Nothing is cached, so a changed field shows in the next call.
 */
#include "gameplay_utils/contexts/physics_context.h"

#include "grid/world/grid_world.h"
#include "physics/cell_bodies/cell_body_world.h"

#include <algorithm>

int PHYSICS_BODY_CELLS_MAX = 256 * 256;

PhysicsWorld* PhysicsContext::GetPhysicsWorld() const
{
    return bodies ? &bodies->GetPhysicsWorld() : nullptr;
}

int32_t PhysicsContext::GetGameFrame() const
{
    // The counter is read through the pointer at each call, so it must outlive its stay in the
    // context.
    if (game_frame) {
        return *game_frame;
    }
    return grid_world ? grid_world->GetFrameNum() : 0;
}

bool PhysicsContext::IsInsideActiveArea(const kuvo::math::CVector2<float>& point) const
{
    kuvo::math::CVector2<float> min = active_min;
    kuvo::math::CVector2<float> max = active_max;
    if (!has_active_area) {
        if (!grid_world) {
            return false;
        }
        const grid::IntRect& rect = grid_world->GetWorldRect();
        min = {static_cast<float>(rect.x), static_cast<float>(rect.y)};
        max = {static_cast<float>(rect.x + rect.w), static_cast<float>(rect.y + rect.h)};
    }
    // Half-open on both axes: with min.x 0 and max.x 512, a point at 0 is inside and one at 512 is
    // not.
    return point.x >= min.x && point.x < max.x && point.y >= min.y && point.y < max.y;
}

float PhysicsContext::DistanceToCameraSquared(const kuvo::math::CVector2<float>& point) const
{
    if (!has_camera) {
        return 0.0f;
    }
    // Per axis, the gap to the nearer edge, or 0 between them: with camera_x 100 and camera_w 50,
    // x 90 gives 10, 120 gives 0 and 170 gives 20.
    const float dx = std::max({camera_x - point.x, 0.0f, point.x - (camera_x + camera_w)});
    const float dy = std::max({camera_y - point.y, 0.0f, point.y - (camera_y + camera_h)});
    return dx * dx + dy * dy;
}

PhysicsContext& GetPhysicsContext()
{
    static PhysicsContext context;
    return context;
}

grid::ICell* GetContextCell(int32_t x, int32_t y)
{
    grid::GridWorld* world = GetPhysicsContext().grid_world;
    return world ? world->GetChunkMap()->GetCell(x, y) : nullptr;
}
