/*
 * Wraps a b2World so that bodies, fixtures and joints are changed only between steps, and keeps a
 * heap-allocated record behind each body's user pointer. CreateBody attaches the record, the free
 * functions reach it through RecordOf, and DestroyBody or the world's destructor frees it. A step
 * runs directly through Step or as a job through QueueStep, which WaitForStep joins; IsLocked
 * combines the flags of both ways. The force functions mirror in the record what the library
 * accepted, CapAppliedForces corrects those sums before a step, and Step clears them afterwards.
 */
#include "physics/rigid_bodies/physics_world.h"

#include "physics/rigid_bodies/body_reference.h"
#include "physics/rigid_bodies/polygon_shapes.h"
#include "utils/jobs/job_queue.h"
#include "utils/logger/logger.h"
#include "utils/random/random_stream.h"

#include <chrono>
#include <cmath>
#include <vector>

namespace {

// What the layer keeps per body, in the body's user data.
struct BodyRecord
{
    // Stays 0 until CreateBody has the library's body; 0 is also what GetBodyId answers without a
    // record.
    uint32_t id = 0;
    grid::PhysicsBridge* bridge = nullptr;
    // The caller's own userData.pointer, kept here because the record's address takes its place in
    // the body.
    uintptr_t user = 0;
    // The layer made the body static on its own (an idle freeze); ReleaseBodyHold lets it go.
    bool hold = false;
    // The cell world removes the body as housekeeping (buried in the ground), not as its destruction.
    bool cleaned_up = false;
    // What the body took since the last step (the library's own sums, which it keeps private).
    b2Vec2 force{0.0f, 0.0f};
    float torque = 0.0f;
};

// Body numbers grow for the life of the process; the first body gets 2.
std::atomic<uint32_t> gBodyIdCounter{1};

BodyRecord* RecordOf(const b2Body* body)
{
    if (!body) {
        return nullptr;
    }
    // The pointer is cast unchecked, so it must be 0 or the record CreateBody stored. A 0 comes
    // out as null, which the callers test for.
    return reinterpret_cast<BodyRecord*>(const_cast<b2Body*>(body)->GetUserData().pointer);
}

// Densities above 1 are tenths of the written value.
float GameDensity(float density)
{
    // 2.5 becomes 0.25 while 1.0 stays 1.0, so a written 1.5 ends up lighter than a written 1.0.
    return density > 1.0f ? density * 0.1f : density;
}

bool IsFinite(const b2Vec2& v)
{
    return std::isfinite(v.x) && std::isfinite(v.y);
}

} // namespace

uint32_t GetBodyId(const b2Body* body)
{
    const BodyRecord* record = RecordOf(body);
    return record ? record->id : 0;
}

grid::PhysicsBridge* GetPhysicsBridge(const b2Body* body)
{
    const BodyRecord* record = RecordOf(body);
    return record ? record->bridge : nullptr;
}

void PrefetchBodyRecord(const b2Body* body)
{
    __builtin_prefetch(RecordOf(body));
}

void SetPhysicsBridge(b2Body* body, grid::PhysicsBridge* bridge)
{
    if (BodyRecord* record = RecordOf(body)) {
        record->bridge = bridge;
    }
}

void SetBodyStatic(b2Body* body, bool make_static)
{
    // A body knows its b2World but not the PhysicsWorld around it, so this tests the library's
    // lock and not the step flags.
    if (!body || body->GetWorld()->IsLocked()) {
        return;
    }
    const b2BodyType type = make_static ? b2_staticBody : b2_dynamicBody;
    // Only the static side is compared: a kinematic body asked to be non-static already matches
    // and stays kinematic.
    if ((body->GetType() == b2_staticBody) != make_static) {
        body->SetType(type);
    }
}

void SetBodyHold(b2Body* body, bool hold)
{
    if (BodyRecord* record = RecordOf(body)) {
        record->hold = hold;
    }
}

bool ReleaseBodyHold(b2Body* body)
{
    BodyRecord* record = RecordOf(body);
    // A body that is static for another reason has no hold flag and therefore stays static.
    if (!record || !record->hold) {
        return false;
    }
    SetBodyStatic(body, false);
    record->hold = false;
    return true;
}

void MarkBodyCleanedUp(b2Body* body)
{
    if (BodyRecord* record = RecordOf(body)) {
        record->cleaned_up = true;
    }
}

bool IsBodyCleanedUp(const b2Body* body)
{
    const BodyRecord* record = RecordOf(body);
    return record && record->cleaned_up;
}

uintptr_t GetBodyUserData(const b2Body* body)
{
    const BodyRecord* record = RecordOf(body);
    return record ? record->user : 0;
}

uint32_t PeekLastBodyId()
{
    return gBodyIdCounter.load();
}

PhysicsWorld::PhysicsWorld(const b2Vec2& gravity) : mWorld(gravity) {}

PhysicsWorld::~PhysicsWorld()
{
    // The step job works on mWorld through this object, so it has to end before the records and
    // the world go.
    WaitForStep();
    for (b2Body* body = mWorld.GetBodyList(); body; body = body->GetNext()) {
        delete RecordOf(body);
        // The bodies outlive their records until mWorld is destroyed; with 0 here a lookup in
        // between finds no record instead of freed memory.
        body->GetUserData().pointer = 0;
    }
}

bool PhysicsWorld::IsLocked() const
{
    // The library's lock covers its own step, mStepJobActive reaches from queueing to the end of
    // the job, and mInStep also covers the force reset and speed clamp that follow the library's
    // step.
    return mWorld.IsLocked() || mStepJobActive.load() || mInStep.load();
}

b2Body* PhysicsWorld::CreateBody(const b2BodyDef& def, grid::PhysicsBridge* bridge)
{
    if (IsLocked()) {
        return nullptr;
    }
    // The record comes first because the definition must already carry its address when the body
    // is made. The definition is copied since the caller's is const.
    auto* record = new BodyRecord{0, bridge, def.userData.pointer};
    b2BodyDef own = def;
    own.userData.pointer = reinterpret_cast<uintptr_t>(record);
    b2Body* body = mWorld.CreateBody(&own);
    // The counter is shared by all worlds of the process, and the atomic increment keeps numbers
    // distinct even when two worlds create bodies at once.
    record->id = ++gBodyIdCounter;
    return body;
}

bool PhysicsWorld::DestroyBody(b2Body* body)
{
    if (!body) {
        return true;
    }
    if (IsLocked()) {
        return false;
    }
    if (mListener) {
        mListener->SayGoodbye(body);
    }
    // The reference table forgets every destroyed body, with or without a bridge.
    grid::b2BodyReference::GetSingletonPtr()->RemoveBody(GetBodyId(body));
    for (b2JointEdge* edge = body->GetJointList(); edge;) {
        b2Joint* joint = edge->joint;
        // Advance before destroying: the edge is part of the joint and goes with it. Removing the
        // joints here also leaves none for mWorld.DestroyBody to report again.
        edge = edge->next;
        if (mListener) {
            mListener->SayGoodbye(joint);
        }
        DestroyJoint(joint);
    }
    // Read before the body's memory goes and deleted only afterwards, so fixture callbacks during
    // the destruction can still ask for the body's number or bridge.
    BodyRecord* record = RecordOf(body);
    // Box2D destroys the contacts and reports each fixture to the listener.
    mWorld.DestroyBody(body);
    delete record;
    return true;
}

b2Fixture* PhysicsWorld::CreateFixture(b2Body* body, const b2FixtureDef& def)
{
    if (!body || !def.shape || IsLocked()) {
        return nullptr;
    }
    b2FixtureDef own = def;
    own.density = GameDensity(def.density);
    // Checked on the scaled density and on the type the body has now, because both decide whether
    // the area matters.
    if (!IsShapeUsable(*own.shape, own.density, body->GetType())) {
        return nullptr;
    }
    return body->CreateFixture(&own);
}

b2Fixture* PhysicsWorld::CreateFixture(b2Body* body, const b2Shape* shape, float density)
{
    b2FixtureDef def;
    def.shape = shape;
    def.density = density;
    // Goes through the other overload, so the density is scaled exactly once.
    return CreateFixture(body, def);
}

void PhysicsWorld::DestroyFixture(b2Body* body, b2Fixture* fixture)
{
    if (!body || !fixture || IsLocked()) {
        return;
    }
    // The library calls its destruction listener only for implicit destruction, not for an
    // explicit request, so the layer reports the fixture itself.
    if (mListener) {
        mListener->SayGoodbye(fixture);
    }
    body->DestroyFixture(fixture);
}

b2Joint* PhysicsWorld::CreateJoint(const b2JointDef& def)
{
    if (IsLocked() || !def.bodyA || !def.bodyB) {
        return nullptr;
    }
    return mWorld.CreateJoint(&def);
}

bool PhysicsWorld::DestroyJoint(b2Joint* joint)
{
    if (!joint) {
        return true;
    }
    if (IsLocked()) {
        return false;
    }
    // As with fixtures, the library stays silent about a joint destroyed on request.
    if (mListener) {
        mListener->SayGoodbye(joint);
    }
    mWorld.DestroyJoint(joint);
    return true;
}

void PhysicsWorld::SetTransform(b2Body* body, const b2Vec2& position, float angle)
{
    if (body && !IsLocked()) {
        body->SetTransform(position, angle);
    }
}

void PhysicsWorld::SetType(b2Body* body, b2BodyType type)
{
    if (body && !IsLocked()) {
        body->SetType(type);
    }
}

void PhysicsWorld::SetMassData(b2Body* body, const b2MassData& data)
{
    if (body && !IsLocked()) {
        body->SetMassData(&data);
    }
}

void PhysicsWorld::ShiftOrigin(const b2Vec2& origin)
{
    if (!IsLocked()) {
        mWorld.ShiftOrigin(origin);
    }
}

void PhysicsWorld::SetDestructionListener(PhysicsWorldListener* listener)
{
    // The library's pointer type lacks the body callback, so the layer keeps its own; both must
    // name the same listener.
    mListener = listener;
    mWorld.SetDestructionListener(listener);
}

void PhysicsWorld::Step(float time_step, int32_t velocity_iterations, int32_t position_iterations)
{
    mInStep.store(true);
    // The step runs beside the main thread: its contacts draw from the bodies' own stream only.
    kuvo::ScopedRandomStream stream(kuvo::RandomStreamNamed("rigid bodies"));
    mWorld.Step(time_step, velocity_iterations, position_iterations);
    // The library drops its forces at the end of a step by default, so the mirrored sums must be
    // cleared here too, or the next cap would count them again.
    ForgetAppliedForces();
    ClampSpeeds();
    mInStep.store(false);
}

void PhysicsWorld::ForgetAppliedForces()
{
    for (b2Body* body = mWorld.GetBodyList(); body; body = body->GetNext()) {
        if (BodyRecord* record = RecordOf(body)) {
            record->force.SetZero();
            record->torque = 0.0f;
        }
    }
}

void PhysicsWorld::ClampSpeeds()
{
    for (b2Body* body = mWorld.GetBodyList(); body; body = body->GetNext()) {
        if (body->GetType() != b2_dynamicBody) {
            continue;
        }
        const b2Vec2 v = body->GetLinearVelocity();
        const float squared = v.LengthSquared();
        if (squared > kPhysicsMaxSpeed * kPhysicsMaxSpeed) {
            // Scales the vector and keeps its direction: (300, 400) has length 500, the factor is
            // 250 / 500 = 0.5, and (150, 200) remains.
            body->SetLinearVelocity((kPhysicsMaxSpeed / std::sqrt(squared)) * v);
        }
    }
}

void PhysicsWorld::QueueStep(JobQueue* pool)
{
    // There is room for one pool and one group only, so an earlier step is joined before they are
    // overwritten.
    WaitForStep();
    // Raised before the job exists, so the world already counts as locked while the job waits for
    // a worker.
    mStepJobActive.store(true);
    mStepPool = pool;
    mStepGroup = pool->CreateGroup();
    pool->AddChildJob(mStepGroup, [this] {
        mStepJobActive.exchange(true);
        Step(kPhysicsTimeStep, kPhysicsVelocityIterations, kPhysicsPositionIterations);
        mStepJobActive.exchange(false);
    });
}

void PhysicsWorld::WaitForStep()
{
    // A non-null pool marks a step not yet joined. It is cleared below, so a second call returns
    // at once and leaves the last measured wait as it was.
    if (!mStepPool) {
        return;
    }
    const auto start = std::chrono::steady_clock::now();
    mStepPool->Wait(mStepGroup);
    mLastStepWaitMs.store(
        std::chrono::duration<float, std::milli>(std::chrono::steady_clock::now() - start).count(),
        std::memory_order_relaxed);
    mStepPool = nullptr;
    mStepGroup = nullptr;
}

void ApplyForce(b2Body* body, const b2Vec2& force, const b2Vec2& point, bool wake)
{
    if (!body) {
        return;
    }
    if (!IsFinite(force)) {
        logger_error << "Box2D - b->m_force.IsValid == false"
                     << "\n";
        return;
    }
    // Applied before the test below: with wake set, a sleeping body is awake by then, and the sum
    // includes this force just as the library's does.
    body->ApplyForce(force, point, wake);
    // The library adds only to an awake dynamic body.
    BodyRecord* record = RecordOf(body);
    if (record && body->GetType() == b2_dynamicBody && body->IsAwake()) {
        record->force += force;
        // The lever arm starts at the centre of mass: a force (0, 3) applied 2 units to its right
        // adds 2 * 3 = 6, one at the centre adds 0.
        record->torque += b2Cross(point - body->GetWorldCenter(), force);
    }
}

void ApplyForceToCenter(b2Body* body, const b2Vec2& force, bool wake)
{
    if (body) {
        ApplyForce(body, force, body->GetWorldCenter(), wake);
    }
}

void ApplyTorque(b2Body* body, float torque, bool wake)
{
    if (!body) {
        return;
    }
    if (!std::isfinite(torque)) {
        logger_error << "Box2D - b->m_torque.IsValid == false"
                     << "\n";
        return;
    }
    body->ApplyTorque(torque, wake);
    BodyRecord* record = RecordOf(body);
    if (record && body->GetType() == b2_dynamicBody && body->IsAwake()) {
        record->torque += torque;
    }
}

b2Vec2 GetAppliedForce(const b2Body* body)
{
    const BodyRecord* record = RecordOf(body);
    return record ? record->force : b2Vec2(0.0f, 0.0f);
}

float GetAppliedTorque(const b2Body* body)
{
    const BodyRecord* record = RecordOf(body);
    return record ? record->torque : 0.0f;
}

void CapAppliedForces(b2Body* body, float max_linear, float max_angular)
{
    BodyRecord* record = RecordOf(body);
    if (!record) {
        return;
    }
    b2MassData mass;
    body->GetMassData(&mass);
    if (mass.mass > 0.0f) {
        b2Vec2 acceleration = (1.0f / mass.mass) * record->force;
        if (acceleration.Length() > max_linear) {
            acceleration.Normalize();
            // Applied forces cannot be taken back, so the difference to the target is added. With
            // mass 2, sum (100, 0) and limit 10, the acceleration is 50; adding (20, 0) - (100, 0)
            // = (-80, 0) leaves 20, which is 10 per unit of mass.
            ApplyForceToCenter(body, (max_linear * mass.mass) * acceleration - record->force, false);
        }
    }
    // The library's inertia is about the body's origin; the sums turn about the centre of mass.
    const float inertia = mass.I - mass.mass * b2Dot(mass.center, mass.center);
    if (inertia > 0.0f) {
        // The force correction acted at the centre of mass, so the torque sum is still untouched.
        // With inertia 4, torque -60 and limit 5, the correction is -20 + 60 = 40 and -20 remains.
        const float angular = record->torque / inertia;
        if (std::fabs(angular) > max_angular) {
            ApplyTorque(body, (angular > 0.0f ? 1.0f : -1.0f) * inertia * max_angular - record->torque,
                        false);
        }
    }
}
