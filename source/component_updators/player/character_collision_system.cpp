/*
 * Moves each character one axis at a time: BeginSweep copies position, velocity and box into a
 * Sweep, SweepHorizontally settles x, BeginVertical proposes y and clears the ground flags, and
 * the floor or ceiling is then looked for at the settled x. FinishLanding stores the resulting
 * flags and velocity before the position is committed, so a later refusal has to undo the velocity
 * itself. Two routines work this way; the third hands the whole move to the stepped move.
 * UpdateComponent runs the chosen routine first, because its ground counters read the flags and
 * velocity just written.
 */
#include "component_updators/player/character_collision_system.h"

#include "component_framework/entity_manager_templates.h"
#include "component_updators/player/character_stepped_move.h"
#include "components/physics/velocity_component.h"
#include "gameplay_utils/contexts/physics_context.h"
#include "grid/cells/cell.h"
#include "grid/cells/cell_data.h"
#include "grid/core/grid_chunk_map.h"
#include "physics/ray_casts/cell_raytracer.h"

#include <algorithm>
#include <cmath>

namespace {

using Vec2f = kuvo::math::CVector2<float>;
using Vec2i = kuvo::math::CVector2<int>;

// Characters below this count collide on the main thread.
constexpr int32_t kParallelFromCount = 5;

// One character's sweep in one frame: the start, the position being built and the velocity.
struct Sweep
{
    float x0, y0;
    float nx, ny;
    float vx, vy;
    // Box edges as offsets from the position, not world coordinates: the feet are at y0 + B before
    // the move and at ny + B after it.
    float L, R, T, B;
    float C;
};

float SignOf(float v)
{
    return v < 0.0f ? -1.0f : 1.0f;
}

Sweep BeginSweep(ZEF::Entity* entity, const CharacterDataComponent& data, int32_t frame, float dt)
{
    Sweep s{};
    s.x0 = entity->GetPosition().x;
    s.y0 = entity->GetPosition().y;
    s.vx = data.mVelocity.x;
    s.vy = data.mVelocity.y;
    s.L = data.collision_aabb_min_x.Get(frame);
    s.R = data.collision_aabb_max_x.Get(frame);
    s.T = data.collision_aabb_min_y.Get(frame);
    s.B = data.collision_aabb_max_y.Get(frame);
    s.C = static_cast<float>(data.climb_over_y);
    s.nx = s.x0 + dt * s.vx;
    const auto max_x = static_cast<float>(data.check_collision_max_size_x);
    // The cap shortens the distance, not the velocity: with a limit of 5, 600 pixels per second at
    // a dt of 1/60 would cover 10 pixels, moves 5, and vx stays 600.
    if (std::fabs(s.nx - s.x0) > max_x) {
        s.nx = s.x0 + max_x * SignOf(s.vx);
    }
    return s;
}

// The horizontal sweep: the leading edge stops a tenth of a pixel before the first wall column, the
// climbable rows at the feet and the top row left out.
void SweepHorizontally(CellRaytracer& tracer, Sweep& s)
{
    if (s.vx == 0.0f) {
        return;
    }
    const float edge = s.vx < 0.0f ? s.L : s.R;
    Vec2i hit;
    if (!tracer.FindFirstCellInBoxHorizontally({s.x0 + edge, s.y0 + s.T + 1.0f},
                                               {s.nx + edge, s.y0 + s.B - s.C}, s.vx < 0.0f ? -1 : 1, hit)) {
        return;
    }
    // For a move to the right with R = 2 and a wall in column 100, nx becomes 97.9 and the right
    // edge 99.9, still in column 99. The velocity is cleared as well, so the wall stops the
    // character instead of only delaying it.
    s.nx = static_cast<float>(hit.x) - edge + (s.vx < 0.0f ? 0.1f : -0.1f);
    s.vx = 0.0f;
}

void BeginVertical(Sweep& s, CharacterDataComponent& data, float dt)
{
    s.ny = s.y0 + dt * s.vy;
    const auto max_y = static_cast<float>(data.check_collision_max_size_y);
    if (std::fabs(s.ny - s.y0) > max_y) {
        s.ny = s.y0 + max_y * SignOf(s.vy);
    }
    // Both flags start the vertical part cleared and are set again only by FinishLanding, so a
    // character that finds no floor this frame counts as airborne.
    data.is_on_ground = false;
    data.is_on_slippery_ground = false;
}

bool HasGround(CellRaytracer& tracer, const Vec2f& a, const Vec2f& b)
{
    Vec2i unused;
    return tracer.FindFirstCellInBox(a, b, 1, unused) != nullptr;
}

// The ground under the feet between the climb line and a row below the new feet, with the head room at
// the height it gives; the candidate ground cell, or null.
grid::ICell* Land(CellRaytracer& tracer, Sweep& s, float left, float right,
                  CharacterCollisionComponent& component)
{
    Vec2i hit;
    grid::ICell* ground =
        tracer.FindFirstCellInBox({left, s.y0 + s.B - s.C - 1.0f}, {right, s.ny + s.B + 1.0f}, 1, hit);
    if (!ground) {
        return nullptr;
    }
    // The position at which the bottom edge rests on the row that was hit: a hit in row 200 with B
    // = 3 gives 197.
    const float g = static_cast<float>(hit.y) - s.B;
    Vec2i unused;
    if (tracer.FindFirstCellInBox({left, g + s.T}, {right, g + s.T + 1.0f}, -1, unused)) {
        // With no head room and the floor above the start, the step up is given up together with
        // the sideways move that led to it. With the floor level or lower, ny keeps the value
        // BeginVertical gave it.
        if (g < s.y0) {
            s.vx = 0.0f;
            s.nx = s.x0;
            s.ny = s.y0;
        }
    } else {
        s.ny = g;
        component.getting_crushed_counter = 0;
    }
    // The floor cell is returned even when the head was blocked, so the character still counts as
    // standing.
    return ground;
}

void FinishLanding(Sweep& s, CharacterDataComponent& data, grid::ICell* ground, float dt)
{
    // Needs a real downward speed: at a vy of exactly 0 the floor was searched, but the flags stay
    // cleared.
    if (s.vy > 0.0f && ground) {
        data.is_on_ground = true;
        if (const grid::CellData* material = ground->GetCellData()) {
            data.is_on_slippery_ground = material->slippery;
        }
        // Landing keeps one frame of gravity instead of 0, for example 6 at a gravity of 360 and a
        // dt of 1/60. That keeps vy positive, which this test and the ground counters in
        // UpdateComponent both ask for.
        s.vy = dt * data.gravity;
    }
    data.mVelocity = Vec2f(s.vx, s.vy);
}

// Callers pass the distance moved this frame in pixels, not a speed per second; an entity without
// the component is skipped.
void SetBodyVelocity(VelocityComponent* velocity, const Vec2f& v)
{
    if (velocity) {
        velocity->mVelocity = v;
    }
}

} // namespace

bool CharacterCollisionSystem::UseParallelUpdate(int32_t slot_count)
{
    return slot_count >= kParallelFromCount && mRaytracer && !mRaytracer->GetDebugDrawing();
}

void CharacterCollisionSystem::PostUpdate()
{
    mDebugTexts.Flush();
    ComponentUpdator::PostUpdate();
}

void CharacterCollisionSystem::UpdateComponent(ZEF::Entity* entity, CharacterCollisionComponent* component)
{
    const int32_t frame = GetPhysicsContext().GetGameFrame();
    ZEF::ComponentIterator<CharacterDataComponent> it =
        mEntityManager->GetComponentIterator<CharacterDataComponent>(entity);
    while (CharacterDataComponent* data = it.NextEnabled()) {
        if (mRaytracer) {
            switch (data->platforming_type) {
            case 0:
                CollideOldest(entity, *component, *data);
                break;
            case 1:
                CollideNewer(entity, *component, *data);
                break;
            case 2:
                CollideSafest(entity, *component, *data);
                break;
            default:
                break;
            }
        }
        // Both conditions count: a character flagged as grounded whose velocity was zeroed, as
        // CollideNewer does when it refuses a move, starts again from 0.
        if (data->is_on_ground && data->mVelocity.y > 0.0f) {
            data->mFramesOnGround += 1;
            data->mLastFrameOnGround = frame;
        } else {
            data->mFramesOnGround = 0;
        }
    }
}

void CharacterCollisionSystem::CollideNewer(ZEF::Entity* entity, CharacterCollisionComponent& component,
                                            CharacterDataComponent& data)
{
    CellRaytracer& tracer = *mRaytracer;
    Sweep s = BeginSweep(entity, data, GetPhysicsContext().GetGameFrame(), mDeltaTime);
    SweepHorizontally(tracer, s);
    BeginVertical(s, data, mDeltaTime);
    // The side columns are probed over the whole height swept this frame, from the higher of the
    // two tops to the lower of the two bottoms, less the climbable rows.
    const float top = std::min(s.y0, s.ny) + s.T;
    const float bottom = std::max(s.y0, s.ny) + s.B - s.C;
    // 1 when ground fills the column beside that edge. The floor search is then one column
    // narrower on that side, so a wall the character slides along is not taken for a floor.
    const float lh = HasGround(tracer, {s.nx + s.L - 1.0f, top}, {s.nx + s.L, bottom}) ? 1.0f : 0.0f;
    const float rh = HasGround(tracer, {s.nx + s.R, top}, {s.nx + s.R + 1.0f, bottom}) ? 1.0f : 0.0f;
    grid::ICell* ground = nullptr;
    Vec2i hit;
    if (s.vy < 0.0f) {
        // The ceiling search spans the old and the new x, one column wider on each side; a side
        // touching a wall is drawn in by two, which leaves it one column inside the box.
        if (tracer.FindFirstCellInBox({std::min(s.x0, s.nx) + s.L - 1.0f + 2.0f * lh, s.ny + s.T - 1.0f},
                                      {std::max(s.x0, s.nx) + s.R + 1.0f - 2.0f * rh, s.y0 + s.T}, -1, hit)) {
            s.ny = static_cast<float>(hit.y) - s.T;
            s.vy = 0.0f;
        }
        // SweepHorizontally left out the climbable rows at the feet. While rising nothing lifts
        // the box over them, so each half is searched from the centre outwards and the box is
        // pushed out sideways, the right half from the x that the left half may have changed.
        if (tracer.FindFirstCellInBoxHorizontally({s.nx + s.L + lh, s.ny + s.B - s.C - 1.0f},
                                                  {s.nx, s.y0 + s.B + 1.0f}, -1, hit)) {
            s.nx = static_cast<float>(hit.x) - s.L;
        }
        if (tracer.FindFirstCellInBoxHorizontally({s.nx, s.ny + s.B - s.C - 1.0f},
                                                  {s.nx + s.R - rh, s.y0 + s.B + 1.0f}, 1, hit)) {
            s.nx = static_cast<float>(hit.x) - s.R;
        }
        component.getting_crushed_counter = 0;
    } else {
        ground = Land(tracer, s, s.nx + s.L + lh, s.nx + s.R - rh, component);
    }
    FinishLanding(s, data, ground, mDeltaTime);
    auto* velocity = mEntityManager->GetFirstComponent<VelocityComponent>(entity);
    if (s.nx == s.x0 && s.ny == s.y0) {
        SetBodyVelocity(velocity, Vec2f(0.0f, 0.0f));
        return;
    }
    // A box that would end up overlapping ground (beyond its outermost pixels) does not move at all.
    if (tracer.CountGroundCellsInBox({s.nx + s.L + 1.0f, s.ny + s.T + 1.0f},
                                     {s.nx + s.R - 1.0f, s.ny + s.B - 1.0f}) > 0) {
        // FinishLanding has already stored a velocity for the refused move, so it is cleared here
        // too.
        data.mVelocity = Vec2f(0.0f, 0.0f);
        SetBodyVelocity(velocity, Vec2f(0.0f, 0.0f));
        return;
    }
    SetBodyVelocity(velocity, Vec2f(s.nx - s.x0, s.ny - s.y0));
    entity->SetPosition({s.nx, s.ny});
}

void CharacterCollisionSystem::CollideOldest(ZEF::Entity* entity, CharacterCollisionComponent& component,
                                             CharacterDataComponent& data)
{
    CellRaytracer& tracer = *mRaytracer;
    Sweep s = BeginSweep(entity, data, GetPhysicsContext().GetGameFrame(), mDeltaTime);
    SweepHorizontally(tracer, s);
    BeginVertical(s, data, mDeltaTime);
    const float top = s.ny + s.T;
    const float bottom = s.ny + s.B - s.C - 2.0f;
    const bool side = HasGround(tracer, {s.nx + s.L - 1.0f, top}, {s.nx + s.L, bottom}) ||
                      HasGround(tracer, {s.nx + s.R, top}, {s.nx + s.R + 1.0f, bottom});
    // Ground on either side narrows both edges, unlike CollideNewer, which treats each side by
    // itself.
    const float inset = side ? 1.0f : 0.0f;
    grid::ICell* ground = nullptr;
    Vec2i hit;
    if (s.vy < 0.0f) {
        if (tracer.FindFirstCellInBox({s.nx + s.L + inset, s.ny + s.T}, {s.nx + s.R - inset, s.y0 + s.T}, -1,
                                      hit)) {
            s.ny = static_cast<float>(hit.y) - s.T;
            s.vy = 0.0f;
        }
        component.getting_crushed_counter = 0;
    } else {
        ground = Land(tracer, s, s.nx + s.L + inset, s.nx + s.R - inset, component);
    }
    FinishLanding(s, data, ground, mDeltaTime);
    auto* velocity = mEntityManager->GetFirstComponent<VelocityComponent>(entity);
    const Vec2f current = entity->GetPosition();
    const bool moved = s.nx != current.x || s.ny != current.y;
    // The target is checked by its truncated position, and a move into a chunk that is not loaded
    // is dropped. The character data keeps the velocity from FinishLanding; only the body velocity
    // becomes zero.
    if (!moved || !tracer.GetChunkMap()->HasChunk(static_cast<int32_t>(s.nx), static_cast<int32_t>(s.ny))) {
        SetBodyVelocity(velocity, Vec2f(0.0f, 0.0f));
        return;
    }
    SetBodyVelocity(velocity, Vec2f(s.nx - s.x0, s.ny - s.y0));
    entity->SetPosition({s.nx, s.ny});
}

void CharacterCollisionSystem::CollideSafest(ZEF::Entity* entity, CharacterCollisionComponent& component,
                                             CharacterDataComponent& data)
{
    CharacterMoveContext context{mRaytracer, mEntityManager, GetPhysicsContext().GetGameFrame(), mDeltaTime,
                                 HasDebugTextSink() ? &mDebugTexts : nullptr};
    ::CollideSafest(context, entity, component, data);
}

bool CharacterCollisionSystem::MoveInSteps(ZEF::Entity* entity, CharacterCollisionComponent& component,
                                           CharacterDataComponent& data,
                                           const kuvo::math::CVector2<float>& target)
{
    CharacterMoveContext context{mRaytracer, mEntityManager, GetPhysicsContext().GetGameFrame(), mDeltaTime,
                                 nullptr};
    // The leading :: is needed: without it the name would resolve to this member, which takes no
    // context.
    return ::MoveInSteps(context, entity, component, data, target);
}
