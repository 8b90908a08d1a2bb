/*
 * Collects contacts during the physics step and acts on them afterwards, when bodies may be
 * changed or destroyed. PreSolve fills mRecords, the fixture overload of SayGoodbye fills
 * mDestroyed, and ProcessContacts works through the records, checking fixtures against that list
 * before following their pointers. Both buffers are emptied together at the end of the pass.
 * ReportKnock bypasses the records and goes straight to the impact audio. The area functions at
 * the end supply the size of a sounding body.
 */
#include "physics/contacts/physics_listener.h"

#include "grid/cells/cell_data.h"
#include "physics/bridge/physics_bridge.h"
#include "physics/contacts/impact_audio.h"
#include "physics/rigid_bodies/body_reference.h"
#include "physics/rigid_bodies/polygon_shapes.h"

#include <algorithm>
#include <box2d/b2_collision.h>
#include <box2d/b2_contact.h>
#include <cmath>

namespace grid {

namespace {

bool HasCollisionListener(const b2Body* body)
{
    const PhysicsBridge* bridge = GetPhysicsBridge(body);
    return bridge && bridge->mCollisionListener;
}

// Linear velocity plus the turn around the centre of mass: with no linear velocity, w = 2 and a
// point 3 to the right of the centre, the result is (0, 6).
Box2DPoint VelocityAt(const b2Body* body, const b2Vec2& point)
{
    const b2Vec2 v = body->GetLinearVelocity();
    const double w = body->GetAngularVelocity();
    const b2Vec2 c = body->GetWorldCenter();
    return {v.x - w * (static_cast<double>(point.y) - c.y), v.y + w * (static_cast<double>(point.x) - c.x)};
}

float Length(const Box2DPoint& v)
{
    return static_cast<float>(std::sqrt(v.x * v.x + v.y * v.y));
}

} // namespace

PhysicsListener::PhysicsListener()
{
    // Observers are told in the order of the list, so the body references hear of a destroyed body
    // before any observer added later.
    AddDestructionListener(b2BodyReference::GetSingletonPtr());
}

void PhysicsListener::PreSolve(b2Contact* contact, const b2Manifold* old_manifold)
{
    // Once the buffer is full, further contacts are dropped until ProcessContacts resets the
    // count.
    if (mRecordCount == kMaxContactRecords) {
        return;
    }
    PhysicsContactRecord& record = mRecords[mRecordCount++];
    b2Fixture* fa = contact->GetFixtureA();
    b2Fixture* fb = contact->GetFixtureB();
    const b2Body* body_a = fa->GetBody();
    const b2Body* body_b = fb->GetBody();
    record.fixture_a = fa;
    record.fixture_b = fb;
    record.a_static = body_a->GetType() == b2_staticBody;
    record.b_static = body_b->GetType() == b2_staticBody;
    // Slots are reused, so this flag must be cleared; while it is false, the point and velocities
    // may still be those of an earlier contact.
    record.new_point = false;
    record.has_collision_listener = HasCollisionListener(body_a) || HasCollisionListener(body_b);

    const b2Manifold* manifold = contact->GetManifold();
    b2PointState state1[b2_maxManifoldPoints];
    b2PointState state2[b2_maxManifoldPoints];
    b2GetPointStates(state1, state2, old_manifold, manifold);
    // Only the first manifold point is looked at: a contact that merely persists, or gains a
    // second point beside an old first one, is not a new impact.
    if (manifold->pointCount > 0 && state2[0] == b2_addState) {
        b2WorldManifold world_manifold;
        world_manifold.Initialize(manifold, body_a->GetTransform(), fa->GetShape()->m_radius,
                                  body_b->GetTransform(), fb->GetShape()->m_radius);
        const b2Vec2 point = world_manifold.points[0];
        record.new_point = true;
        record.point = {point.x, point.y};
        // Taken before the solver runs, so these are the speeds of the approach; after the step
        // they would already include the collision response.
        record.velocity_a = VelocityAt(body_a, point);
        record.velocity_b = VelocityAt(body_b, point);
    }
    // Static fixtures are not entered in the destroyed list, so a pointer kept here could dangle
    // unnoticed. Null marks the side as static instead.
    if (record.a_static) {
        record.fixture_a = nullptr;
    }
    if (record.b_static) {
        record.fixture_b = nullptr;
    }
}

void PhysicsListener::ProcessContacts(int32_t frame)
{
    // Reactions may destroy bodies; their fixtures join the destroyed list at once, so later
    // records of this pass that name them are skipped.
    for (uint32_t i = 0; i < mRecordCount; ++i) {
        mRecords[i].frame = frame;
        ProcessRecord(mRecords[i], frame);
    }
    // Entries must not outlive the records they guard: a new fixture could get the address of a
    // freed one and be taken for destroyed. The vector keeps its storage for the next pass.
    mRecordCount = 0;
    mDestroyedCount = 0;
}

void PhysicsListener::ProcessRecord(const PhysicsContactRecord& record, int32_t frame)
{
    if (record.has_collision_listener) {
        PhysicsBridge* bridge_a = nullptr;
        PhysicsBridge* bridge_b = nullptr;
        if (!record.a_static) {
            // With a collision listener involved, one destroyed fixture drops the whole record,
            // sound included. Without one, a single surviving side is enough for the steps further
            // down.
            if (IsFixtureDestroyed(record.fixture_a)) {
                return;
            }
            bridge_a = GetPhysicsBridge(record.fixture_a->GetBody());
        }
        if (!record.b_static) {
            if (IsFixtureDestroyed(record.fixture_b)) {
                return;
            }
            bridge_b = GetPhysicsBridge(record.fixture_b->GetBody());
        }
        // One listener is told per record: A's if it has one, otherwise B's.
        PhysicsCollisionListener* listener = (bridge_a && bridge_a->mCollisionListener)
                                                 ? bridge_a->mCollisionListener
                                                 : (bridge_b ? bridge_b->mCollisionListener : nullptr);
        if (listener) {
            listener->OnCollision(record);
        }
    }
    // Checked again because OnCollision may have destroyed either body. The null test comes first,
    // since IsFixtureDestroyed answers false for null while its list is empty.
    const bool valid_a = record.fixture_a && !IsFixtureDestroyed(record.fixture_a);
    const bool valid_b = record.fixture_b && !IsFixtureDestroyed(record.fixture_b);
    if (!record.new_point || (!valid_a && !valid_b)) {
        return;
    }
    const b2Vec2 relative =
        Box2DToWorldScale(b2Vec2(static_cast<float>(record.velocity_a.x - record.velocity_b.x),
                                 static_cast<float>(record.velocity_a.y - record.velocity_b.y)));
    const Box2DPoint at = Box2DToWorld(record.point);
    CollisionAudioInfo info;
    // The full relative speed, including the part along the surface, so a new contact made while
    // sliding fast also counts as hard.
    info.impact_speed = relative.Length();
    info.x = static_cast<float>(at.x);
    info.y = static_cast<float>(at.y);
    info.rate_limited = true;
    const bool loud = info.impact_speed > 20.0f;
    // Both bridges receive the same vector, A minus B, and quiet impacts stamp them too. The side
    // is filled only for loud ones, with the body's own speed rather than the relative one. A body
    // without a bridge leaves its side at the defaults, with group 0.
    const auto stamp = [&](const b2Fixture* fixture, const Box2DPoint& velocity, CollisionAudioSide& side) {
        const b2Body* body = fixture->GetBody();
        PhysicsBridge* bridge = GetPhysicsBridge(body);
        if (!bridge) {
            return;
        }
        bridge->mLastImpactVelocity = {relative.x, relative.y};
        bridge->mLastImpactFrame = frame;
        if (!loud) {
            return;
        }
        side.size = GetBodyAreaWithJointed(body);
        side.speed = Box2DToWorldScale(Length(velocity));
        side.bridge = bridge;
        if (bridge->mMaterial) {
            side.audio_material = bridge->mMaterial->audio_physics_material_solid;
            side.soft = bridge->mMaterial->audio_is_soft;
            side.size *= bridge->mMaterial->audio_size_multiplier;
        }
    };
    if (valid_a) {
        stamp(record.fixture_a, record.velocity_a, info.side1);
    }
    if (valid_b) {
        stamp(record.fixture_b, record.velocity_b, info.side2);
    }
    if (loud && mImpactAudio) {
        mImpactAudio->PlayCollisionAudio(info);
    }
}

// Side 2 stays empty, so PlayCollisionAudio treats the knock as a hit on the static world and may
// add a wall sound. The 20 pixels per second threshold does not apply and the bridge is not
// stamped, but the cooldown is shared with real contacts.
void PhysicsListener::ReportKnock(PhysicsBridge& bridge, float x, float y, float speed)
{
    // A body of group 0 is turned away here because the wall search could otherwise sound the wall
    // alone.
    if (!mImpactAudio || !bridge.mBody || !bridge.mMaterial ||
        bridge.mMaterial->audio_physics_material_solid == 0) {
        return;
    }
    CollisionAudioInfo info;
    info.impact_speed = speed;
    info.x = x;
    info.y = y;
    info.rate_limited = true;
    info.side1.audio_material = bridge.mMaterial->audio_physics_material_solid;
    info.side1.soft = bridge.mMaterial->audio_is_soft;
    info.side1.size = GetBodyAreaWithJointed(bridge.mBody) * bridge.mMaterial->audio_size_multiplier;
    info.side1.speed = speed;
    info.side1.bridge = &bridge;
    mImpactAudio->PlayCollisionAudio(info);
}

void PhysicsListener::AddDestructionListener(PhysicsDestructionListener* listener)
{
    if (listener && std::find(mListeners.begin(), mListeners.end(), listener) == mListeners.end()) {
        mListeners.push_back(listener);
    }
}

bool PhysicsListener::IsFixtureDestroyed(const b2Fixture* fixture) const
{
    if (mDestroyedCount == 0) {
        return false;
    }
    if (!fixture) {
        return true;
    }
    // Only the first mDestroyedCount entries count; those behind them are left from earlier
    // passes. The fixture is read only after this search, as the memory of a listed one may be
    // gone.
    const auto end = mDestroyed.begin() + mDestroyedCount;
    if (std::find(mDestroyed.begin(), end, fixture) != end) {
        return true;
    }
    return fixture->GetBody() == nullptr;
}

void PhysicsListener::SayGoodbye(b2Body* body)
{
    if (!body || !GetPhysicsBridge(body)) {
        return;
    }
    for (PhysicsDestructionListener* listener : mListeners) {
        listener->OnBodyDestroyed(body);
    }
}

void PhysicsListener::SayGoodbye(b2Fixture* fixture)
{
    // Static fixtures can be left out because PreSolve stores null for them.
    if (!fixture || !fixture->GetBody() || fixture->GetBody()->GetType() == b2_staticBody) {
        return;
    }
    // Grows in blocks of 256, so most calls only write a slot.
    if (mDestroyedCount == static_cast<int32_t>(mDestroyed.size())) {
        mDestroyed.resize(mDestroyed.size() + 256, nullptr);
    }
    mDestroyed[mDestroyedCount++] = fixture;
}

void PhysicsListener::SayGoodbye(b2Joint* joint)
{
    for (PhysicsDestructionListener* listener : mListeners) {
        listener->OnJointDestroyed(joint);
    }
}

void PhysicsListener::SayJointReplaced(b2Joint* old_joint, b2Joint* new_joint)
{
    for (PhysicsDestructionListener* listener : mListeners) {
        listener->OnJointReplaced(old_joint, new_joint);
    }
}

float GetBodyArea(const b2Body* body)
{
    float area = 0.0f;
    for (const b2Fixture* fixture = body ? body->GetFixtureList() : nullptr; fixture;
         fixture = fixture->GetNext()) {
        area += GetShapeArea(*fixture->GetShape());
    }
    return area;
}

// Reaches direct neighbours only, not the bodies joined to those. A body of area 2 tied to one of
// area 3 by two joints gives 2 + 3 + 3 = 8.
float GetBodyAreaWithJointed(const b2Body* body)
{
    float area = GetBodyArea(body);
    for (const b2JointEdge* edge = body ? body->GetJointList() : nullptr; edge; edge = edge->next) {
        const b2Body* a = edge->joint->GetBodyA();
        const b2Body* b = edge->joint->GetBodyB();
        // One end of the joint is the body itself, already counted above, so just the other end
        // adds its area.
        area += a != body ? GetBodyArea(a) : 0.0f;
        area += b != body ? GetBodyArea(b) : 0.0f;
    }
    return area;
}

} // namespace grid
