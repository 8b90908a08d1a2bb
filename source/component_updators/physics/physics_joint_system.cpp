/*
 * Runs the motors of revolute joints and the moving targets of mouse joints from their components.
 * World callbacks feed it from the other side: OnJointDestroyed clears the held pointers and fills
 * mBroken, UpdateComponent turns an entry into a removal and a message, and PostUpdate empties the
 * list. Joint settings are changed after waiting for the world to unlock, since a step may still
 * be running.
 */
#include "component_updators/physics/physics_joint_system.h"

#include "component_framework/entity_manager_templates.h"
#include "component_framework/message_types_world.h"
#include "component_updators/physics/destruction_listener_registration.h"
#include "components/player/controls_component.h"
#include "gameplay_utils/contexts/physics_context.h"
#include "physics/cell_bodies/cell_body_world.h"
#include "physics/contacts/physics_listener.h"
#include "physics/rigid_bodies/world_lock.h"

#include <algorithm>
#include <box2d/b2_mouse_joint.h>
#include <box2d/b2_revolute_joint.h>

namespace {

void WakeJointBodies(b2Joint* joint)
{
    joint->GetBodyA()->SetAwake(true);
    joint->GetBodyB()->SetAwake(true);
}

} // namespace

void PhysicsJointSystem::PreUpdate()
{
    ComponentUpdator::PreUpdate();
    RegisterWithWorldDestructionListener(this, mRegisteredWith, mDestructionListenerAdded);
}

void PhysicsJointSystem::PostUpdate()
{
    // Entries are compared by address, so one kept past this pass could match a later component
    // made at the same place.
    mBroken.clear();
    ComponentUpdator::PostUpdate();
}

bool PhysicsJointSystem::IsBroken(const PhysicsJointComponent* component) const
{
    return std::find(mBroken.begin(), mBroken.end(), component) != mBroken.end();
}

// Walks the raw slots, so empty ones have to be skipped, and goes on after a match because several
// components may hold one joint. Without a manager or a buffer nothing is visited.
template <typename Visit> void PhysicsJointSystem::ForEachHolder(const b2Joint* joint, Visit visit)
{
    const ZEF::ComponentBufferBase* buffer =
        mEntityManager ? mEntityManager->GetComponentBuffer(::GetComponentTypeId<PhysicsJointComponent>())
                       : nullptr;
    for (int32_t slot = 0; buffer && slot < buffer->SlotCount(); ++slot) {
        auto* component = static_cast<PhysicsJointComponent*>(buffer->ComponentAt(slot));
        if (component && component->mJoint == joint) {
            visit(component);
        }
    }
}

// Removal is left to UpdateComponent: removing a component here would change the buffer while
// ForEachHolder is walking it.
void PhysicsJointSystem::OnJointDestroyed(b2Joint* joint)
{
    ForEachHolder(joint, [this](PhysicsJointComponent* component) {
        component->mJoint = nullptr;
        if (component->IsEnabled()) {
            mBroken.push_back(component);
        }
    });
}

// Nothing goes into mBroken, so the swap raises no joint_break and the component stays.
void PhysicsJointSystem::OnJointReplaced(b2Joint* old_joint, b2Joint* new_joint)
{
    ForEachHolder(old_joint,
                  [new_joint](PhysicsJointComponent* component) { component->mJoint = new_joint; });
}

void PhysicsJointSystem::OnComponentAddedToEntity(ZEF::Entity* /*entity*/,
                                                  PhysicsJointComponent* /*component*/)
{
    RegisterWithWorldDestructionListener(this, mRegisteredWith, mDestructionListenerAdded);
}

void PhysicsJointSystem::OnComponentRemovingFromEntity(ZEF::Entity* /*entity*/,
                                                       PhysicsJointComponent* component)
{
    // A component going before the pass is not confused with a later one at its address.
    mBroken.erase(std::remove(mBroken.begin(), mBroken.end(), component), mBroken.end());
    b2Joint* joint = component->mJoint;
    if (!joint || joint->GetType() != e_revoluteJoint) {
        return;
    }
    if (PhysicsWorld* world = GetPhysicsContext().GetPhysicsWorld()) {
        WAIT_FOR_UNLOCKED_WORLD(world);
    }
    // The joint is not destroyed along with its component, so a motor left on would keep turning
    // it.
    static_cast<b2RevoluteJoint*>(joint)->EnableMotor(false);
    WakeJointBodies(joint);
}

namespace {

// The motor is set anew every frame, and each setting wakes both bodies: the library's setters wake
// them only when a value changes, so the bodies are woken here.
void DriveRevolute(b2RevoluteJoint* joint, const PhysicsJointComponent* c, const ControlsComponent* controls)
{
    if (controls) {
        joint->SetMotorSpeed(controls->mButtonDownLeft ? 250.0f
                                                       : (controls->mButtonDownRight ? -250.0f : 0.0f));
    }
    joint->EnableMotor(c->mMotorEnabled);
    if (c->mMotorEnabled) {
        joint->SetMaxMotorTorque(c->mMaxMotorTorque);
        joint->SetMotorSpeed(c->mMotorSpeed);
    }
    WakeJointBodies(joint);
}

} // namespace

void PhysicsJointSystem::UpdateComponent(ZEF::Entity* entity, PhysicsJointComponent* c)
{
    // Tested before the null check, because a broken component's mJoint is already null and would
    // leave without a message. The component is not touched after RemoveComponent.
    if (IsBroken(c)) {
        mEntityManager->RemoveComponent(entity, c);
        Message_NamedEvent message;
        message.name = "joint_break";
        mEntityManager->SendMessage(entity, &message);
        return;
    }
    b2Joint* joint = c->mJoint;
    if (!joint) {
        return;
    }
    // A mouse joint with both deltas zero leaves before the wait, so an idle one does not hold the
    // frame up for the step.
    const bool mouse_moves = joint->GetType() == e_mouseJoint && (c->delta_x != 0.0f || c->delta_y != 0.0f);
    if (joint->GetType() != e_revoluteJoint && !mouse_moves) {
        return;
    }
    // The step may still run on its worker: joints change between steps only.
    if (PhysicsWorld* world = GetPhysicsContext().GetPhysicsWorld()) {
        WAIT_FOR_UNLOCKED_WORLD(world);
    }
    if (joint->GetType() == e_revoluteJoint) {
        DriveRevolute(static_cast<b2RevoluteJoint*>(joint), c,
                      mEntityManager->GetFirstComponent<ControlsComponent>(entity));
        return;
    }
    auto* mouse = static_cast<b2MouseJoint*>(joint);
    // The deltas are rates added to the current target: with mDeltaTime 0.5 and delta_x 4, the
    // target moves 2 along x in this frame.
    mouse->SetTarget(mouse->GetTarget() + b2Vec2(mDeltaTime * c->delta_x, mDeltaTime * c->delta_y));
}
