// The drawn routes: links between the walked nodes, jumps as arcs.

#include "component_updators/path_finding/path_finding_searches.h"
#include "component_updators/path_finding/path_finding_system.h"

#include <cmath>

using grid::PathFindingNode;
using Vec2 = kuvo::math::CVector2<float>;

namespace {

constexpr int32_t kArcPoints = 30;
constexpr float kArcCloseEnough = 4.0f; // pixels from the landing node

Vec2 PositionOf(const PathFindingNode* node)
{
    return {static_cast<float>(grid::NodeX(node)), static_cast<float>(grid::NodeY(node))};
}

} // namespace

void PathFindingSystem::DrawDebugPath(const PathFindingComponent& c)
{
    PathFindingSearches* searches = GetPathFindingSearches();
    if (!searches || c.debug_path.size() < 3) {
        return;
    }
    const grid::PathFindingGrid& grid = searches->GetGrid();
    // The pairs (1, 2) .. (n - 2, n - 1): the link into the route's end is not drawn.
    for (size_t i = 1; i + 1 < c.debug_path.size(); ++i) {
        const PathFindingResultNode& a = c.debug_path[i];
        const PathFindingResultNode& b = c.debug_path[i + 1];
        const PathFindingNode* na = grid.Resolve(a.node);
        const PathFindingNode* nb = grid.Resolve(b.node);
        if (!na || !nb) {
            continue;
        }
        if (a.is_jump) {
            DrawJumpArc(c, nb, a, na);
            continue;
        }
        const bool special = a.jump_starts_here || a.next_is_below;
        PathFindingDebugSegment& s = mDebugSegments.emplace_back();
        s.from = PositionOf(nb);
        s.to = PositionOf(na);
        s.colour[1] = special ? 1.0f : 0.0f;
        s.colour[2] = special ? 1.0f : 0.0f;
        s.kind = 3;
    }
}

void PathFindingSystem::DrawJumpArc(const PathFindingComponent& c, const PathFindingNode* from,
                                    const PathFindingResultNode& to_entry, const PathFindingNode* to)
{
    const Vec2 start = PositionOf(from);
    const Vec2 end = PositionOf(to);
    const float vx = to_entry.jump_velocity_x;
    const float vy = to_entry.jump_velocity_y;
    const float gravity = c.input.gravity;
    Vec2 previous = start;
    for (int32_t i = 1; i < kArcPoints; ++i) {
        const float x = start.x + (end.x - start.x) * static_cast<float>(i) / static_cast<float>(kArcPoints);
        const float t = vx != 0.0f ? (x - start.x) / vx : 0.0f;
        const Vec2 point(x, start.y + vy * t + 0.5f * gravity * t * t);
        PathFindingDebugSegment& s = mDebugSegments.emplace_back();
        s.from = previous;
        s.to = point;
        s.colour[1] = 0.5f;
        s.kind = 0;
        previous = point;
        const float dx = point.x - end.x;
        const float dy = point.y - end.y;
        if (std::sqrt(dx * dx + dy * dy) < kArcCloseEnough) {
            break;
        }
    }
    PathFindingDebugSegment& last = mDebugSegments.emplace_back();
    last.from = previous;
    last.to = end;
    last.colour[1] = 0.5f;
    last.kind = 2;
}
