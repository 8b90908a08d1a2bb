#pragma once
// grid::PhysicsListener: the one contact and destruction listener of a physics world. While the step
// runs on a worker it records every contact Box2D is about to solve into a fixed buffer (no
// allocation); at the start of the next cell-world update the main thread processes the records:
// each goes to its bodies' collision listener, stamps their bridges with the impact and turns hard
// impacts into collision sounds. As destruction listener it keeps the fixtures destroyed since the
// records were made, so records naming them are skipped, and tells its observers of destroyed
// bodies (those with a bridge) and joints. Each world has its own listener and its own observers.

#include "physics/rigid_bodies/box2d_converts.h"
#include "physics/rigid_bodies/physics_world.h"

#include <array>
#include <box2d/b2_world_callbacks.h>
#include <cstdint>
#include <vector>

class ImpactAudio;

namespace grid {

class PhysicsDestructionListener;

struct PhysicsContactRecord
{
    // Null for a static body's fixture.
    b2Fixture* fixture_a = nullptr;
    b2Fixture* fixture_b = nullptr;
    // Written only for a new contact point: the bodies' velocities there and the point itself, in
    // rigid-body units.
    Box2DPoint velocity_a;
    Box2DPoint velocity_b;
    bool a_static = false;
    bool b_static = false;
    bool new_point = false;
    bool has_collision_listener = false;
    Box2DPoint point;
    // The frame the records are handed out at (ProcessContacts).
    int32_t frame = 0;
};

// How a body reacts to its contacts; a bridge carries none or one.
class PhysicsCollisionListener
{
public:
    virtual ~PhysicsCollisionListener() = default;
    virtual void OnCollision(const PhysicsContactRecord& /*record*/) {}
};

inline constexpr uint32_t kMaxContactRecords = 4096;

class PhysicsListener : public b2ContactListener, public PhysicsWorldListener
{
public:
    // Registers the body reference table as the first observer.
    PhysicsListener();

    void PreSolve(b2Contact* contact, const b2Manifold* old_manifold) override;
    // Main thread, after the step has finished: hands out and clears every record. `frame` stamps
    // the bridges.
    void ProcessContacts(int32_t frame);
    // Appends the observer unless it is registered already; observers outlive the listener.
    void AddDestructionListener(PhysicsDestructionListener* listener);
    bool IsFixtureDestroyed(const b2Fixture* fixture) const;

    void SayGoodbye(b2Body* body) override;
    void SayGoodbye(b2Fixture* fixture) override;
    void SayGoodbye(b2Joint* joint) override;
    // Tells the observers that new_joint takes the place of old_joint (still alive).
    void SayJointReplaced(b2Joint* old_joint, b2Joint* new_joint);

    // Where loud impacts go; null plays nothing.
    void SetImpactAudio(ImpactAudio* audio) { mImpactAudio = audio; }
    ImpactAudio* GetImpactAudio() const { return mImpactAudio; }
    // A knock on the body (a kick) at (x, y), world pixels, sounds as an impact of that speed (pixels per
    // second) when the body's material has a sound; nothing without impact audio.
    void ReportKnock(PhysicsBridge& bridge, float x, float y, float speed);
    uint32_t GetRecordCount() const { return mRecordCount; }
    const PhysicsContactRecord& GetRecord(uint32_t i) const { return mRecords[i]; }

private:
    void ProcessRecord(const PhysicsContactRecord& record, int32_t frame);

    std::array<PhysicsContactRecord, kMaxContactRecords> mRecords;
    uint32_t mRecordCount = 0;
    std::vector<b2Fixture*> mDestroyed;
    int32_t mDestroyedCount = 0;
    std::vector<PhysicsDestructionListener*> mListeners;
    ImpactAudio* mImpactAudio = nullptr;
};

// The total area of the body's shapes (units squared), each shape's own area.
float GetBodyArea(const b2Body* body);
// The body's area plus that of every body joined to it, once per joint.
float GetBodyAreaWithJointed(const b2Body* body);

} // namespace grid
