// The water worm's movement: it measures the patch of liquid its body lies in, steers to a point inside
// it (towards the steering target where the liquid reaches), looks for liquid when its head touches
// anything else, falls back to the liquid from the open, and never moves its head into a cell that is
// neither empty nor liquid.

#include "component_framework/entity_manager_templates.h"
#include "component_updators/worms/worm_body.h"
#include "component_updators/worms/worm_system.h"
#include "components/sprites/sprite_component.h"
#include "game_utils/actionscript/sprite.h"
#include "gameplay_utils/contexts/physics_context.h"
#include "grid/world/grid_world.h"
#include "physics/ray_casts/cell_raytracer.h"
#include "utils/random/random.h"

#include <algorithm>

using worms::Vec2f;

namespace {

// The liquid probes lie this far left and right of a part, and the liquid box grows by this step.
constexpr float kLiquidProbeSpread = 5.0f;
// Also the length of one steering step in SteeringPoint, so changing it alters both how fast the
// box grows and how far past it the worm aims.
constexpr float kBoxStep = 5.0f;
// The search for liquid around a stuck head: tries, and the growth of its square per try.
constexpr int32_t kStuckTries = 10;
constexpr float kStuckSearchStep = 4.0f;
// A stuck head slows by 3 percent a frame, one in the open by 25 percent.
constexpr float kStuckSlowdown = 0.97f;
constexpr float kOpenSlowdown = 0.75f;
// Share of the way to the new direction per frame, times the adjust speed and not scaled by the
// frame time.
constexpr float kTurn = 0.5f;
// The speed step of a steering point in the liquid never leaves the worm slower than this.
constexpr float kLeastSwimSpeed = 1.0f;

// Bounds of the liquid found this frame. It starts as a single point at the head, so min never
// exceeds max and the centre is defined even when no part touches liquid.
struct LiquidBox
{
    float min_x, min_y, max_x, max_y;

    void Grow(const Vec2f& p)
    {
        min_x = std::min(min_x, p.x);
        min_y = std::min(min_y, p.y);
        max_x = std::max(max_x, p.x);
        max_y = std::max(max_y, p.y);
    }
    Vec2f Centre() const { return {(min_x + max_x) * 0.5f, (min_y + max_y) * 0.5f}; }
};

// The head's two flags can both be true, when one probe meets something solid and a later one
// liquid. UpdateWaterWorm therefore tests head_in_liquid first.
struct LiquidProbe
{
    std::vector<bool> in_liquid;
    bool head_in_liquid = false;
    bool head_stuck = false;
    grid::ICell* head_cell = nullptr;
    Vec2f last_liquid;
    LiquidBox box{};
};

// Probes up to three cells per part, left to right, and stops at the first liquid. Parts in liquid
// stretch the box by their own position, not by the probed cell, and last_liquid ends up as the
// one furthest down the chain, or the head's start if there is none.
LiquidProbe ProbeLiquid(const std::vector<SpriteComponent*>& parts, const Vec2f& start, int32_t offset)
{
    LiquidProbe probe;
    probe.in_liquid.assign(parts.size(), false);
    probe.last_liquid = start;
    probe.box = {start.x, start.y, start.x, start.y};
    worms::CellReader cells;
    for (size_t i = 0; i < parts.size(); ++i) {
        const Vec2f at = parts[i]->mSprite->xform.position;
        const int32_t x = static_cast<int32_t>(at.x);
        const int32_t y = static_cast<int32_t>(at.y) + offset;
        const int32_t spread = static_cast<int32_t>(kLiquidProbeSpread);
        bool touched = false;
        grid::ICell* last = nullptr;
        for (int32_t dx : {-spread, 0, spread}) {
            last = cells.At(x + dx, y);
            if (worms::IsSwimmable(last)) {
                probe.in_liquid[i] = true;
                probe.last_liquid = at;
                probe.box.Grow(at);
                break;
            }
            touched = touched || last != nullptr;
        }
        if (i != 0) {
            continue;
        }
        probe.head_in_liquid = probe.in_liquid[0];
        probe.head_stuck = touched;
        if (probe.head_in_liquid || touched) {
            probe.head_cell = last;
        }
    }
    return probe;
}

// Each side moves out by at most one step, tested on the centre lines of the box as it was on
// entry. For a box from (100, 50) to (120, 60) the upper probe is (110, 45); liquid there makes
// min_y 45. The centre is taken once so that growing one side does not shift the next probe.
void GrowBox(LiquidBox& box)
{
    const Vec2f c = box.Centre();
    if (worms::IsLiquidAt(c.x, box.min_y - kBoxStep)) {
        box.min_y -= kBoxStep;
    }
    if (worms::IsLiquidAt(c.x, box.max_y + kBoxStep)) {
        box.max_y += kBoxStep;
    }
    if (worms::IsLiquidAt(box.min_x - kBoxStep, c.y)) {
        box.min_x -= kBoxStep;
    }
    if (worms::IsLiquidAt(box.max_x + kBoxStep, c.y)) {
        box.max_x += kBoxStep;
    }
}

void SpeedStep(WormComponent& worm, float dt)
{
    worm.mSpeed += (worm.mTargetSpeed - worm.mSpeed) * worm.acceleration * dt;
    worm.mSpeed = std::max(worm.mSpeed, kLeastSwimSpeed);
}

// The point inside the liquid that the worm steers to this frame.
Vec2f SteeringPoint(WormComponent& worm, const LiquidBox& box, float dt)
{
    const Vec2f c = box.Centre();
    const Vec2f t = worm.mTargetPosition;
    const Vec2f d0 = worms::Normalised(Vec2f(t.x - c.x, t.y - c.y));
    const Vec2f d(d0.x * kBoxStep, d0.y * kBoxStep);
    // Picks the box corner facing the target; a zero component takes the min side. With a box from
    // (0, 0) to (40, 20) and a target at (120, 10), d is (5, 0), the corner (40, 0) and the probes
    // (45, 0) and (50, 0).
    const float ex = d.x > 0.0f ? box.max_x : box.min_x;
    const float ey = d.y > 0.0f ? box.max_y : box.min_y;
    // Drawn before the branches, so each call uses two random numbers whichever point is returned.
    const float px = RandomFloat(box.min_x, box.max_x);
    const float py = RandomFloat(box.min_y, box.max_y);
    if (worms::IsLiquidAt(ex + d.x, ey + d.y)) {
        Vec2f p(ex + d.x, ey + d.y);
        if (worms::IsLiquidAt(ex + 2.0f * d.x, ey + 2.0f * d.y)) {
            p = Vec2f(ex + 2.0f * d.x, ey + 2.0f * d.y);
        }
        SpeedStep(worm, dt);
        return p;
    }
    if (worms::IsLiquidAt(t.x, t.y)) {
        SpeedStep(worm, dt);
        return t;
    }
    // No liquid past the corner or at the target: wander to a random point of the box. The speed
    // step and its lower limit are skipped here.
    return {px, py};
}

// The square grows from the start cell itself (try 0, r = 0) to 36 cells each way on the tenth
// try. The first liquid found becomes the target; if all tries fail, the old target stays.
void SearchLiquidAround(WormComponent& worm, const Vec2f& start)
{
    for (int32_t i = 0; i < kStuckTries; ++i) {
        const float r = kStuckSearchStep * static_cast<float>(i);
        const float x = start.x + RandomFloat(-r, r);
        const float y = start.y + RandomFloat(-r, r);
        if (worms::IsLiquidAt(x, y)) {
            worm.mTargetPosition = Vec2f(x, y);
            return;
        }
    }
}

void Turn(WormComponent& worm, const Vec2f& n)
{
    const float k = kTurn * worm.mDirectionAdjustSpeed;
    worm.mTargetVec = Vec2f(worm.mTargetVec.x + (n.x - worm.mTargetVec.x) * k,
                            worm.mTargetVec.y + (n.y - worm.mTargetVec.y) * k);
}

} // namespace

// The state of the head picks one of three ways to move: swim, search while stuck, or fall. The
// steering point is worked out before that choice, so a target written by the stuck or open branch
// cannot affect this frame's heading.
void WormSystem::UpdateWaterWorm(ZEF::Entity* entity, WormComponent* worm)
{
    const float dt = mDeltaTime;
    const int32_t frame = GetPhysicsContext().GetGameFrame();
    const Vec2f start = entity->GetPosition();
    std::vector<SpriteComponent*>& parts = mParts;
    worms::BodyParts(*mEntityManager, entity, parts);
    if (!parts.empty()) {
        parts[0]->mSprite->xform.position = start;
    }
    LiquidProbe probe = ProbeLiquid(parts, start, worm->ground_check_offset);
    const int32_t material = worms::MaterialOf(probe.head_cell);
    GrowBox(probe.box);

    const Vec2f p = SteeringPoint(*worm, probe.box, dt);
    const Vec2f n = worms::Normalised(Vec2f(p.x - start.x, p.y - start.y));
    if (probe.head_in_liquid) {
        worm->mGravVelocity -= worm->mGravVelocity * dt * worm->ground_decceleration;
        Turn(*worm, n);
        // Comes on top of the step SteeringPoint may have taken, so in liquid the speed can close
        // the gap to its target twice in one frame.
        worm->mSpeed += (worm->mTargetSpeed - worm->mSpeed) * worm->acceleration * dt;
    } else if (probe.head_stuck) {
        SearchLiquidAround(*worm, start);
        Turn(*worm, n);
        worm->mSpeed *= kStuckSlowdown;
    } else {
        // Aims back at the liquid the body still touches. The heading is not turned here: gravity
        // bends the path while the swimming speed drops by a quarter a frame, for example from 4
        // to 3.
        worm->mTargetPosition = probe.last_liquid;
        worm->mGravVelocity += worm->gravity * dt;
        worm->mSpeed *= kOpenSlowdown;
    }

    const Vec2f vel(worm->mTargetVec.x * worm->mSpeed,
                    worm->mTargetVec.y * worm->mSpeed + worm->mGravVelocity);
    Vec2f next(start.x + vel.x, start.y + vel.y);
    grid::GridWorld* world = GetPhysicsContext().grid_world;
    Vec2f clipped;
    // Clipping comes before the chunk test and the move, so the entity, the bite and the body all
    // use the shortened end point. The velocity handed to the bite stays unclipped.
    if (world && IsLiquidPathBlocked(world->GetChunkMap(), start, next, &clipped)) {
        next = clipped;
    }
    if (world && world->IsChunkLoadedAt(static_cast<int32_t>(next.x), static_cast<int32_t>(next.y))) {
        entity->SetPosition(next);
    } else {
        worm->mGravVelocity = 0.0f;
        worm->mSpeed = 0.0f;
    }

    const worms::BiteResult bite = worms::Bite(entity, *worm, next, vel, RAGDOLL_FX::NORMAL, frame);
    worms::ReportBite(*mEntityManager, entity, bite, frame);
    worms::LayOutBody(entity, parts, probe.in_liquid, Vec2f(next.x - start.x, next.y - start.y),
                      worm->part_distance, worm->tail_gravity * dt);
    if (!worms::AddHitboxesOnce(*mEntityManager, entity, "", false)) {
        worms::PlaceHitboxes(*mEntityManager, entity, next, worm->hitbox_radius, "", false, false);
    }
    // For a water worm this flag means that the head is in liquid; WormPlayerSystem reads it in
    // the next frame to choose the turning rate.
    worm->mOnGroundPrev = probe.head_in_liquid;
    worm->mMaterialIdPrev = material;
}
