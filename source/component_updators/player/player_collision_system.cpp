/*
 * Moves the player's characters and frees them when they get wedged in terrain or under bodies.
 * Everything hangs on stuck_in_ground_counter: one successful move sets it to zero and removes the
 * rescue body, while each failed one brings stronger measures. Struggle works on the cell grid and
 * KeepRescueBody on the rigid-body world, both using the character's collision box around the
 * entity's position. The component owns the rescue body through mPhysicsCollisionHax, and changes
 * to that body wait until the physics world is unlocked.
 */
#include "component_updators/player/player_collision_system.h"

#include "component_framework/entity.h"
#include "component_framework/entity_manager_templates.h"
#include "component_updators/player/character_stepped_move.h"
#include "component_updators/player/player_kick.h"
#include "components/player/character_platforming_component.h"
#include "components/player/controls_component.h"
#include "gameplay_utils/contexts/physics_context.h"
#include "gameplay_utils/queries/entity_queries.h"
#include "gameplay_utils/services/live_bodies.h"
#include "grid/cells/cell.h"
#include "grid/cells/cell_data.h"
#include "grid/world/grid_world.h"
#include "physics/cell_bodies/body_queries.h"
#include "physics/rigid_bodies/box2d_converts.h"
#include "physics/rigid_bodies/physics_world.h"
#include "physics/rigid_bodies/world_lock.h"
#include "utils/random/random.h"

#include <algorithm>
#include <box2d/box2d.h>
#include <cmath>

namespace {

// The place a long wait for the rigid-body world reports in the log.
constexpr char kCollisionLockSource[] = "source/component_updators/playercollision_system";

using Vec2f = kuvo::math::CVector2<float>;

// The rescue body stands for the first half of every cycle of frames stuck.
constexpr int32_t kRescueCycle = 240;
constexpr int32_t kRescueHalf = 120;
// Every this many frames stuck the bodies around the rescue body are woken; the box is this much larger.
constexpr int32_t kWakeEvery = 10;
constexpr float kWakeMargin = 3.0f;
// Struggling in static ground this long (counted in cells) clears the player's box.
constexpr int32_t kStaticFramesBeforeCounting = 5;
constexpr int32_t kStaticClearCount = 1000;

// Edges as offsets from the entity's position, not world coordinates. RescueBoxOf fills them by
// position, so the order of the fields matters.
struct RescueBox
{
    float L, R, T, B;
};

RescueBox RescueBoxOf(const CharacterDataComponent& data, int32_t frame)
{
    return {data.collision_aabb_min_x.Get(frame), data.collision_aabb_max_x.Get(frame),
            data.collision_aabb_min_y.Get(frame), data.collision_aabb_max_y.Get(frame)};
}

// The direction the held buttons point (y down); zero with none held.
Vec2f HeldDirection(const ControlsComponent& c)
{
    // Opposite buttons cancel out. Right and down together give (1, 1), scaled to about (0.71,
    // 0.71), so a diagonal is no stronger than a straight direction.
    const Vec2f d((c.mButtonDownRight ? 1.0f : 0.0f) - (c.mButtonDownLeft ? 1.0f : 0.0f),
                  (c.mButtonDownDown ? 1.0f : 0.0f) - (c.mButtonDownUp ? 1.0f : 0.0f));
    const float length = std::sqrt(d.x * d.x + d.y * d.y);
    return length > 0.0f ? Vec2f(d.x / length, d.y / length) : Vec2f(0.0f, 0.0f);
}

void DestroyRescueBody(PlayerCollisionComponent& component)
{
    b2Body* body = component.mPhysicsCollisionHax;
    // Clearing the pointer first makes a second call harmless, and drops it even when there is no
    // physics world left.
    component.mPhysicsCollisionHax = nullptr;
    PhysicsWorld* world = GetPhysicsContext().GetPhysicsWorld();
    if (!body || !world) {
        return;
    }
    // Box2D does not allow a body to be destroyed while the world is locked during a step.
    WaitForUnlockedWorld(world, kCollisionLockSource, __LINE__);
    world->DestroyBody(body);
}

// Flings the loose cells of the box, counting the static ground in it.
int32_t DigBox(grid::GridWorld& world, const Vec2f& min, const Vec2f& max, float strength, bool count_static)
{
    int32_t counted = 0;
    GridChunkMap* chunks = world.GetChunkMap();
    for (float y = min.y; y <= max.y; y += 1.0f) {
        for (float x = min.x; x <= max.x; x += 1.0f) {
            const auto cx = static_cast<int32_t>(x);
            const auto cy = static_cast<int32_t>(y);
            // Cells of chunks that are not loaded are treated as absent rather than asked for.
            grid::ICell* cell = chunks->HasChunk(cx, cy) ? chunks->GetCell(cx, cy) : nullptr;
            // Static ground is a liquid cell whose data is marked liquid_static. It is counted
            // before the release below can change the cell.
            if (count_static && cell && cell->IsLiquid() && cell->GetCellData() &&
                cell->GetCellData()->liquid_static) {
                ++counted;
            }
            // With y down, negative ry throws upwards. At strength 10 the cell gets -5 to 5
            // sideways and -10 to -6.5 vertically, is then turned by up to half a radian either
            // way and scaled by 0.65 to 1.05.
            const float rx = RandomFloat(-0.5f * strength, 0.5f * strength);
            const float ry = RandomFloat(-strength, -0.65f * strength);
            const float a = RandomFloat(-0.5f, 0.5f);
            const float m = RandomFloat(0.65f, 1.05f);
            const Vec2f v((rx * std::cos(a) - ry * std::sin(a)) * m,
                          (rx * std::sin(a) + ry * std::cos(a)) * m);
            ReleaseCellAtForKick(world, cx, cy, v, false);
        }
    }
    return counted;
}

// Walks the same inclusive bounds as DigBox, so what is cleared is the area that was just counted.
void ClearBox(grid::GridWorld& world, const Vec2f& min, const Vec2f& max)
{
    for (float y = min.y; y <= max.y; y += 1.0f) {
        for (float x = min.x; x <= max.x; x += 1.0f) {
            world.CreateCell(static_cast<int32_t>(x), static_cast<int32_t>(y), 0, true);
        }
    }
}

} // namespace

// Gives 7 at 300 frames and 28 at 400, with no upper limit. The square would also rise below 200,
// so callers must ask only past kStuckKickFrames.
float StuckKickForce(int32_t stuck)
{
    const float t = static_cast<float>(stuck - kStuckKickFrames) / 200.0f;
    return 28.0f * t * t;
}

// Stays at 1 up to a struggle of 10, then jumps to about 10 and climbs: 60 gives 10 * (19 * 0.25 +
// 1) = 57.5. From 110 on it is held at 200.
float StruggleStrength(int32_t struggle)
{
    if (struggle <= 10) {
        return 1.0f;
    }
    const float t = static_cast<float>(struggle - 10) / 100.0f;
    return 10.0f * std::clamp(19.0f * t * t + 1.0f, 1.0f, 20.0f);
}

// Widens the box on each side: nothing up to 50, 0.5 at 100, and 2 from 150 on.
float StruggleGrowth(int32_t struggle)
{
    if (struggle <= 50) {
        return 0.0f;
    }
    const float t = static_cast<float>(struggle - 50) / 100.0f;
    return std::clamp(2.0f * t * t, 0.0f, 2.0f);
}

void PlayerCollisionSystem::UpdateComponent(ZEF::Entity* entity, PlayerCollisionComponent* component)
{
    const int32_t frame = GetPhysicsContext().GetGameFrame();
    ZEF::ComponentIterator<CharacterDataComponent> it =
        mEntityManager->GetComponentIterator<CharacterDataComponent>(entity);
    while (CharacterDataComponent* data = it.NextEnabled()) {
        // Without a raytracer the character is not moved, but the ground counters below still run.
        if (data->platforming_type == 2 && mRaytracer) {
            UpdatePlayerCollision(entity, *component, *data);
        }
        // Read after the pass above, which resets and redetermines is_on_ground. Rising off the
        // ground does not count as standing, so a jump restarts mFramesOnGround at once.
        if (data->is_on_ground && data->mVelocity.y > 0.0f) {
            data->mFramesOnGround += 1;
            data->mLastFrameOnGround = frame;
        } else {
            data->mFramesOnGround = 0;
        }
    }
}

void PlayerCollisionSystem::UpdatePlayerCollision(ZEF::Entity* entity, PlayerCollisionComponent& component,
                                                  CharacterDataComponent& data)
{
    // Cleared before the move so that contacts from the last frame do not linger.
    data.mCollidedHorizontally = false;
    data.is_on_ground = false;
    data.is_on_slippery_ground = false;
    const CharacterMoveContext context{mRaytracer, mEntityManager, GetPhysicsContext().GetGameFrame(),
                                       mDeltaTime, nullptr};
    const Vec2f p = entity->GetPosition();
    const Vec2f target(p.x + mDeltaTime * data.mVelocity.x, p.y + mDeltaTime * data.mVelocity.y);
    // Counts failed moves in a row; a single success starts it over.
    component.stuck_in_ground_counter =
        MoveInSteps(context, entity, component, data, target) ? 0 : component.stuck_in_ground_counter + 1;
    const int32_t stuck = component.stuck_in_ground_counter;
    if (stuck <= kStuckRescueFrames) {
        if (component.mPhysicsCollisionHax) {
            DestroyRescueBody(component);
        }
    } else {
        Struggle(entity, component, data, stuck);
        KeepRescueBody(entity, component, data, stuck);
    }
    if (!data.is_on_ground || data.mVelocity.y <= 0.0f) {
        return;
    }
    const auto* platforming = mEntityManager->GetFirstComponent<CharacterPlatformingComponent>(entity);
    // Replaces the fall speed of a standing character with a fixed one, so it does not build up on
    // the ground. A character whose mFramesNotSwimming is 0 keeps its own speed.
    if (!platforming || platforming->mFramesNotSwimming > 0) {
        data.mVelocity.y = kGroundProbeSpeed;
    }
}

void PlayerCollisionSystem::Struggle(ZEF::Entity* entity, PlayerCollisionComponent& component,
                                     const CharacterDataComponent& data, int32_t stuck)
{
    const auto* c = mEntityManager->GetFirstComponent<ControlsComponent>(entity);
    grid::GridWorld* world = GetPhysicsContext().grid_world;
    if (!c || !world) {
        return;
    }
    const int32_t f = GetPhysicsContext().GetGameFrame();
    // Frames since the rescue began. At 40 frames stuck k is 30, so left, right and up must each
    // have been pressed less than 30 frames ago.
    const int32_t k = stuck - kStuckRescueFrames;
    const bool recent =
        f - c->mButtonFrameLeft < k && f - c->mButtonFrameRight < k && f - c->mButtonFrameUp < k;
    if (!recent || !(c->mButtonDownLeft || c->mButtonDownRight || c->mButtonDownUp)) {
        return;
    }
    const int32_t oldest = std::min({c->mButtonFrameLeft, c->mButtonFrameRight, c->mButtonFrameUp});
    // The struggle is k less the age of the oldest press, so pressing all three again raises it.
    // At 110 frames stuck k is 100; with presses 5, 20 and 40 frames old the result is 60.
    const int32_t struggle = std::clamp(k - (f - oldest), 0, 1024);
    const float grow = StruggleGrowth(struggle);
    const RescueBox b = RescueBoxOf(data, f);
    const Vec2f p = entity->GetPosition();
    const Vec2f min(p.x + b.L - grow, p.y + b.T - grow);
    const Vec2f max(p.x + b.R + grow, p.y + b.B + grow);
    // Up to a struggle of 5 nothing is counted, which also resets the static ground tally below.
    const int32_t counted = DigBox(*world, min, max, StruggleStrength(struggle), struggle > 5);
    int32_t& stuck_static = component.DEBUG_stuck_in_static_ground;
    if (counted == 0) {
        stuck_static = 0;
        return;
    }
    // The first five counting frames add 1 each, later ones the whole count. With 100 static cells
    // in the box the tally reaches 5, then 105, and passes 1000 in the fifteenth frame at 1005.
    stuck_static += stuck_static < kStaticFramesBeforeCounting ? 1 : counted;
    if (stuck_static > kStaticClearCount) {
        ClearBox(*world, min, max);
    }
}

void PlayerCollisionSystem::KeepRescueBody(ZEF::Entity* entity, PlayerCollisionComponent& component,
                                           const CharacterDataComponent& data, int32_t stuck)
{
    PhysicsWorld* world = GetPhysicsContext().GetPhysicsWorld();
    if (!world) {
        return;
    }
    // Moving, creating and destroying bodies all need an unlocked world, so the wait comes before
    // any of it.
    WaitForUnlockedWorld(world, kCollisionLockSource, __LINE__);
    // The rescue starts at 11 frames stuck, so the first box stands through 119, is gone from 120
    // to 239 and returns at 240.
    const bool half = stuck % kRescueCycle < kRescueHalf;
    const Vec2f p = entity->GetPosition();
    // The kick does not depend on whether the box stands. With no direction held its force is
    // zero.
    if (stuck > kStuckKickFrames) {
        const auto* controls = mEntityManager->GetFirstComponent<ControlsComponent>(entity);
        const Vec2f direction = controls ? HeldDirection(*controls) : Vec2f(0.0f, 0.0f);
        const float force = StuckKickForce(stuck);
        Vec2f at;
        GetEntityHotspotPosition(at, entity, "kick_pos", mEntityManager);
        const KickSource source{entity->mId, GetPhysicsContext().GetGameFrame() + kKickIgnoreCollisionFrames,
                                mEntityManager};
        KickPhysicsBodies(world, at, kKickBodyRadius, {direction.x * force, direction.y * force},
                          kKickMaxImpulse, source);
    }
    const RescueBox b = RescueBoxOf(data, GetPhysicsContext().GetGameFrame());
    if (b2Body* body = component.mPhysicsCollisionHax) {
        const Vec2f at = WorldToBox2D(p);
        // The box is static and would not follow by itself, so it is set to the player's position
        // each frame.
        body->SetTransform(b2Vec2(at.x, at.y), 0.0f);
        if (stuck % kWakeEvery == 0) {
            b2AABB box;
            const Vec2f lo = WorldToBox2D(Vec2f(p.x + b.L - kWakeMargin, p.y + b.T - kWakeMargin));
            const Vec2f hi = WorldToBox2D(Vec2f(p.x + b.R + kWakeMargin, p.y + b.B + kWakeMargin));
            box.lowerBound.Set(lo.x, lo.y);
            box.upperBound.Set(hi.x, hi.y);
            std::vector<b2Body*> bodies;
            QueryPhysicsAABB(box, world->GetWorld(), true, bodies);
            // A body the physics froze while it lay idle sleeps as a static one, which neither waking
            // nor the static rescue body moves: let go, the struggle's kick can push it off the player.
            for (b2Body* other : bodies) {
                ReleaseBodyHold(other);
                other->SetAwake(true);
            }
        }
        if (!half) {
            DestroyRescueBody(component);
        }
        return;
    }
    // Reached only without a body. If creating one fails below, the pointer stays null and the
    // next frame in this half tries again.
    if (!half) {
        return;
    }
    // A default b2BodyDef describes a static body, so other bodies are pushed out of the box and
    // cannot push it.
    b2BodyDef def;
    const Vec2f at = WorldToBox2D(p);
    def.position.Set(at.x, at.y);
    b2Body* body = CreateBodyWhenWorldUnlocked(def);
    if (!body) {
        return;
    }
    const Vec2f lo = WorldToBox2DScale(Vec2f(b.L, b.T));
    const Vec2f hi = WorldToBox2DScale(Vec2f(b.R, b.B));
    b2PolygonShape shape;
    // SetAsBox takes half sizes and a centre, which lets the box sit off the entity's position.
    // Edges at -2 and 4 give a half width of 3 around 1.
    shape.SetAsBox((hi.x - lo.x) * 0.5f, (hi.y - lo.y) * 0.5f,
                   b2Vec2((hi.x + lo.x) * 0.5f, (hi.y + lo.y) * 0.5f), 0.0f);
    body->CreateFixture(&shape, 0.0f);
    component.mPhysicsCollisionHax = body;
}

void PlayerCollisionSystem::OnComponentRemovingFromEntity(ZEF::Entity* /*entity*/,
                                                          PlayerCollisionComponent* component)
{
    // The body lives in the physics world, so it would stay there as an invisible obstacle after
    // its component is gone.
    DestroyRescueBody(*component);
}
