#pragma once
// IPhysicsEntries: what the other rooms ask of the physics room's bodies: a radial push for this frame's
// verlet step (explosions, kicks, black holes), and a ragdoll's rigid bodies made from its file. The
// physics room implements this and the game's system registration installs it before any system runs.
// A call before that is our own bug and stops. Main thread only.

#include "gameplay_utils/entries/room_entries.h"
#include "utils/math/vector2.h"
#include "utils/safearray/array2d.h"

#include <cstdint>
#include <string>
#include <vector>

class b2Body;

// One frame's radial push: centre and radius in pixels, force per unit of closeness.
struct VerletForcePoint
{
    float x = 0.0f;
    float y = 0.0f;
    float radius = 0.0f;
    float force = 0.0f;
};

// What a ragdoll is made with; positions in world pixels.
struct RagdollRequest
{
    std::string file;
    kuvo::math::CVector2<float> position;         // the centre of the figure
    float facing = 1.0f;                          // above 0 as drawn, else mirrored
    kuvo::math::CVector2<float> impulse_velocity; // applied as a change of velocity
    kuvo::math::CVector2<float> force;            // per unit of mass, for the next step
    kuvo::math::CVector2<float> hit_position;
    std::string material;
    bool create_joints = true;
    // Per part, where it is joined to another; may be null. Reordered with the bodies when a part fails,
    // so that entry i always belongs to body i.
    std::vector<kuvo::math::CVector2<float>>* joint_positions = nullptr;
    const kuvo::CArray2D<uint32_t>* stains = nullptr; // the figure's stain colours, may be null
};

class IPhysicsEntries
{
public:
    virtual ~IPhysicsEntries() = default;
    // Adds the push to the verlet bodies' next pass.
    virtual void AddVerletPush(const VerletForcePoint& push) = 0;
    // The bodies made (those that failed are left out, so the order may change).
    virtual void LoadRagdoll(const RagdollRequest& request, std::vector<b2Body*>& bodies) = 0;
};

inline void SetPhysicsEntries(IPhysicsEntries* entries)
{
    RoomEntries<IPhysicsEntries>::Set(entries);
}
// The installed entries; stops when none is installed.
inline IPhysicsEntries& PhysicsEntries()
{
    return RoomEntries<IPhysicsEntries>::Get();
}
