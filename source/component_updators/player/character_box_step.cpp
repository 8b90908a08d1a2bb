#include "component_updators/player/character_box_step.h"

#include "component_framework/entity_manager_templates.h"
#include "components/physics/velocity_component.h"
#include "components/player/character_data_component.h"
#include "grid/cells/cell.h"
#include "grid/cells/cell_data.h"
#include "grid/core/grid_chunk_map.h"
#include "physics/bridge/physics_bridge.h"
#include "physics/ray_casts/cell_raytracer.h"
#include "physics/rigid_bodies/physics_world.h"

#include <algorithm>
#include <box2d/b2_body.h>
#include <cmath>

namespace {

using Vec2f = kuvo::math::CVector2<float>;
using Vec2i = kuvo::math::CVector2<int>;

struct Box
{
    float min_x;
    float max_x;
    float min_y;
    float max_y;
};

grid::ICell* FindBlockingCell(CellRaytracer& raytracer, const Box& box, const Vec2f& at, Vec2i& hit)
{
    return raytracer.FindPlatformSolidCellInBox({at.x + box.min_x, at.y + box.min_y},
                                                {at.x + box.max_x, at.y + box.max_y}, hit);
}

bool IsFree(CellRaytracer& raytracer, const Box& box, const Vec2f& at)
{
    Vec2i unused;
    return FindBlockingCell(raytracer, box, at, unused) == nullptr;
}

void TakeSlipperiness(CharacterDataComponent& data, grid::ICell* cell)
{
    if (const grid::CellData* material = cell->GetCellData()) {
        data.is_on_slippery_ground = material->slippery;
    }
}

// The sideways push out of a wall touching the leading edge; 0 when none applies.
float WallPush(CharacterDataComponent& data, const Box& box, const Vec2f& p, float hx)
{
    float dx = 0.0f;
    if (data.mVelocity.x < 0.0f && std::fabs(hx - (p.x + box.min_x)) <= 1.0f) {
        data.mVelocity.x = 0.0f;
        dx = hx - (p.x + box.min_x) + 1.0f;
    }
    if (data.mVelocity.x > 0.0f && std::fabs(hx - (p.x + box.max_x)) <= 1.0f) {
        data.mVelocity.x = 0.0f;
        dx = hx - (p.x + box.max_x) - 1.0f;
    }
    return dx;
}

// The row under the feet of the box at `at`: the row its bottom edge rounds to, as the cell search
// rounds it, plus one. A grounded walker's probe reaches it every step.
int32_t GroundRowUnder(const Box& box, const Vec2f& at)
{
    return static_cast<int32_t>(std::round(at.y + box.max_y)) + 1;
}

// Whether `cell` is one of a small loose body (a flask, a knife, a stone: a dynamic body whose cells span
// at most kSmallBodyExtent pixels each way) that lies on ground the walker could step onto itself: its
// box reaches down to less than climb_over_y rows above the feet's ground row `ground`. A walker steps up
// onto such a body however high it stands: it cannot push it, and a row of them shoved together against
// a post would otherwise be a wall for good.
bool IsSmallBodyOnTheWalkersGround(grid::ICell* cell, const CharacterDataComponent& data, int32_t ground)
{
    const b2Body* body = cell->GetBody();
    if (!body || body->GetType() != b2_dynamicBody) {
        return false;
    }
    const grid::PhysicsBridge* bridge = GetPhysicsBridge(body);
    if (!bridge || bridge->mWidth > kSmallBodyExtent || bridge->mHeight > kSmallBodyExtent) {
        return false;
    }
    Vec2f min;
    Vec2f max;
    bridge->GetAABB(min, max);
    return max.y > static_cast<float>(ground - data.climb_over_y);
}

// Whether the column past the leading edge of the box at `candidate` is free on the row climb_over_y + 1
// above the feet's ground `ground`; ground there rises too steeply to walk.
bool IsFreeAhead(CellRaytracer& raytracer, const CharacterDataComponent& data, const Box& box,
                 const Vec2f& candidate, int32_t ground)
{
    const int32_t ahead = data.mVelocity.x > 0.0f
                              ? static_cast<int32_t>(std::round(candidate.x + box.max_x)) + 1
                              : static_cast<int32_t>(std::round(candidate.x + box.min_x)) - 1;
    const Vec2f probe(static_cast<float>(ahead), static_cast<float>(ground - data.climb_over_y - 1));
    Vec2i unused;
    return raytracer.FindPlatformSolidCellInBox(probe, probe, unused) == nullptr;
}

// Whether a step from `from` to `candidate` may lift the box onto the blocking cell `hit`. The lift is
// counted in whole rows from the ground under the feet at `from`, so the fraction of a pixel the probe
// has sunk them by does not decide it: landing on that ground is a lift of 1, and a step of
// climb_over_y - 1 rows is the highest one lifted (a climb height of 0 never lifts). Moving sideways, a
// step onto ground that rises on in the column past the leading edge to more than climb_over_y rows
// above the feet's ground is a wall: the slope is too steep to walk (for the player's climb height of 3,
// two rows a column). A small loose body on the walker's ground is stepped onto whatever its height
// and slope.
bool MayLiftOnto(CellRaytracer& raytracer, const CharacterDataComponent& data, const Box& box,
                 const Vec2f& from, const Vec2f& candidate, const Vec2i& hit, grid::ICell* cell)
{
    const int32_t ground = GroundRowUnder(box, from);
    const int32_t lift = ground - hit.y + 1;
    if (lift <= data.climb_over_y &&
        (lift <= 1 || data.mVelocity.x == 0.0f || IsFreeAhead(raytracer, data, box, candidate, ground))) {
        return true;
    }
    return data.climb_over_y > 0 && IsSmallBodyOnTheWalkersGround(cell, data, ground);
}

// Whether the ground the rising box at `candidate` hit on row `row` lies over the columns the box
// stood in at `from`: a ceiling. Ground on that row only in the columns the box moved into sideways is
// the wall its leading edge ran into, which must not stop the rise of a character pushing against it.
bool RoofOver(CellRaytracer& raytracer, const Box& box, const Vec2f& from, int32_t row)
{
    const auto y = static_cast<float>(row);
    Vec2i unused;
    return raytracer.FindPlatformSolidCellInBox({from.x + box.min_x, y}, {from.x + box.max_x, y}, unused) !=
           nullptr;
}

// The sideways shift that takes the rising box at `candidate` out from under a corner: ground on row
// `row` over just one of the columns the box spanned at `from`, its outermost on either side, the
// rest of the row over it free. It puts that edge on the column beside the corner's, at most a
// pixel and a half from where it stood at `from`: a head that grazes the corner of a tilted crate or a
// rock slips past it, where a flat overhang of two pixels or more is a ceiling. 0 when no corner.
float CornerSlide(CellRaytracer& raytracer, const Box& box, const Vec2f& from, const Vec2f& candidate,
                  int32_t row)
{
    const float left = std::round(from.x + box.min_x);
    const float right = std::round(from.x + box.max_x);
    const auto y = static_cast<float>(row);
    Vec2i unused;
    if (right <= left) {
        return 0.0f;
    }
    if (raytracer.FindPlatformSolidCellInBox({left, y}, {left, y}, unused) &&
        !raytracer.FindPlatformSolidCellInBox({left + 1.0f, y}, {right, y}, unused)) {
        return left + 1.0f - (candidate.x + box.min_x);
    }
    if (raytracer.FindPlatformSolidCellInBox({right, y}, {right, y}, unused) &&
        !raytracer.FindPlatformSolidCellInBox({left, y}, {right - 1.0f, y}, unused)) {
        return right - 1.0f - (candidate.x + box.max_x);
    }
    return 0.0f;
}

// Whether the rising box slid out from under a corner on row `row` (CornerSlide) to a free place,
// kept in `out` with the rise going on. A slide against the way the box moves sideways stops that
// move, as a wall does.
bool SlideFromUnderCorner(CellRaytracer& raytracer, CharacterDataComponent& data, const Box& box,
                          const Vec2f& from, const Vec2f& candidate, int32_t row, Vec2f& out)
{
    const float dx = CornerSlide(raytracer, box, from, candidate, row);
    const Vec2f slid(candidate.x + dx, candidate.y);
    if (dx == 0.0f || !IsFree(raytracer, box, slid)) {
        return false;
    }
    if (dx * data.mVelocity.x < 0.0f) {
        data.mVelocity.x = 0.0f;
        data.mCollidedHorizontally = true;
    }
    out = slid;
    return true;
}

} // namespace

bool TryPlaceCollisionBox(CellRaytracer& raytracer, CharacterDataComponent& data, int32_t frame,
                          const Vec2f& from, const Vec2f& candidate, Vec2f& out)
{
    const Box box{data.collision_aabb_min_x.Get(frame), data.collision_aabb_max_x.Get(frame),
                  data.collision_aabb_min_y.Get(frame), data.collision_aabb_max_y.Get(frame)};
    Vec2i hit;
    grid::ICell* cell = FindBlockingCell(raytracer, box, candidate, hit);
    if (!cell) {
        out = candidate;
        return true;
    }
    const float hx = static_cast<float>(hit.x);
    const float hy = static_cast<float>(hit.y);
    if (data.mVelocity.y > 0.0f && MayLiftOnto(raytracer, data, box, from, candidate, hit, cell)) {
        const Vec2f lifted(candidate.x, hy - 1.0f - box.max_y);
        if (IsFree(raytracer, box, lifted)) {
            TakeSlipperiness(data, cell);
            data.is_on_ground = true;
            out = lifted;
            return true;
        }
    }
    if (data.mVelocity.y < 0.0f && std::fabs(hy - (candidate.y + box.min_y)) <= 1.0f &&
        RoofOver(raytracer, box, from, hit.y)) {
        if (SlideFromUnderCorner(raytracer, data, box, from, candidate, hit.y, out)) {
            return true;
        }
        data.mVelocity.y = 0.0f;
        const Vec2f lowered(candidate.x, hy - box.min_y + 1.0f);
        if (IsFree(raytracer, box, lowered)) {
            TakeSlipperiness(data, cell);
            out = lowered;
            return true;
        }
    }
    const float dx = WallPush(data, box, candidate, hx);
    if (dx == 0.0f) {
        return false;
    }
    data.mCollidedHorizontally = true;
    const Vec2f pushed(candidate.x + dx, candidate.y);
    if (!IsFree(raytracer, box, pushed)) {
        return false;
    }
    out = pushed;
    return true;
}

bool FindPlaceOutOfGround(CellRaytracer& raytracer, const CharacterDataComponent& data, int32_t frame,
                          const Vec2f& at, Vec2f& out)
{
    const Box box{data.collision_aabb_min_x.Get(frame), data.collision_aabb_max_x.Get(frame),
                  data.collision_aabb_min_y.Get(frame), data.collision_aabb_max_y.Get(frame)};
    if (IsFree(raytracer, box, at)) {
        return false;
    }
    const auto rise = static_cast<int32_t>(std::ceil(box.max_y - box.min_y)) + 1;
    const auto side = static_cast<int32_t>(std::ceil(box.max_x - box.min_x)) + 1;
    for (int32_t d = 1; d <= std::max(rise, side); ++d) {
        const auto f = static_cast<float>(d);
        const Vec2f up(at.x, at.y - f);
        const Vec2f left(at.x - f, at.y);
        const Vec2f right(at.x + f, at.y);
        for (const Vec2f& place : {up, left, right}) {
            const bool in_reach = place.y != at.y ? d <= rise : d <= side;
            if (in_reach && IsFree(raytracer, box, place)) {
                out = place;
                return true;
            }
        }
    }
    return false;
}

void CommitCharacterMove(ZEF::Entity* entity, const Vec2f& position, ZEF::EntityManager* manager,
                         const GridChunkMap& chunks)
{
    const Vec2f old = entity->GetPosition();
    if (old.x == position.x && old.y == position.y) {
        return;
    }
    if (!chunks.HasChunk(static_cast<int32_t>(position.x), static_cast<int32_t>(position.y))) {
        return;
    }
    if (VelocityComponent* velocity = manager->GetFirstComponent<VelocityComponent>(entity)) {
        velocity->mVelocity = Vec2f(position.x - old.x, position.y - old.y);
    }
    entity->SetPosition(position);
}
