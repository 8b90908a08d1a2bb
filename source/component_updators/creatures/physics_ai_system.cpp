/*
 * Steers creatures made of rigid bodies by applying forces and torque to one main body. An update
 * gathers the bodies, handles static ones and death by lost mass, copies the main body's position
 * to the entity, then chooses a target and steers towards it. A jump and a damaging hit both pause
 * steering through the same field, mNextFrameActive. Targets are in world units while forces and
 * velocities are in Box2D units, so positions are converted on the way.
 */
#include "component_updators/creatures/physics_ai_system.h"

#include "component_framework/entity_manager_templates.h"
#include "components/damage/damage.h"
#include "components/damage/damage_nearby_entities_component.h"
#include "components/path_finding/path_finding_component.h"
#include "components/physics/physics_body_component.h"
#include "components/player/character_platforming_component.h"
#include "gameplay_utils/contexts/physics_context.h"
#include "gameplay_utils/services/launch_velocity.h"
#include "gameplay_utils/services/live_bodies.h"
#include "gameplay_utils/services/path_services.h"
#include "grid/generation/procedural_terrain.h"
#include "grid/path_finding/path_finding_grid.h"
#include "grid/world/grid_world.h"
#include "physics/rigid_bodies/box2d_converts.h"
#include "physics/rigid_bodies/physics_world.h"
#include "physics/rigid_bodies/world_lock.h"
#include "utils/random/random.h"

#include <box2d/box2d.h>
#include <cmath>

namespace {

using Vec2f = kuvo::math::CVector2<float>;

constexpr float kPi = 3.14159265f;
constexpr float kTwoPi = 6.2831855f;
// A jump: the launch speed and gravity of the solver, the force factor, and the frames without force.
constexpr float kJumpSpeed = 40.0f;
constexpr float kJumpGravity = 600.0f;
constexpr float kJumpForceFactor = 0.05f * 60.0f;
constexpr int32_t kJumpPauseFrames = 20;
// How far ahead along the velocity the creature looks for unloaded ground, world units.
constexpr float kLookAhead = 5.0f;
// A non-levitating creature falls after this long out of liquid.
constexpr int32_t kFallAfterDryFrames = 30;
constexpr int32_t kFallIfSwimmingBelow = 5;
// The spin of a creature that goes limp.
constexpr float kLimpSpin = 100.0f;

b2Vec2 ToB2(const Vec2f& v)
{
    return {v.x, v.y};
}

Vec2f FromB2(const b2Vec2& v)
{
    return {v.x, v.y};
}

PhysicsWorld* Physics()
{
    return GetPhysicsContext().GetPhysicsWorld();
}

void WaitForWorld()
{
    WaitForWorldStep(Physics(), __FILE__, __LINE__);
}

Vec2f NodePosition(const grid::PathFindingNode* node)
{
    return {static_cast<float>(grid::NodeX(node)), static_cast<float>(grid::NodeY(node))};
}

// Without a grid world nothing counts as outside. An unloaded chunk does, and so does a loaded
// point whose one-pixel box lies in a pixel scene.
bool IsOutsideTheWorld(const Vec2f& p)
{
    grid::GridWorld* world = GetPhysicsContext().grid_world;
    if (!world) {
        return false;
    }
    const int32_t x = static_cast<int32_t>(p.x);
    const int32_t y = static_cast<int32_t>(p.y);
    if (!world->IsChunkLoadedAt(x, y)) {
        return true;
    }
    const ProceduralTerrain* terrain = world->GetProceduralTerrain();
    return terrain && terrain->IsInsidePixelScene(x, y, x + 1, y + 1);
}

} // namespace

// Steps repeat until the angle fits: 7.0 becomes about 3.86, still above pi, and then about 0.72.
float ReducePhysicsAIAngle(float a)
{
    while (std::fabs(a) > kPi) {
        a += a > 0.0f ? -kPi : kPi;
    }
    return a;
}

// A spring towards the target with damping by the spin. With target 0, angle 0.5, coefficient 10
// and no spin the torque is -5, which turns the body back; `torque_max` must not be negative for
// the clamp.
float PhysicsAITorque(const PhysicsAIComponent& c, float target, float angle, float spin)
{
    const float torque =
        (target - ReducePhysicsAIAngle(angle)) * c.torque_coeff - c.torque_balancing_coeff * spin;
    return std::clamp(torque, -c.torque_max, c.torque_max);
}

// Bodies without a Box2D body, or whose id is in either global list, are skipped. A static body
// ends the scan at once, leaving the mass and main body incomplete, so callers must test
// `static_body` before using them.
PhysicsAISystem::Bodies PhysicsAISystem::GatherBodies(ZEF::Entity* entity, PhysicsAIComponent* c) const
{
    Bodies result;
    bool chosen_now = false;
    ZEF::ComponentIterator<PhysicsBodyComponent> it =
        mEntityManager->GetComponentIterator<PhysicsBodyComponent>(entity);
    while (PhysicsBodyComponent* body = it.NextEnabled()) {
        if (!body->mBody || IsInEitherGlobalList(body->mBodyId)) {
            continue;
        }
        if (body->mBody->GetType() == b2_staticBody) {
            result.static_body = true;
            result.static_one = body->mBody;
            return result;
        }
        result.total_mass += body->mBody->GetMass();
        // The first usable body becomes the main one. The flag stays set, and later updates find
        // that body again by the uid written to its component.
        if (!c->mMainBodyFound) {
            body->uid = kPhysicsAIMainBodyUid;
            c->mMainBodyFound = true;
            chosen_now = true;
        }
        if (body->uid == kPhysicsAIMainBodyUid) {
            result.main = body->mBody;
        }
    }
    // Taken after the loop so that the starting mass covers all gathered bodies, not just the main
    // one.
    if (chosen_now) {
        c->mStartingMass = result.total_mass;
    }
    return result;
}

void PhysicsAISystem::UpdateComponent(ZEF::Entity* entity, PhysicsAIComponent* c)
{
    if (entity->IsKilled()) {
        return;
    }
    const Bodies bodies = GatherBodies(entity, c);
    if (bodies.static_body) {
        // No steering happens in this frame even when the body is freed; the next update gathers
        // the bodies anew.
        if (c->free_if_static) {
            WaitForWorld();
            if (PhysicsWorld* world = Physics()) {
                world->SetType(bodies.static_one, b2_dynamicBody);
            }
        }
        return;
    }
    // The checks for positive mass avoid a division by zero and keep a creature with no counted
    // bodies from dying here. With a starting mass of 10, 3 left and a limit of 0.4, the ratio 0.3
    // kills it.
    if (c->mStartingMass > 0.0f && bodies.total_mass > 0.0f &&
        bodies.total_mass / c->mStartingMass < c->die_on_remaining_mass_percentage) {
        entity->Kill();
        return;
    }
    if (!bodies.main) {
        return;
    }
    // Done before the pause check, so the entity follows its body while it is limp or leaping.
    entity->SetPosition(Box2DToWorld(FromB2(bodies.main->GetWorldCenter())));
    const int32_t frame = GetPhysicsContext().GetGameFrame();
    if (frame < c->mNextFrameActive) {
        return;
    }
    Vec2f target = entity->GetPosition();
    if (!ChooseTarget(entity, c, bodies.main, bodies.total_mass, target, frame)) {
        return;
    }
    Steer(entity, c, bodies.main, bodies.total_mass, target);
}

bool PhysicsAISystem::ChooseTarget(ZEF::Entity* entity, PhysicsAIComponent* c, b2Body* main, float total_mass,
                                   Vec2f& target, int32_t frame)
{
    auto* finder = mEntityManager->GetFirstComponent<PathFindingComponent>(entity);
    grid::PathFindingGrid* path_grid = GetLivePathFindingGrid();
    const grid::PathFindingNode* node =
        finder && path_grid ? path_grid->Resolve(finder->path_next_node.node) : nullptr;
    // Without a node the creature heads for the place where it last had a path. If it never had
    // one, `target` keeps the entity position set by the caller.
    if (!node) {
        if (c->mHasLastPosition) {
            target = c->mLastPositionWhenHadPath;
        }
        return true;
    }
    target = NodePosition(node);
    // This stores the creature's own position, not the node's.
    c->mLastPositionWhenHadPath = entity->GetPosition();
    c->mHasLastPosition = true;
    if (!finder->path_next_node.is_jump) {
        return true;
    }
    const Vec2f centre = Box2DToWorld(FromB2(main->GetWorldCenter()));
    const Vec2f offset(target.x - centre.x, target.y - centre.y);
    const Vec2f v =
        ComputeVelocityToReach(offset, kJumpSpeed, 1.0f, Vec2f(0.0f, kJumpGravity), false, Vec2f());
    const float k = total_mass * kJumpForceFactor;
    WaitForWorld();
    ApplyForce(main, b2Vec2(v.x * k, v.y * k), main->GetWorldCenter(), true);
    // The pause keeps Steer from damping the leap or pulling the body off its arc in the next
    // frames.
    c->mNextFrameActive = frame + kJumpPauseFrames;
    return false;
}

void PhysicsAISystem::Steer(ZEF::Entity* entity, PhysicsAIComponent* c, b2Body* main, float total_mass,
                            const Vec2f& target_world)
{
    Vec2f target = WorldToBox2D(target_world);
    const Vec2f centre = FromB2(main->GetWorldCenter());
    const Vec2f v = FromB2(main->GetLinearVelocity());
    const float spin = main->GetAngularVelocity();
    const b2Vec2 world_gravity = main->GetWorld()->GetGravity();
    // Gravity as this body feels it, with its own scale, so that subtracting it below cancels it
    // exactly.
    Vec2f g(world_gravity.x * main->GetGravityScale(), world_gravity.y * main->GetGravityScale());
    if (c->keep_inside_world) {
        const float speed = std::sqrt(v.x * v.x + v.y * v.y);
        // A body at rest has no direction; the check avoids dividing by zero and probes its own
        // position instead.
        const Vec2f ahead =
            speed > 0.0f ? Vec2f(kLookAhead * v.x / speed, kLookAhead * v.y / speed) : Vec2f();
        const Vec2f probe = Box2DToWorld(centre);
        if (IsOutsideTheWorld(Vec2f(probe.x + ahead.x, probe.y + ahead.y))) {
            // Aiming at its own centre makes the direction zero, so only the gravity term and the
            // damping remain.
            target = centre;
        }
    }
    const auto* platforming = mEntityManager->GetFirstComponent<CharacterPlatformingComponent>(entity);
    // A non-levitating creature that has been dry for more than 30 frames, with fewer than 5
    // swimming frames, loses the gravity cancelling and sinks. Without a platforming component
    // this never applies.
    if (!c->levitate && platforming && platforming->mFramesNotSwimming > kFallAfterDryFrames &&
        platforming->mFramesSwimming < kFallIfSwimmingBelow) {
        g = Vec2f(0.0f, 0.0f);
    }
    const Vec2f to(target.x - centre.x, target.y - centre.y);
    const float distance = std::sqrt(to.x * to.x + to.y * to.y);
    const Vec2f d = distance > 0.0f ? Vec2f(to.x / distance, to.y / distance) : Vec2f();
    // An acceleration: a pull of constant size whatever the distance, minus gravity, minus damping
    // by velocity. It becomes a force when multiplied by the mass below.
    Vec2f f(d.x * c->force_coeff - g.x - c->force_balancing_coeff * v.x,
            d.y * c->force_coeff - g.y - c->force_balancing_coeff * v.y);
    const float length = std::sqrt(f.x * f.x + f.y * f.y);
    // Scaling both parts keeps the direction: (30, 40) has length 50, and with a limit of 25 it
    // becomes (15, 20).
    if (length > c->force_max) {
        f = Vec2f(f.x * c->force_max / length, f.y * c->force_max / length);
    }
    WaitForWorld();
    // The mass of all gathered bodies is used although only the main one is pushed, since it has
    // to carry the rest along.
    ApplyForce(main, b2Vec2(f.x * total_mass, f.y * total_mass), ToB2(centre), true);
    c->mRotationTarget += c->rotation_speed * mDeltaTime * (v.x < 0.0f ? -1.0f : 1.0f);
    if (c->mRotationTarget > kTwoPi) {
        c->mRotationTarget = 0.0f;
    }
    if (main->GetType() == b2_dynamicBody) {
        ApplyTorque(main, PhysicsAITorque(*c, c->mRotationTarget, main->GetAngle(), spin), true);
    }
    if (auto* nearby = mEntityManager->GetFirstComponent<DamageNearbyEntitiesComponent>(entity)) {
        // The velocity is handed over in Box2D units, as it was read before this frame's force.
        nearby->mVelocity = v;
    }
}

void PhysicsAISystem::OnMessage(ZEF::Entity* entity, PhysicsAIComponent* c, Message_DamageReceived* message)
{
    const uint32_t type = message->damage_type_bit_field;
    // Compared for equality, so a hit that combines fire with another damage type can still make
    // the creature go limp.
    if (type == damage_bits::kFire || type == damage_bits::kMaterial || type == damage_bits::kHealing) {
        return;
    }
    if (RandomInRange(0, 100) >= c->damage_deactivation_probability) {
        return;
    }
    // Set before the body is looked up, so steering pauses even if there is no body to spin. It
    // replaces a pause left by a jump.
    c->mNextFrameActive = GetPhysicsContext().GetGameFrame() +
                          RandomInRange(c->damage_deactivation_time_min, c->damage_deactivation_time_max);
    auto* body = mEntityManager->GetFirstComponent<PhysicsBodyComponent>(entity);
    if (!body || !body->mBody || IsInEitherGlobalList(body->mBodyId)) {
        return;
    }
    WaitForWorld();
    if (body->mBody->GetType() == b2_dynamicBody) {
        ApplyTorque(body->mBody, kLimpSpin, true);
    }
}
