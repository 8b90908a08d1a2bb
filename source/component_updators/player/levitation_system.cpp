/*
 * Collects what levitating entities touch into two lists of catches and pushes everything on those
 * lists once the components of the frame are done. UpdateComponent only adds records; PostUpdate
 * applies them and is also where they are removed. Each list has a set of keys beside it that
 * prevents double catches, so a record and its key must be added and erased together. Entities are
 * steered by overwriting their velocity, rigid bodies by applying forces, and both take their push
 * from GetLevitationPush.
 */
#include "component_updators/player/levitation_system.h"

#include "component_framework/entity.h"
#include "component_framework/entity_manager_templates.h"
#include "components/physics/velocity_component.h"
#include "components/player/character_data_component.h"
#include "components/player/character_platforming_component.h"
#include "components/player/controls_component.h"
#include "components/player/platform_shooter_player_component.h"
#include "components/projectiles/projectile_component.h"
#include "gameplay_utils/contexts/physics_context.h"
#include "grid/path_finding/path_finding_grid.h"
#include "grid/world/grid_world.h"
#include "physics/cell_bodies/body_queries.h"
#include "physics/rigid_bodies/body_reference.h"
#include "physics/rigid_bodies/box2d_converts.h"
#include "physics/rigid_bodies/physics_world.h"
#include "physics/rigid_bodies/world_lock.h"

#include <box2d/box2d.h>
#include <cmath>

namespace {

using Vec2f = kuvo::math::CVector2<float>;

// The hover's speeds (pixels per second, before the force): sideways with the clock, and upwards.
constexpr float kHoverSideways = 100.0f;
// Negative because y grows downwards.
constexpr float kHoverUp = -100.0f;

bool Gone(const ZEF::Entity* entity)
{
    // Null covers a record without a shooter as well as an id that no longer resolves.
    return !entity || entity->IsKilled();
}

// The held movement inputs of a caught character go; its inventory inputs stay.
void ClearMovementInput(ControlsComponent& c)
{
    c.mButtonDownFire = c.mButtonDownFire2 = c.mButtonDownAction = false;
    c.mButtonDownLeft = c.mButtonDownRight = c.mButtonDownUp = c.mButtonDownDown = false;
    c.mButtonDownJump = c.mButtonDownRun = c.mButtonDownFly = c.mButtonDownDig = false;
    c.mButtonDownKick = c.mButtonDownEat = false;
    c.mFlyingTargetY = 0.0f;
    c.mJumpVelocity = Vec2f(0.0f, 0.0f);
}

// The hover may drift towards a neighbour unless it is a narrower passage than the node it is at: a
// missing neighbour, or one with at least the node's clearance, is open.
bool OpenBeside(const grid::PathFindingNode* neighbour, uint8_t clearance)
{
    // At a node with clearance 5, a neighbour with 5 is open and one with 3 is closed.
    return !neighbour || grid::ExtrasOf(neighbour).Clearance() >= clearance;
}

} // namespace

void LevitationSystem::UpdateComponent(ZEF::Entity* entity, LevitationComponent* component)
{
    const auto* projectile = mEntityManager->GetFirstComponentIncludingDisabled<ProjectileComponent>(entity);
    const auto shooter = static_cast<int32_t>(projectile ? projectile->mWhoShot : 0u);
    // Caught at frame 100 with a lifetime of 30, a thing is still pushed at frame 130 and released
    // at 131.
    const int32_t expiry = GetPhysicsContext().GetGameFrame() + component->effect_lifetime_frames;
    const Vec2f p = entity->GetPosition();
    const float r = component->radius;
    std::vector<ZEF::Entity*> found;
    mEntityManager->GetEntitiesInBox({p.x - r, p.y - r}, {p.x + r, p.y + r}, found);
    for (ZEF::Entity* caught : found) {
        // A thing already caught keeps its first record, so neither a second levitating entity nor
        // a longer stay extends the expiry or changes the shooter.
        if (caught->IsKilled() || !mCaughtEntities.insert(caught->mId).second) {
            continue;
        }
        mEntityCatches.push_back({0, caught->mId, shooter, component->entity_force, expiry});
    }
    PhysicsWorld* world = GetPhysicsContext().GetPhysicsWorld();
    if (!world) {
        return;
    }
    const Vec2f lo = WorldToBox2D(Vec2f(p.x - r, p.y - r));
    const Vec2f hi = WorldToBox2D(Vec2f(p.x + r, p.y + r));
    b2AABB box;
    box.lowerBound.Set(lo.x, lo.y);
    box.upperBound.Set(hi.x, hi.y);
    std::vector<b2Body*> bodies;
    QueryPhysicsAABB(box, world->GetWorld(), true, bodies);
    for (b2Body* body : bodies) {
        // The record holds a number instead of the pointer, because the body may be destroyed
        // before the catch ends and a kept pointer would then dangle.
        const uint32_t key = grid::b2BodyReference::GetSingletonPtr()->AddBody(body);
        if (mCaughtBodies.insert(key).second) {
            mBodyCatches.push_back({key, 0, shooter, component->box2d_force, expiry});
        }
    }
}

void LevitationSystem::PostUpdate()
{
    const int32_t now = GetPhysicsContext().GetGameFrame();
    PushEntities(now);
    // With no caught bodies there is no need to wait for the physics world.
    if (!mBodyCatches.empty()) {
        PushBodies(now);
    }
    ComponentUpdator::PostUpdate();
}

Vec2f LevitationSystem::GetLevitationPush(ZEF::Entity* shooter, float x, float y, float force) const
{
    Vec2f out(0.0f, 0.0f);
    // The whole aiming vector is used, so its length matters as well as its direction: an aim of
    // (50, 0) with force 2 pushes by (100, 0). A player without controls gives no push. Both
    // callers have already dropped records whose shooter is gone.
    if (mEntityManager->GetFirstComponent<PlatformShooterPlayerComponent>(shooter)) {
        if (const auto* controls = mEntityManager->GetFirstComponent<ControlsComponent>(shooter)) {
            out = controls->mAimingVector;
        }
        return out * force;
    }
    grid::GridWorld* world = GetPhysicsContext().grid_world;
    grid::PathFindingGrid* paths = world ? &world->GetPathFindingGrid() : nullptr;
    const grid::PathFindingNode* node =
        paths ? paths->GetNodeAt(static_cast<int32_t>(x), static_cast<int32_t>(y)) : nullptr;
    if (!node) {
        return out;
    }
    // The sine swings the sideways speed between -100 and 100 before the force is applied, and its
    // sign decides which neighbour is tested below.
    float h = kHoverSideways * std::sin(GetPhysicsContext().GetGameTime());
    const uint8_t clearance = grid::ExtrasOf(node).Clearance();
    const float v = OpenBeside(paths->Above(node), clearance) ? kHoverUp : 0.0f;
    if (!OpenBeside(h < 0.0f ? paths->Left(node) : paths->Right(node), clearance)) {
        h = 0.0f;
    }
    return Vec2f(h, v) * force;
}

void LevitationSystem::PushEntities(int32_t now)
{
    for (size_t i = 0; i < mEntityCatches.size();) {
        const LevitationCatch record = mEntityCatches[i];
        ZEF::Entity* caught = mEntityManager->GetEntity(record.entity);
        ZEF::Entity* shooter = mEntityManager->GetEntity(record.shooter);
        // The last record is moved into the freed slot, so the index stays where it is and the
        // moved record is tested next. The order of the list is not kept.
        if (Gone(caught) || Gone(shooter) || record.expiry < now) {
            mCaughtEntities.erase(record.entity);
            mEntityCatches[i] = mEntityCatches.back();
            mEntityCatches.pop_back();
            continue;
        }
        ++i;
        const Vec2f push =
            GetLevitationPush(shooter, caught->GetPosition().x, caught->GetPosition().y, record.force);
        if (const auto* platforming =
                mEntityManager->GetFirstComponent<CharacterPlatformingComponent>(caught)) {
            ZEF::ComponentIterator<ControlsComponent> controls =
                mEntityManager->GetComponentIterator<ControlsComponent>(caught);
            // A switched-off controls component too: switched on again it must not walk off with
            // what it held while caught.
            while (ControlsComponent* c = controls.Next()) {
                // Repeated on each pushed frame, since polling or an AI may have set the flags
                // again in the meantime.
                ClearMovementInput(*c);
            }
            if (auto* data = mEntityManager->GetFirstComponent<CharacterDataComponent>(caught)) {
                // The velocity is replaced, not added to. One step of gravity is taken off in
                // advance, so that adding it later lands on the push: gravity 300 over a step of
                // 0.02 takes off 6.
                data->mVelocity = Vec2f(push.x, push.y - platforming->pixel_gravity * mDeltaTime);
            }
        }
        if (auto* velocity = mEntityManager->GetFirstComponent<VelocityComponent>(caught)) {
            velocity->mVelocity =
                Vec2f(push.x - velocity->gravity_x * mDeltaTime, push.y - velocity->gravity_y * mDeltaTime);
        }
    }
}

void LevitationSystem::PushBodies(int32_t now)
{
    PhysicsWorld* world = GetPhysicsContext().GetPhysicsWorld();
    // Without a world the records simply wait; expired ones are dropped once a world is there
    // again.
    if (!world) {
        return;
    }
    // Box2D bodies must not be changed while the world is in the middle of a step.
    WAIT_FOR_UNLOCKED_WORLD(world);
    grid::b2BodyReference* bodies = grid::b2BodyReference::GetSingletonPtr();
    for (size_t i = 0; i < mBodyCatches.size();) {
        const LevitationCatch record = mBodyCatches[i];
        b2Body* body = bodies->GetBody(record.body);
        ZEF::Entity* shooter = mEntityManager->GetEntity(record.shooter);
        if (!body || record.expiry < now || Gone(shooter)) {
            mCaughtBodies.erase(record.body);
            mBodyCatches[i] = mBodyCatches.back();
            mBodyCatches.pop_back();
            continue;
        }
        ++i;
        const Vec2f at = Box2DToWorld(Vec2f(body->GetPosition().x, body->GetPosition().y));
        const Vec2f push = WorldToBox2DScale(GetLevitationPush(shooter, at.x, at.y, record.force));
        // Box2D discards a force on a sleeping body unless the call wakes it, so the body is woken
        // before the forces below.
        body->SetAwake(true);
        // Forces move only dynamic bodies; the others keep their record until it ends.
        if (body->GetType() != b2_dynamicBody) {
            continue;
        }
        const float mass = body->GetMass();
        const b2Vec2 gravity = world->GetWorld()->GetGravity();
        // Opposes the world's gravity with an equal force.
        ApplyForceToCenter(body, -mass * gravity, false);
        // Multiplying by the mass makes the acceleration independent of it: a push of 3 on a mass
        // of 2 is a force of 6, which again accelerates the body by 3.
        ApplyForceToCenter(body, mass * b2Vec2(push.x, push.y), false);
    }
}
