/*
 * Plays a kick in two stages: StartKick picks the animation in the frame of the button press, and
 * ExecuteKick delivers the blow a fixed number of frames later. The blow starts at the "kick_pos"
 * hotspot and is turned into a strong push for rigid bodies and a smaller, upward impulse for
 * entities and loose liquid cells. Bodies are pushed first and their entities told afterwards,
 * then tagged entities are damaged, cells flung, and plants and verlet bodies moved. The link
 * between the stages is the button frame in ControlsComponent, so both must be given the same
 * frame counter.
 */
#include "component_updators/player/player_kick.h"

#include "component_framework/entity.h"
#include "component_framework/entity_manager.h"
#include "component_framework/entity_manager_templates.h"
#include "component_framework/message_types_combat.h"
#include "component_updators/player/character_platforming_system.h"
#include "component_updators/player/controls_system.h"
#include "component_updators/player/player_functions.h"
#include "component_updators/player/player_game_hooks.h"
#include "components/damage/damage_model_component.h"
#include "components/physics/velocity_component.h"
#include "components/player/character_data_component.h"
#include "components/player/controls_component.h"
#include "gameplay_utils/contexts/physics_context.h"
#include "gameplay_utils/contexts/status_context.h"
#include "gameplay_utils/entries/damage_entries.h"
#include "gameplay_utils/entries/explosion_entries.h"
#include "gameplay_utils/entries/physics_entries.h"
#include "gameplay_utils/queries/entity_queries.h"
#include "gameplay_utils/sprites/character_animation.h"
#include "grid/cells/cell.h"
#include "grid/cells/cell_data.h"
#include "grid/particles/grid_particles.h"
#include "grid/world/grid_world.h"
#include "physics/bridge/physics_bridge.h"
#include "physics/cell_bodies/body_queries.h"
#include "physics/cell_bodies/cell_body_world.h"
#include "physics/contacts/physics_listener.h"
#include "physics/rigid_bodies/box2d_converts.h"
#include "physics/rigid_bodies/physics_world.h"
#include "physics/rigid_bodies/world_lock.h"
#include "utils/random/random.h"

#include <box2d/box2d.h>
#include <cmath>
#include <vector>

namespace {

// The place a long wait for the rigid-body world reports in the log.
constexpr char kKickLockSource[] = "source/component_updators/platformshooterplayer_system";
constexpr int32_t kKickLockLine = 227;

using Vec2f = kuvo::math::CVector2<float>;

// Directions shorter than this are not normalised.
constexpr float kNormaliseEpsilon = 1.1920929e-7f;
// The box around the kick in which tagged entities are hit (half sizes, pixels).
constexpr float kHitHalfWidth = 4.5f;
constexpr float kHitHalfHeight = 3.0f;
constexpr float kKickDamage = 0.04f;
constexpr uint32_t kMeleeDamage = 1;
// Loose cells fly with the impulse times this.
constexpr float kCellFlingSpeed = 28.4f;
constexpr float kFramesPerSecond = 60.0f;

float KickLength(const Vec2f& v)
{
    return std::sqrt(v.x * v.x + v.y * v.y);
}

Vec2f KickDirection(const Vec2f& v)
{
    const float length = KickLength(v);
    return length > 0.0f ? Vec2f(v.x / length, v.y / length) : Vec2f(0.0f, 0.0f);
}

Vec2f Rotated(const Vec2f& v, float angle)
{
    const float c = std::cos(angle);
    const float s = std::sin(angle);
    return {v.x * c - v.y * s, v.x * s + v.y * c};
}

// Changes the body's velocity by push, unless that takes more than max_impulse. With a push of 2
// and a limit of 5, a body of mass 1 needs 2 and gets the full push; one of mass 10 needs 20, is
// cut to 5 and changes by 0.5. Position and push are in the physics world's units, not pixels.
void PushBody(b2Body* body, const Vec2f& position, const Vec2f& push, float max_impulse)
{
    const float mass = body->GetMass();
    b2Vec2 change(push.x, push.y);
    b2Vec2 impulse(push.x * mass, push.y * mass);
    if (impulse.Length() > max_impulse) {
        if (impulse.Length() >= kNormaliseEpsilon) {
            impulse.Normalize();
        }
        impulse *= max_impulse;
        // The cut impulse is turned back into a velocity change, so heavy bodies move less. The
        // mass test avoids dividing by zero.
        change = body->GetMass() > 0.0f ? (1.0f / mass) * impulse : b2Vec2(0.0f, 0.0f);
    }
    if (body->GetType() != b2_dynamicBody) {
        return;
    }
    body->SetAwake(true);
    // The change is per frame, while body velocities are per second: 0.5 becomes 30.
    const b2Vec2 dv = kFramesPerSecond * change;
    body->SetLinearVelocity(body->GetLinearVelocity() + dv);
    const b2Vec2 arm = b2Vec2(position.x, position.y) - body->GetWorldCenter();
    // The spin comes from the lever arm alone, without the body's inertia. An arm of (0.5, 0) and
    // a dv of (0, -3) add -1.5; a push in line with the centre adds none.
    body->SetAngularVelocity(body->GetAngularVelocity() + b2Cross(arm, dv));
}

// The tagged entities in the kick's box, "hittable" ones first; an entity with both tags twice.
std::vector<ZEF::Entity*> KickTargets(ZEF::EntityManager* manager, const Vec2f& at)
{
    std::vector<ZEF::Entity*> targets;
    const Vec2f min(at.x - kHitHalfWidth, at.y - kHitHalfHeight);
    const Vec2f max(at.x + kHitHalfWidth, at.y + kHitHalfHeight);
    for (const char* tag : {"hittable", "kickable"}) {
        // A fresh list for each tag, so the results of the first search are not added again with
        // the second.
        std::vector<ZEF::Entity*> found;
        manager->GetEntitiesWithTagInBox(tag, min, max, found);
        for (ZEF::Entity* entity : found) {
            if (!entity->IsKilled()) {
                targets.push_back(entity);
            }
        }
    }
    return targets;
}

bool HitTargets(ZEF::EntityManager* manager, ZEF::Entity* kicker, const Vec2f& at, const Vec2f& impulse,
                Message_Kick& message)
{
    bool kicked = false;
    for (ZEF::Entity* target : KickTargets(manager, at)) {
        // The foot's box can overlap the kicker itself, which must not hit itself.
        if (target == kicker) {
            continue;
        }
        // Anything with a velocity is moved, but only a target with a damage model is hurt, told
        // of the kick and counted in the result.
        if (auto* velocity = manager->GetFirstComponent<VelocityComponent>(target)) {
            velocity->mVelocity = velocity->mVelocity + impulse;
        }
        auto* model = manager->GetFirstComponent<DamageModelComponent>(target);
        if (!model) {
            continue;
        }
        // Drawn and dropped: the hit's spread, which the kick does not use, keeps the sequence.
        RandomFloat(-0.25f, 0.25f);
        RandomFloat(0.85f, 1.15f);
        DamageEntries().InflictDamage(target, model, kKickDamage, kMeleeDamage, "$damage_kick",
                                      RAGDOLL_FX::NORMAL, impulse, kicker, at, KickLength(impulse));
        DamageEntries().ApplyKnockback(target, *model, impulse.x, impulse.y, false);
        kicked = true;
        manager->SendMessageToEntityAndChildren(target, &message);
    }
    return kicked;
}

// Tries a patch around and below the foot. At (10.6, 20.2) that is x 8 to 12 and y 20 to 23, or 20
// cells. Each position gets its own turn of up to half a radian and its own speed factor, drawn
// before it is known whether a loose cell is there.
void FlingLooseCells(const Vec2f& at, const Vec2f& impulse)
{
    grid::GridWorld* world = GetPhysicsContext().grid_world;
    if (!world) {
        return;
    }
    const Vec2f speed(impulse.x * kCellFlingSpeed, impulse.y * kCellFlingSpeed);
    for (auto y = static_cast<int32_t>(at.y); y <= static_cast<int32_t>(at.y + 3.0f); ++y) {
        for (auto x = static_cast<int32_t>(at.x - 2.0f); x <= static_cast<int32_t>(at.x + 2.0f); ++x) {
            const Vec2f turned = Rotated(speed, RandomFloat(-0.5f, 0.5f));
            const float factor = RandomFloat(0.65f, 1.05f);
            ReleaseCellAtForKick(*world, x, y, {turned.x * factor, turned.y * factor}, false);
        }
    }
}

// The kicked body remembers its kicker and sounds like a knock; its entity is told after the loop.
void MarkKickedBody(grid::PhysicsBridge& bridge, const Vec2f& position, const Vec2f& push,
                    const KickSource& source)
{
    // An id of 0 means nobody in particular kicked; the body then keeps the marks it had, but
    // still sounds.
    if (source.kicker_id != 0) {
        bridge.mKickedBy = source.kicker_id;
        bridge.mKickGraceUntil = source.grace_until;
    }
    if (grid::CellBodyWorld* bodies = GetPhysicsContext().bodies) {
        bodies->GetListener().ReportKnock(bridge, position.x, position.y,
                                          KickLength(push) * kKickImpactStrength);
    }
}

// The kicked bodies' entities hear of it only once every body has been pushed: a handler may destroy
// another kicked body or its entity, so each is looked up again by its id and a gone or killed one is
// skipped.
void TellKickedEntities(const std::vector<int32_t>& entity_ids, const KickSource& source)
{
    if (!source.manager) {
        return;
    }
    for (const int32_t id : entity_ids) {
        ZEF::Entity* owner = source.manager->GetEntity(id);
        if (!owner || owner->IsKilled()) {
            continue;
        }
        Message_Kick message;
        // The kicker is looked up by id for each message as well, since an earlier handler may
        // have destroyed it; who_kicked can then be null.
        message.who_kicked = source.kicker_id != 0 ? source.manager->GetEntity(source.kicker_id) : nullptr;
        source.manager->SendMessageToEntityAndChildren(owner, &message);
    }
}

} // namespace

bool KickPhysicsBodies(PhysicsWorld* world, const Vec2f& position, float radius, const Vec2f& push,
                       float max_impulse, const KickSource& source)
{
    if (!world) {
        return false;
    }
    // The search and the push work in Box2D units, while MarkKickedBody gets the position in
    // pixels. Mixing up p and position would put the knock or the lever arm far off.
    const Vec2f p = WorldToBox2D(position);
    const float r = WorldToBox2DScale(radius);
    b2AABB box;
    box.lowerBound.Set(p.x - r, p.y - r);
    box.upperBound.Set(p.x + r, p.y + r);
    std::vector<b2Body*> bodies;
    QueryPhysicsAABB(box, world->GetWorld(), true, bodies);
    bool result = false;
    std::vector<int32_t> kicked_entities;
    for (b2Body* body : bodies) {
        // A clod the physics froze while it lay idle is loose again, and so is whatever hangs on it.
        if (body->GetType() == b2_staticBody && !ReleaseBodyHold(body)) {
            continue;
        }
        // Both ends of each joint are released before the push, so the kicked body does not pull
        // on a partner that is still held.
        for (b2JointEdge* edge = body->GetJointList(); edge; edge = edge->next) {
            ReleaseBodyHold(edge->joint->GetBodyA());
            ReleaseBodyHold(edge->joint->GetBodyB());
        }
        result = true;
        PushBody(body, p, push, max_impulse);
        if (grid::PhysicsBridge* bridge = GetPhysicsBridge(body)) {
            MarkKickedBody(*bridge, position, push, source);
            // An entity id of 0 means the body belongs to no entity. An entity with several kicked
            // bodies is listed, and told, once per body.
            if (bridge->mEntityId != 0) {
                kicked_entities.push_back(bridge->mEntityId);
            }
        }
    }
    TellKickedEntities(kicked_entities, source);
    return result;
}

// Takes one loose liquid cell out of the grid and sends it flying; returns null when there is
// nothing to release. Cells that belong to a body and liquid_static ones stay. With inside_world
// set, positions outside the active area are refused too.
grid::CellParticle* ReleaseCellAtForKick(grid::GridWorld& world, int32_t x, int32_t y, const Vec2f& velocity,
                                         bool inside_world)
{
    if (inside_world &&
        !GetPhysicsContext().IsInsideActiveArea({static_cast<float>(x), static_cast<float>(y)})) {
        return nullptr;
    }
    GridChunkMap* chunks = world.GetChunkMap();
    if (!chunks->HasChunk(x, y)) {
        return nullptr;
    }
    grid::ICell* cell = chunks->GetCell(x, y);
    if (!cell || !cell->IsLiquid() || cell->GetBody() || !cell->GetCellData() ||
        cell->GetCellData()->liquid_static) {
        return nullptr;
    }
    cell->WakeUp();
    // The grid lets go of the cell before it becomes a particle, so it is never in both places.
    chunks->SetCell(x, y, nullptr);
    return world.GetGridParticles()->AddAsParticle(cell, {x, y}, velocity.x, velocity.y, false, false, false);
}

Vec2f KickVector(const Vec2f& aim, bool gamepad, float facing)
{
    // With the stick at rest a gamepad has no aim, so the kick goes forward and slightly up, about
    // (0.98, -0.2) when facing right. A facing of 0 counts as right. A mouse aim of zero length
    // gives a zero kick.
    if (gamepad && aim.x == 0.0f && aim.y == 0.0f) {
        const Vec2f forward = KickDirection({facing < 0.0f ? -1.0f : 1.0f, -0.2f});
        return {forward.x * kKickSpeed, forward.y * kKickSpeed};
    }
    const Vec2f direction = KickDirection(aim);
    return {direction.x * kKickSpeed, direction.y * kKickSpeed};
}

// The push for entities and cells depends on the kick's direction only, not its speed: length 3,
// then bent so that it lifts by at least 0.5. A level kick (3, 0) becomes (3, -0.5), straight down
// (0, 3) becomes (0, -3), and straight up stays as it is. A zero kick still gives (0, -0.5).
Vec2f KickImpulse(const Vec2f& kick)
{
    const Vec2f direction = KickDirection(kick);
    Vec2f impulse(direction.x * 3.0f, direction.y * 3.0f);
    if (impulse.y > -0.5f) {
        impulse.y = impulse.y >= 0.5f ? -impulse.y : -0.5f;
    }
    return impulse;
}

void StartKick(ZEF::EntityManager* /*manager*/, ZEF::Entity* entity, const ControlsComponent& controls,
               bool crouching, int32_t frame)
{
    // Both tests together let one press start one animation; a button held down fails the frame
    // test on later frames.
    if (!controls.mButtonDownKick || controls.mButtonFrameKick != frame) {
        return;
    }
    StopCharacterAnimation(entity, "land");
    if (RandomInRange(0, 100) < 50) {
        PlayEntityAnimation(entity, crouching ? "kick_alt_crouched" : "kick_alt", 3, "kick", 3, "");
    } else {
        // Both variants fall back to "kick", which serves characters that lack the crouched or
        // alternative animation.
        PlayEntityAnimation(entity, crouching ? "kick_crouched" : "kick", 3, "kick", 3, "");
    }
}

void ExecuteKick(ZEF::EntityManager* manager, ZEF::Entity* entity, const ControlsComponent& controls,
                 int32_t frame)
{
    // Compares for the exact frame, so a press lands once. A button frame of 0 means no kick was
    // pressed; without that test, the frame equal to kKickLandingFrames would kick by itself.
    if (controls.mButtonFrameKick == 0 || frame != controls.mButtonFrameKick + kKickLandingFrames) {
        return;
    }
    CountKick();
    Vec2f at;
    GetEntityHotspotPosition(at, entity, "kick_pos", manager);
    const bool gamepad = IsEntityUsingJoystick(manager, entity);
    const Vec2f kick = KickVector(controls.mAimingVector, gamepad, entity->GetTransform().scale.x);
    PhysicsWorld* physics = GetPhysicsContext().GetPhysicsWorld();
    bool kicked = false;
    if (physics) {
        // The bodies' velocities and holds are changed next, which must not happen while the world
        // is locked in a step.
        WaitForUnlockedWorld(physics, kKickLockSource, kKickLockLine);
        const KickSource source{entity->mId, frame + kKickIgnoreCollisionFrames, manager};
        kicked = KickPhysicsBodies(physics, at, kKickBodyRadius, kick, kKickMaxImpulse, source);
    }
    Message_Kick message;
    message.who_kicked = entity;
    // The kicker and its children hear of the kick even when it hits nothing.
    manager->SendMessageToEntityAndChildren(entity, &message);
    // A kicker hits back at whoever strikes it in melee while the kick lasts.
    ExplosionEntries().GetGameEffectLoadTo(*manager, entity, GAME_EFFECT::MELEE_COUNTER, false);
    const Vec2f impulse = KickImpulse(kick);
    // HitTargets stands on the left so that it runs even when a body was already kicked; the other
    // way round, || would skip it.
    kicked = HitTargets(manager, entity, at, impulse, message) || kicked;
    FlingLooseCells(at, impulse);
    // The full rumble is for a kicked body or a damaged entity; flung cells alone give the weak
    // one.
    VibrateGamepad(manager, entity, kicked ? 1.0f : 0.4f, 0.05f);
    // The plants on the sand at the kicker's feet sway with the stamp.
    if (const auto* data = manager->GetFirstComponent<CharacterDataComponent>(entity)) {
        SwayCellSpritesUnderCharacter(entity, *data, frame);
    }
    // Ropes and cloths at the foot swing: a push for the verlet bodies' next step.
    const PlayerGameHooks& tunables = GetPlayerGameHooks();
    PhysicsEntries().AddVerletPush(
        {at.x, at.y, tunables.kick_verlet_radius ? *tunables.kick_verlet_radius : kKickVerletRadius,
         tunables.kick_verlet_force ? *tunables.kick_verlet_force : kKickVerletForce});
}
