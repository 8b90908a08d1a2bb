#pragma once
// PhysicsJointSystem: runs each joint component's motor or mouse target every frame, right after the
// bodies are built (update order 102), and notices when the world has destroyed its joint (broken by
// force, or gone with a body): the component is then removed and the entity hears "joint_break". A
// joint that the cell world makes anew in its place (a body that lost cells) is followed instead.
//
// Every holder lets go of a destroyed joint at once: the world may give its memory to the next joint it
// makes, which a held pointer could not tell apart. An enabled holder is noted until the end of the
// system's pass, which removes it; a disabled one just loses the pointer.

#include "component_framework/component_updator.h"
#include "components/physics/physics_joint_component.h"
#include "physics/rigid_bodies/body_reference.h"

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
    void OnJointReplaced(b2Joint* old_joint, b2Joint* new_joint) override;
    void UpdateComponent(ZEF::Entity* entity, PhysicsJointComponent* component);

    // The enabled components whose joint was destroyed since the last pass.
    std::vector<PhysicsJointComponent*> mBroken;
    bool mDestructionListenerAdded = false;

private:
    bool IsBroken(const PhysicsJointComponent* component) const;
    // Every component of the joint type, enabled or not, including those of a buffer the system has not
    // been handed yet.
    template <typename Visit> void ForEachHolder(const b2Joint* joint, Visit visit);

    grid::PhysicsListener* mRegisteredWith = nullptr;
};
