#pragma once
// VerletWorldJointSystem (update order 100): keeps a verlet body nailed to the world. A joint's first
// update records the cell at its place and lays the body out between the entity's joints; from then
// on, when that cell is gone or replaced, the joint breaks: the body hangs looser (dampening 0.97), the
// entity hears "joint_break" and the joint removes itself. A joint placed where no cell was never
// breaks. The verlet step does the pinning itself.

#include "component_framework/component_updator.h"
#include "components/physics/verlet_world_joint_component.h"

inline constexpr float kBrokenVerletDampening = 0.97f;

class VerletWorldJointSystem
    : public ZEF::ComponentUpdator<VerletWorldJointComponent, VerletWorldJointSystem, 0>
{
public:
    using ComponentUpdator::ComponentUpdator;
    void UpdateComponent(ZEF::Entity* entity, VerletWorldJointComponent* joint);

private:
    void Break(ZEF::Entity* entity, VerletWorldJointComponent* joint);
    void LayOut(ZEF::Entity* entity, const VerletWorldJointComponent* joint);
};
