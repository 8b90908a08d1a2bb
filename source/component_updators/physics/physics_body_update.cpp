// The per-frame work of a body component: noticing its body's destruction, building a missing body,
// keeping entity and body in step, and the body's effects on the world around it.

#include "component_framework/entity_manager_templates.h"
#include "component_updators/physics/cell_kinds.h"
#include "component_updators/physics/physics_body_system.h"
#include "component_updators/physics/physics_sounds.h"
#include "components/player/character_data_component.h"
#include "gameplay_utils/contexts/physics_context.h"
#include "grid/cells/cell.h"
#include "grid/cells/cell_data.h"
#include "grid/generation/procedural_terrain.h"
#include "grid/world/grid_world.h"
#include "physics/bridge/physics_bridge.h"
#include "physics/cell_bodies/cell_body_world.h"
#include "physics/rigid_bodies/box2d_converts.h"
#include "physics/rigid_bodies/physics_world.h"
#include "physics/rigid_bodies/world_lock.h"
#include "utils/logger/logger.h"
#include "zoru/iplatform.h"

#include <algorithm>
#include <box2d/b2_collision.h>
#include <box2d/b2_fixture.h>
#include <box2d/b2_world.h>
#include <box2d/b2_world_callbacks.h>
#include <cmath>

namespace {

using ZEF::Entity;

constexpr const char* kSourceName = "source/component_updators/physicsbody_system";
// Entities further down than this have fallen out of the world.
constexpr float kFallenOutY = 102400.0f;
// Static and kinematic bodies nearer the view than this (squared pixels) wait for the step to move.
constexpr float kNearViewSquared = 15625.0f;
// The most lifts of its own size a body buried in the ground takes in one frame to clear the bodies over
// it.
constexpr int32_t kMaxLiftSteps = 4;

bool WorldBusy(const PhysicsWorld* world)
{
    return world->IsLocked();
}

void WaitForWorld(const PhysicsWorld* world, int32_t line)
{
    WaitForUnlockedWorld(world, kSourceName, line);
}

// Under hax_wait_till_pixel_scenes_loaded a body sleeps where the world is not there yet: in a chunk not
// loaded, or on a pixel scene still to be placed; false when the update stops here.
bool HoldUntilWorldIsThere(b2Body* body, PhysicsWorld* world)
{
    grid::GridWorld* grid = GetPhysicsContext().grid_world;
    const b2Vec2 p = Box2DToWorld(body->GetPosition());
    const int32_t x = static_cast<int32_t>(p.x);
    const int32_t y = static_cast<int32_t>(p.y);
    const ProceduralTerrain* terrain = grid ? grid->GetProceduralTerrain() : nullptr;
    const bool ready =
        grid && !(terrain && terrain->IsInsidePixelScene(x, y, x + 1, y + 1)) && grid->IsChunkLoadedAt(x, y);
    if (body->IsEnabled() && !ready) {
        WaitForWorld(world, __LINE__);
        body->SetEnabled(false);
        return false;
    }
    if (!body->IsEnabled() && ready) {
        WaitForWorld(world, __LINE__);
        body->SetEnabled(true);
    }
    return true;
}

void FollowEntity(Entity* entity, b2Body* body, PhysicsWorld* world)
{
    const b2Vec2 target = WorldToBox2D(b2Vec2(entity->GetPosition().x, entity->GetPosition().y));
    if (body->GetPosition().x == target.x && body->GetPosition().y == target.y) {
        return;
    }
    if (GetPhysicsContext().DistanceToCameraSquared(entity->GetPosition()) < kNearViewSquared) {
        WaitForWorld(world, __LINE__);
    }
    // A body far from the view whose world is busy moves on a later frame.
    if (WorldBusy(world)) {
        return;
    }
    const kuvo::math::CMat22& r = entity->GetTransform().rotation;
    world->SetTransform(body, target, static_cast<float>(std::atan2(r.ex.y, r.ex.x)));
}

void DriveEntity(Entity* entity, const PhysicsBodyComponent* c)
{
    const b2Vec2 point = Box2DToWorld(b2Mul(c->mBody->GetTransform(), c->mLocalPosition));
    entity->SetPosition({point.x, point.y});
    entity->SetRotationAngle(c->mBody->GetAngle());
}

void ApplyBuoyancy(Entity* entity, const PhysicsBodyComponent* c, PhysicsWorld* world)
{
    if (c->buoyancy <= 1.0f / 32768.0f) {
        return;
    }
    const int32_t x = static_cast<int32_t>(entity->GetPosition().x);
    const int32_t y = static_cast<int32_t>(entity->GetPosition().y) + 8;
    if (!IsLiquidNotSand(GetContextCell(x, y))) {
        return;
    }
    WaitForWorld(world, __LINE__);
    b2Body* body = c->mBody;
    if (body->GetType() != b2_dynamicBody || !body->IsAwake()) {
        return;
    }
    const b2Vec2 push = body->GetLinearVelocity() + body->GetGravityScale() * world->GetWorld()->GetGravity();
    ApplyForce(body, -(c->buoyancy * body->GetMass()) * push, body->GetWorldCenter(), false);
}

void MarkPredictedAreas(const PhysicsBodyComponent* c, PhysicsWorld* world, float dt)
{
    grid::CellBodyWorld* bodies = GetPhysicsContext().bodies;
    if (!c->force_add_update_areas || !bodies) {
        return;
    }
    b2Body* body = c->mBody;
    const b2Vec2 v = body->GetLinearVelocity() + world->GetWorld()->GetGravity();
    const b2Vec2 d = 2.0f * Box2DToWorldScale(dt * v);
    for (b2Fixture* f = body->GetFixtureList(); f; f = f->GetNext()) {
        if (f->GetShape()->GetChildCount() < 1) {
            continue;
        }
        b2AABB box;
        f->GetShape()->ComputeAABB(&box, body->GetTransform(), 0);
        const b2Vec2 lo = Box2DToWorld(box.lowerBound) + d;
        const b2Vec2 hi = Box2DToWorld(box.upperBound) + d;
        bodies->MarkBox2DUpdateArea({std::min(lo.x, hi.x), std::min(lo.y, hi.y)},
                                    {std::max(lo.x, hi.x), std::max(lo.y, hi.y)});
    }
}

b2AABB FixturesBox(b2Body* body)
{
    b2AABB all;
    all.lowerBound.Set(3.4028234663852886e38f, 3.4028234663852886e38f);
    all.upperBound.Set(-3.4028234663852886e38f, -3.4028234663852886e38f);
    for (b2Fixture* f = body->GetFixtureList(); f; f = f->GetNext()) {
        if (f->GetShape()->GetChildCount() > 0) {
            b2AABB box;
            f->GetShape()->ComputeAABB(&box, body->GetTransform(), 0);
            all.Combine(box);
        }
    }
    return all;
}

// Whether a fixture of the body, moved to `moved`, overlaps the other body's fixture.
bool MovedBodyOverlaps(b2Body* body, const b2Transform& moved, const b2Fixture* other)
{
    for (const b2Fixture* own = body->GetFixtureList(); own; own = own->GetNext()) {
        for (int32_t a = 0; a < own->GetShape()->GetChildCount(); ++a) {
            for (int32_t b = 0; b < other->GetShape()->GetChildCount(); ++b) {
                if (b2TestOverlap(own->GetShape(), a, other->GetShape(), b, moved,
                                  other->GetBody()->GetTransform())) {
                    return true;
                }
            }
        }
    }
    return false;
}

// Whether the body, moved to `position` with its angle kept, would overlap another loose body. Ground
// stands in the rigid-body world as static bodies, which the lift has left already.
bool OverlapsAnotherBody(PhysicsWorld* world, b2Body* body, const b2Vec2& position)
{
    struct Query : public b2QueryCallback
    {
        b2Body* body = nullptr;
        b2Transform moved;
        bool found = false;
        bool ReportFixture(b2Fixture* other) override
        {
            const b2Body* owner = other->GetBody();
            found =
                owner != body && owner->GetType() == b2_dynamicBody && MovedBodyOverlaps(body, moved, other);
            return !found;
        }
    } query;
    query.body = body;
    query.moved = b2Transform(position, body->GetTransform().q);
    b2AABB area = FixturesBox(body);
    const b2Vec2 shift = position - body->GetPosition();
    area.lowerBound += shift;
    area.upperBound += shift;
    world->GetWorld()->QueryAABB(&query, area);
    return query.found;
}

void LiftOutOfGround(Entity* entity, const PhysicsBodyComponent* c, PhysicsWorld* world)
{
    if (!c->hax_fix_going_through_ground) {
        return;
    }
    grid::ICell* cell = GetContextCell(static_cast<int32_t>(entity->GetPosition().x),
                                       static_cast<int32_t>(entity->GetPosition().y));
    if (!cell || cell->GetBody()) {
        return;
    }
    const uint8_t solidity = cell->GetSupport();
    if (solidity != 1 && !(c->hax_fix_going_through_sand && solidity != 0)) {
        return;
    }
    WaitForWorld(world, __LINE__);
    if (WorldBusy(world)) {
        return;
    }
    const b2AABB box = FixturesBox(c->mBody);
    const float size = std::max(
        {WorldToBox2DScale(3.0f), box.upperBound.x - box.lowerBound.x, box.upperBound.y - box.lowerBound.y});
    const b2Vec2 p = c->mBody->GetPosition();
    // Set down by the one lift inside another body (a barrel lifted onto its neighbour as both settle on
    // a slope), the two would stay tangled: the body goes on up by the same step until it is clear.
    int32_t steps = 1;
    while (steps < kMaxLiftSteps &&
           OverlapsAnotherBody(world, c->mBody, b2Vec2(p.x, p.y - size * static_cast<float>(steps)))) {
        ++steps;
    }
    world->SetTransform(c->mBody, b2Vec2(p.x, p.y - size * static_cast<float>(steps)), c->mBody->GetAngle());
}

// Asks for the lines of the object, up to four.
template <typename T> void PrefetchObject(const T* object)
{
    const char* at = reinterpret_cast<const char*>(object);
    for (size_t b = 0; b < std::min<size_t>(sizeof(T), 256); b += 64) {
        __builtin_prefetch(at + b);
    }
}

// Asks for what the updates of the slots after `slot` read first, in steps: the component and its entity,
// then the body, then the body's record, then the lines of its bridge that the report reads. Each step
// reads only what the one before asked for. A body is read only while no body was destroyed since the
// lists of destroyed bodies were rotated the frame before: a component may still name one destroyed since.
void PrefetchSlots(const ZEF::ComponentBuffer<PhysicsBodyComponent>& buffer, size_t slot)
{
    const size_t count = buffer.mComponents.size();
    const auto ahead = [&](size_t n) -> const PhysicsBodyComponent* {
        return slot + n < count ? buffer.mComponents[slot + n] : nullptr;
    };
    if (const PhysicsBodyComponent* c = ahead(8)) {
        PrefetchObject(c);
        PrefetchObject(buffer.mEntities[slot + 8]);
    }
    if (const PhysicsBodyComponent* c = ahead(4); c && c->mBody) {
        PrefetchObject(c->mBody);
    }
    if (!gDestroyedBodyIds.empty() || !gDestroyedBodyIdsLastFrame.empty()) {
        return;
    }
    if (const PhysicsBodyComponent* c = ahead(2); c && c->mBody) {
        PrefetchBodyRecord(c->mBody);
    }
    if (const PhysicsBodyComponent* c = ahead(1); c && c->mBody) {
        if (const grid::PhysicsBridge* bridge = GetPhysicsBridge(c->mBody)) {
            bridge->PrefetchReport();
        }
    }
}

} // namespace

void PhysicsBodySystem::WalkBuffer(ZEF::ComponentBuffer<PhysicsBodyComponent>* buffer)
{
    const auto update = [this](Entity* entity, PhysicsBodyComponent* component) {
        UpdateComponent(entity, component);
    };
    // The slot count is read afresh each step: an update may add slots.
    for (size_t slot = 0; slot < buffer->mComponents.size(); ++slot) {
        PrefetchSlots(*buffer, slot);
        if (buffer->mComponents[slot]) {
            VisitSlot(buffer, slot, update);
        }
    }
}

void PhysicsBodySystem::PeriodicUpdateComponent(ZEF::Entity* entity, PhysicsBodyComponent* component)
{
    CreateBodies(entity, component);
}

void PhysicsBodySystem::UpdateComponent(ZEF::Entity* entity, PhysicsBodyComponent* component)
{
    PhysicsBodyComponent* c = component;
    // A body destroyed in the last pass after this update had run is in the list of the frame before.
    if (c->mBody && IsInEitherGlobalList(c->mBodyId)) {
        Message_PhysicsBodyDestroyed message;
        message.body = c->mBody;
        message.cleaned_up = ContainsBodyId(gCleanedUpBodyIds, c->mBodyId);
        c->mBody = nullptr;
        c->mBodyId = 0;
        mEntityManager->SendMessage(entity, &message);
        if (c->kills_entity) {
            entity->Kill();
        } else {
            mEntityManager->RemoveComponent(entity, c);
        }
        return;
    }
    if (!c->mBody || !c->is_enabled) {
        CreateBodies(entity, c);
    }
    PhysicsWorld* world = GetPhysicsContext().GetPhysicsWorld();
    if (!c->mBody || !world) {
        return;
    }
    if (c->hax_wait_till_pixel_scenes_loaded && !HoldUntilWorldIsThere(c->mBody, world)) {
        return;
    }
    if (zoru::IPlatform::Instance()->GetFrameNum() % 180 == 0 && entity->GetPosition().y > kFallenOutY) {
        entity->Kill();
    }
    if (c->is_character && !c->is_static) {
        ZEF::ComponentIterator<CharacterDataComponent> it =
            mEntityManager->GetComponentIterator<CharacterDataComponent>(entity);
        while (CharacterDataComponent* data = it.NextEnabled()) {
            if (data->is_on_ground) {
                c->is_static = true;
                c->fixed_rotation = true;
                entity->SetRotationAngle(0.0f);
                break;
            }
        }
    }
    if (c->is_static || c->is_kinematic) {
        FollowEntity(entity, c->mBody, world);
    } else if (c->update_entity_transform) {
        DriveEntity(entity, c);
    }
    ApplyBuoyancy(entity, c, world);
    if (c->mBody->IsAwake()) {
        GetPhysicsSounds().AddSpinningBody(entity->GetPosition().x, entity->GetPosition().y,
                                           c->mBody->GetMass(), c->mBody->GetAngularVelocity());
    }
    MarkPredictedAreas(c, world, mDeltaTime);
    LiftOutOfGround(entity, c, world);
    ReportBodyChanges(entity, c);
}

void PhysicsBodySystem::ReportBodyChanges(ZEF::Entity* entity, PhysicsBodyComponent* c)
{
    grid::PhysicsBridge* bridge = GetPhysicsBridge(c->mBody);
    if (!bridge) {
        return;
    }
    // The rigid-body step runs after the systems' passes, so its impacts carry the previous frame.
    if (bridge->mLastImpactFrame == GetPhysicsContext().GetGameFrame() - 1) {
        Message_PhysicsBodyCollision message;
        message.body = c->mBody;
        message.bridge = bridge;
        message.collision_velocity =
            MessageVector2(bridge->mLastImpactVelocity.x, bridge->mLastImpactVelocity.y);
        message.is_in_grid = bridge->mCellsPlaced;
        mEntityManager->SendMessage(entity, &message);
        return;
    }
    const int32_t count = static_cast<int32_t>(bridge->mCells.size());
    if (c->mPixelCount <= 0 || count == c->mPixelCount || IsInEitherGlobalList(c->mBodyId)) {
        return;
    }
    Message_PhysicsBodyModified message;
    message.body = c->mBody;
    message.bridge = bridge;
    message.pixel_count_orig = bridge->mCreatedCellCount;
    message.pixel_count_ex = c->mPixelCount;
    message.pixel_count = count;
    // Its hearers still read the former count on the component; the message carries both.
    mEntityManager->SendMessage(entity, &message);
    c->mPixelCount = count;
}

void PhysicsBodySystem::UpdatePhysicsBodyToEntityPosition(ZEF::Entity* entity)
{
    ::UpdatePhysicsBodyToEntityPosition(mEntityManager, entity);
}

void UpdatePhysicsBodyToEntityPosition(ZEF::EntityManager* manager, ZEF::Entity* entity)
{
    PhysicsBodyComponent* c = manager->GetFirstComponent<PhysicsBodyComponent>(entity);
    if (!c) {
        logger_error << "PhysicsBodySystem::UpdatePhysicsBodyToEntityPosition() - couldn't find "
                        "PhysicsBodyComponent\n";
        return;
    }
    PhysicsWorld* world = GetPhysicsContext().GetPhysicsWorld();
    if (!IsBodyAlive(c) || !world) {
        return;
    }
    WaitForWorld(world, __LINE__);
    if (WorldBusy(world)) {
        return;
    }
    world->SetTransform(c->mBody, WorldToBox2D(b2Vec2(entity->GetPosition().x, entity->GetPosition().y)),
                        c->mBody->GetAngle());
}
