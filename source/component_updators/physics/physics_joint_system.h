#pragma once
// PhysicsJointSystem: runs each joint component's motor or mouse target every frame, right after the
// bodies are built (update order 102), and notices when the world has destroyed its joint (broken by
// force, or gone with a body): the component is then removed and the entity hears "joint_break".
//
// Destroyed joints are known by pointer only and only until the end of the system's pass; a component
// that is disabled when its joint goes loses the pointer at once, so nothing follows it later.

#include "component_framework/component_updator.h"
#include "components/physics/physics_joint_component.h"
#include "physics/body_reference.h"

#include <vector>

namespace grid {
class PhysicsListener;
}

class PhysicsJointSystem : public ZEF::ComponentUpdator<PhysicsJointComponent, PhysicsJointSystem, 0>,
                           public grid::PhysicsDestructionListener
{
public:
    using ComponentUpdator::ComponentUpdator;

    int32_t GetUpdateOrder() const override { return 102; }
    void PreUpdate() override;
    bool UpdateWhenEmpty() override { return !mDestructionListenerAdded; }
    void PostUpdate() override;
    // A joint may be made and destroyed before the first update (a script's, say): the destruction
    // listener is in place from the first component on.
    void OnComponentAddedToEntity(ZEF::Entity* entity, PhysicsJointComponent* component) override;
    void OnComponentRemovingFromEntity(ZEF::Entity* entity, PhysicsJointComponent* component) override;

    void OnJointDestroyed(b2Joint* joint) override;
    void UpdateComponent(ZEF::Entity* entity, PhysicsJointComponent* component);

    std::vector<b2Joint*> mDestroyedJoints;
    bool mDestructionListenerAdded = false;

private:
    bool IsDestroyed(const b2Joint* joint) const;

    grid::PhysicsListener* mRegisteredWith = nullptr;
};
