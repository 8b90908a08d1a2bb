#pragma once
// PhysicsWorld: our layer around Box2D's b2World. The library is used as installed; what the game
// needs beyond it lives here:
// - every body made through the layer gets a process-wide number (the first is 2, none is ever
//   reused) and may carry the cell world's bridge; both sit in a record in the body's user data;
// - the world counts as locked while Box2D steps, while the step job is queued or running and while
//   Step runs; creating and destroying bodies, fixtures and joints is then refused (null or false),
//   never left to the library's assertions;
// - the destruction listener hears of a body before anything of it is torn down, then of each of its
//   joints (twice: once for the body, once for the joint's own destruction), then of its fixtures;
// - densities above 1 are scaled by 0.1 when a fixture is made, and a polygon without area or with
//   fewer than 3 vertices makes no fixture;
// - forces and torques handed to the layer are checked (non-finite values are logged and dropped)
//   and after each step no dynamic body moves faster than 250 units per second.
//
// One thread at a time touches the world; the step flags are atomics every thread may read.

#include <atomic>
#include <box2d/b2_body.h>
#include <box2d/b2_fixture.h>
#include <box2d/b2_joint.h>
#include <box2d/b2_world.h>
#include <box2d/b2_world_callbacks.h>
#include <cstdint>

class JobQueue;
namespace jobs {
struct Job;
}

namespace grid {
class PhysicsBridge;
}

// The rigid-body step of the game: 1/60 s, 6 velocity and 2 position iterations.
inline constexpr float kPhysicsTimeStep = 1.0f / 60.0f;
inline constexpr int32_t kPhysicsVelocityIterations = 6;
inline constexpr int32_t kPhysicsPositionIterations = 2;
// Units per second; faster dynamic bodies are slowed to it after each step.
inline constexpr float kPhysicsMaxSpeed = 250.0f;

// Box2D's destruction listener with the body callback the game adds: it comes first, while the body
// is still whole.
class PhysicsWorldListener : public b2DestructionListener
{
public:
    virtual void SayGoodbye(b2Body* /*body*/) {}
    void SayGoodbye(b2Joint* /*joint*/) override {}
    void SayGoodbye(b2Fixture* /*fixture*/) override {}
};

// The body's number (0 for null or a body not made through the layer) and its bridge (or null).
uint32_t GetBodyId(const b2Body* body);
grid::PhysicsBridge* GetPhysicsBridge(const b2Body* body);
void SetPhysicsBridge(b2Body* body, grid::PhysicsBridge* bridge);
// Asks for the memory that GetPhysicsBridge reads after the body's own: its record. The body's line
// with its user data should be loaded. Changes nothing.
void PrefetchBodyRecord(const b2Body* body);
// Makes the body static or dynamic when it is not so yet; nothing for null or inside a step.
void SetBodyStatic(b2Body* body, bool make_static);
// The hold flag: set when the layer makes a body static on its own (an idle freeze). ReleaseBodyHold
// makes a held body dynamic again, clears the flag and returns true; false for a body not held.
void SetBodyHold(b2Body* body, bool hold);
bool ReleaseBodyHold(b2Body* body);
// The cleaned-up mark: set by the cell world on a body it removes because it lies buried in the ground,
// so that the destruction observers tell that removal from the body's destruction.
void MarkBodyCleanedUp(b2Body* body);
bool IsBodyCleanedUp(const b2Body* body);
// The value the body definition carried in userData.pointer.
uintptr_t GetBodyUserData(const b2Body* body);
// The last number handed out (1 before the first body of the process).
uint32_t PeekLastBodyId();

class PhysicsWorld
{
public:
    explicit PhysicsWorld(const b2Vec2& gravity);
    // Waits for a queued step; frees the body records with the world.
    ~PhysicsWorld();
    PhysicsWorld(const PhysicsWorld&) = delete;
    PhysicsWorld& operator=(const PhysicsWorld&) = delete;

    b2World* GetWorld() { return &mWorld; }
    const b2World* GetWorld() const { return &mWorld; }
    bool IsLocked() const;

    b2Body* CreateBody(const b2BodyDef& def, grid::PhysicsBridge* bridge = nullptr);
    // True for null; false while locked.
    bool DestroyBody(b2Body* body);
    b2Fixture* CreateFixture(b2Body* body, const b2FixtureDef& def);
    b2Fixture* CreateFixture(b2Body* body, const b2Shape* shape, float density);
    // The listener hears of the fixture first, so contact records naming it are dropped.
    void DestroyFixture(b2Body* body, b2Fixture* fixture);
    b2Joint* CreateJoint(const b2JointDef& def);
    bool DestroyJoint(b2Joint* joint);
    void SetTransform(b2Body* body, const b2Vec2& position, float angle);
    void SetType(b2Body* body, b2BodyType type);
    void SetMassData(b2Body* body, const b2MassData& data);
    void ShiftOrigin(const b2Vec2& origin);

    void SetDestructionListener(PhysicsWorldListener* listener);
    PhysicsWorldListener* GetDestructionListener() const { return mListener; }
    void SetContactListener(b2ContactListener* listener) { mWorld.SetContactListener(listener); }

    // One step with the speed clamp after it; sets the in-step flag around it.
    void Step(float time_step, int32_t velocity_iterations, int32_t position_iterations);
    // Raises the step-job flag and queues the game's step on the pool; the flag falls when it is done.
    void QueueStep(JobQueue* pool);
    // Returns once a queued step has finished (at once without one).
    void WaitForStep();
    // The milliseconds the last join of a queued step waited (the statistics panel's rigid-body wait).
    float GetLastStepWaitMs() const { return mLastStepWaitMs.load(std::memory_order_relaxed); }

    std::atomic<bool> mStepJobActive{false};
    std::atomic<bool> mInStep{false};

private:
    void ClampSpeeds();
    // The step used up every force and torque the bodies held: their records start again at 0.
    void ForgetAppliedForces();

    b2World mWorld;
    PhysicsWorldListener* mListener = nullptr;
    JobQueue* mStepPool = nullptr;
    jobs::Job* mStepGroup = nullptr;
    std::atomic<float> mLastStepWaitMs{0.0f};
};

// [SECTION] Guarded forces: a non-finite force or torque is logged and not applied.
// What a body takes is also added up in its record until the next step, since the installed
// rigid-body library keeps its own sums private: all of the game's forces go through here.
void ApplyForce(b2Body* body, const b2Vec2& force, const b2Vec2& point, bool wake);
void ApplyForceToCenter(b2Body* body, const b2Vec2& force, bool wake);
void ApplyTorque(b2Body* body, float torque, bool wake);
// The force and the torque (about the centre of mass) the body took since the last step; 0 for a body
// not made through the layer.
b2Vec2 GetAppliedForce(const b2Body* body);
float GetAppliedTorque(const b2Body* body);
// Cuts the body's sums since the last step down to the given accelerations: a force whose
// acceleration |f / m| exceeds max_linear keeps its direction at that acceleration, a torque whose
// |t / I| exceeds max_angular keeps its sign at it. A body without mass or inertia is left alone there.
void CapAppliedForces(b2Body* body, float max_linear, float max_angular);
