#pragma once
// PhysicsPickUpSystem (update order 100): grabbing, carrying and throwing a loose rigid body. While the
// game's pick-up setting is on, Alt with a right click throws what the entity holds towards the mouse
// and grabs the body found at its hands: a weld joint from the world's ground body pulls the body to a
// grip point that swings up around the entity by 0.02 radians a frame up to a quarter turn. A grip
// whose body is pulled more than 1 unit away is flagged and let go at the next update.
//
// Joints destroyed by the world (with their body, say) are known by pointer only, during the pass
// they were reported in; the world reuses joint memory, so a joint made since is forgotten from the
// list. Main thread only; every change to the world waits for the step to finish.

#include "component_framework/component_updator.h"
#include "components/physics/physics_pick_up_component.h"
#include "physics/rigid_bodies/body_reference.h"

#include <vector>

class b2Joint;
class b2WeldJoint;
namespace grid {
class PhysicsListener;
}

inline constexpr float kPickUpThrowForce = 376.0f;
inline constexpr float kPickUpTiltPerFrame = 0.02f;   // radians
inline constexpr float kPickUpTiltLimit = 1.5707964f; // radians
inline constexpr float kPickUpBreakDistance = 1.0f;   // rigid-body units
inline constexpr int32_t kPickUpReach = 19;           // cells searched along the body from a grip

class PhysicsPickUpSystem : public ZEF::ComponentUpdator<PhysicsPickUpComponent, PhysicsPickUpSystem, 0>,
                            public grid::PhysicsDestructionListener
{
public:
    using ComponentUpdator::ComponentUpdator;

    void PreUpdate() override;
    bool UpdateWhenEmpty() override { return !mDestructionListenerAdded; }
    void PostUpdate() override;
    void OnComponentRemovingFromEntity(ZEF::Entity* entity, PhysicsPickUpComponent* component) override;
    void OnJointDestroyed(b2Joint* joint) override;

    // Throws what is held and grabs what lies at the grips; position is the entity's, in whole pixels.
    void PickUp(ZEF::Entity* entity, PhysicsPickUpComponent* component,
                const kuvo::math::CVector2<int>& position);
    void UpdateComponent(ZEF::Entity* entity, PhysicsPickUpComponent* component);

    bool IsJointDestroyed(const b2Joint* joint) const;
    void ForgetDestroyedJoint(const b2Joint* joint);
    bool IsJointBroken(const b2Joint* joint) const;

    std::vector<b2Joint*> mDestroyedJoints;
    bool mDestructionListenerAdded = false;

private:
    // Clears the member when the world destroyed the joint, else destroys it; returns its body B.
    b2Body* Release(b2WeldJoint*& joint);
    // Follows the grip; the joint is made anew by the move, so the member changes. A long lock wait
    // reports the grip's line.
    void Carry(b2WeldJoint*& joint, const kuvo::math::CVector2<float>& grip, bool may_break,
               int32_t wait_line);
    void Throw(b2Body* body);
    void SetBroken(const b2Joint* joint, bool broken);

    // Grips pulled too far, let go at the next update.
    std::vector<const b2Joint*> mBrokenJoints;
    grid::PhysicsListener* mRegisteredWith = nullptr;
};
