// The drawn routes: links between the walked nodes, jumps as arcs, each piece a marker of the debug
// interface's queue that lives until the next platform frame.

#include "component_updators/path_finding/path_finding_searches.h"
#include "component_updators/path_finding/path_finding_system.h"
#include "gameplay_utils/contexts/debug_components_context.h"
#include "zoru/iplatform.h"

#include <cmath>

using grid::PathFindingNode;
using Vec2 = kuvo::math::CVector2<float>;

namespace {

// The curve is cut into thirtieths, of which at most 29 are drawn as lines; the closing arrow
// covers the rest.
constexpr int32_t kArcPoints = 30;
constexpr float kArcCloseEnough = 4.0f; // pixels from the landing node
constexpr int32_t kShapeArrow = 2;
constexpr int32_t kShapeLine = 3;
constexpr float kArcColour[4] = {1.0f, 0.5f, 1.0f, 1.0f};
constexpr float kLinkColour[4] = {1.0f, 0.0f, 0.0f, 1.0f};
constexpr float kJumpOrDropColour[4] = {1.0f, 1.0f, 1.0f, 1.0f};

Vec2 PositionOf(const PathFindingNode* node)
{
    return {static_cast<float>(grid::NodeX(node)), static_cast<float>(grid::NodeY(node))};
}

// Does nothing while no debug interface has installed its callback, so callers need no check of
// their own.
void Queue(const Vec2& from, const Vec2& to, const float (&colour)[4], int32_t shape)
{
    const DebugComponentsContext& context = GetDebugComponentsContext();
    if (!context.add_debug_entry) {
        return;
    }
    zoru::IPlatform* platform = zoru::IPlatform::Instance();
    DebugEntryMark mark;
    mark.from = from;
    mark.to = to;
    for (int32_t i = 0; i < 4; ++i) {
        mark.colour[i] = colour[i];
    }
    mark.shape = shape;
    // The marker expires one platform frame after the current one, so a route stays visible only
    // if it is queued again each frame. Without a platform the count starts from 0.
    mark.expiry_frame = (platform ? platform->GetFrameNum() : 0) + 1;
    context.add_debug_entry(mark);
}

} // namespace

// The list runs from the route's end back to its start, so entry i + 1 is walked before entry i
// and each link is drawn from b to a. Fewer than three entries contain no pair to draw.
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
        // A stored handle may no longer resolve to a node; only the links touching it are left
        // out.
        if (!na || !nb) {
            continue;
        }
        // The jump flag and velocity sit on the landing entry, so b is the take-off point and a
        // the landing.
        if (a.is_jump) {
            DrawJumpArc(c, nb, a, na);
            continue;
        }
        const bool special = a.jump_starts_here || a.next_is_below;
        Queue(PositionOf(nb), PositionOf(na), special ? kJumpOrDropColour : kLinkColour, kShapeLine);
    }
}

// Rebuilds the flight from the stored launch velocity: points are spaced evenly in x, the time
// follows from vx, and the height from vy and gravity.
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
        // From x 0 to 60 with vx 100, point 15 lies at x 30 and t 0.3; vy -200 and gravity 400
        // then give a height change of -60 + 18 = -42. A vx of 0 has no time per x, so t stays 0
        // and the height stays at the start's.
        const float t = vx != 0.0f ? (x - start.x) / vx : 0.0f;
        const Vec2 point(x, start.y + vy * t + 0.5f * gravity * t * t);
        Queue(previous, point, kArcColour, kShapeLine);
        previous = point;
        const float dx = point.x - end.x;
        const float dy = point.y - end.y;
        if (std::sqrt(dx * dx + dy * dy) < kArcCloseEnough) {
            break;
        }
    }
    // Drawn after an early break as well as a full run, this piece always joins the curve to the
    // landing node.
    Queue(previous, end, kArcColour, kShapeArrow);
}
