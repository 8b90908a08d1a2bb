#pragma once
// IKLimbWalkerSystem: makes an IK limb a walking leg. Searching, it casts up to
// ground_attachment_max_tries rays from the hip in the direction the body moves, widening the spread with
// every try, and plants the foot at the first hit that is farther than ground_attachment_min_spread from
// every sibling leg's foot (any hit on the last try). Planted, it re-finds the ground from the hip toward
// the foot each frame and lets go when the hold is out of reach. The limb's end follows the foot at
// leg_velocity_coeff per second. Legs are children of the body; the siblings are the walkers of the
// body's children. The rays pass through aluminium, so bodies built of it never give a foothold to
// their own legs. Main thread, update order 401 (before the limb is drawn).

#include "component_framework/component_updator.h"
#include "components/creatures/ik_limb_walker_component.h"

class IKLimbWalkerSystem : public ZEF::ComponentUpdator<IKLimbWalkerComponent, IKLimbWalkerSystem, 0>
{
public:
    using ComponentUpdator::ComponentUpdator;

    int32_t GetUpdateOrder() const override { return 401; }
    // A leg on a child entity starts with its foot and its last body position at the parent.
    void OnComponentAddedToEntity(ZEF::Entity* entity, IKLimbWalkerComponent* walker) override;
    void UpdateComponent(ZEF::Entity* entity, IKLimbWalkerComponent* walker);
};
