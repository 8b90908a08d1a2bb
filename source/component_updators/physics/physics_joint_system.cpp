#include "component_updators/physics/physics_joint_system.h"

#include "component_framework/entity_manager_templates.h"
#include "component_framework/message_types_world.h"
#include "component_updators/physics/destruction_listener_registration.h"
#include "components/player/controls_component.h"
#include "gameplay_utils/physics_context.h"
#include "physics/cell_body_world.h"
#include "physics/physics_listener.h"
#include "physics/world_lock.h"

#include <algorithm>
#include <box2d/b2_mouse_joint.h>
#include <box2d/b2_revolute_joint.h>

void PhysicsJointSystem::PreUpdate()
{
    ComponentUpdator::PreUpdate();
    RegisterWithWorldDestructionListener(this, mRegisteredWith, mDestructionListenerAdded);
}

void PhysicsJointSystem::PostUpdate()
{
    mDestroyedJoints.clear();
    ComponentUpdator::PostUpdate();
}

bool PhysicsJointSystem::IsDestroyed(const b2Joint* joint) const
{
    return std::find(mDestroyedJoints.begin(), mDestroyedJoints.end(), joint) != mDestroyedJoints.end();
}

void PhysicsJointSystem::OnJointDestroyed(b2Joint* joint)
{
    mDestroyedJoints.push_back(joint);
    ZEF::ComponentBuffer<PhysicsJointComponent>* buffer = GetComponentBuffer();
    if (!buffer) {
        return;
    }
    // The pass skips disabled components and forgets the list at its end: their pointer goes now.
    for (PhysicsJointComponent* component : buffer->mComponents) {
        if (component && !component->IsEnabled() && component->mJoint == joint) {
            component->mJoint = nullptr;
        }
    }
}

void PhysicsJointSystem::OnComponentAddedToEntity(ZEF::Entity* /*entity*/, PhysicsJointComponent* /*component*/)
{
    RegisterWithWorldDestructionListener(this, mRegisteredWith, mDestructionListenerAdded);
}

void PhysicsJointSystem::OnComponentRemovingFromEntity(ZEF::Entity* /*entity*/,
                                                       PhysicsJointComponent* component)
{
    b2Joint* joint = component->mJoint;
    if (!joint || IsDestroyed(joint) || joint->GetType() != e_revoluteJoint) {
        return;
    }
    if (PhysicsWorld* world = GetPhysicsContext().GetPhysicsWorld()) {
        WAIT_FOR_UNLOCKED_WORLD(world);
    }
    static_cast<b2RevoluteJoint*>(joint)->EnableMotor(false);
}

namespace {

void DriveRevolute(b2RevoluteJoint* joint, const PhysicsJointComponent* c, const ControlsComponent* controls)
{
    if (controls) {
        joint->SetMotorSpeed(controls->mButtonDownLeft ? 250.0f
                                                       : (controls->mButtonDownRight ? -250.0f : 0.0f));
    }
    if (c->mMotorEnabled != joint->IsMotorEnabled()) {
        joint->EnableMotor(c->mMotorEnabled);
    }
    if (c->mMotorEnabled) {
        joint->SetMaxMotorTorque(c->mMaxMotorTorque);
        joint->SetMotorSpeed(c->mMotorSpeed);
    }
}

} // namespace

void PhysicsJointSystem::UpdateComponent(ZEF::Entity* entity, PhysicsJointComponent* c)
{
    b2Joint* joint = c->mJoint;
    if (!joint) {
        return;
    }
    if (IsDestroyed(joint)) {
        c->mJoint = nullptr;
        mEntityManager->RemoveComponent(entity, c);
        Message_NamedEvent message;
        message.name = "joint_break";
        mEntityManager->SendMessage(entity, &message);
        return;
    }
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
    mouse->SetTarget(mouse->GetTarget() + b2Vec2(mDeltaTime * c->delta_x, mDeltaTime * c->delta_y));
}
