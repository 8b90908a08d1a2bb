#pragma once
// IKLimbSystem: draws two-segment limbs. The entity's position is the limb's root and `end_position`
// (world coordinates, moved by the limb walker or attacker) its end; the joint sits where two circles of
// radius length / 4 around the quarter points of root-to-end meet, sliding between the two solutions
// (a sixth of the way a frame) when the end crosses to the other side of the root. The entity's first
// three enabled sprite components are posed as the upper segment, the lower segment and the joint piece;
// the segments are stretched to their lengths. Main thread, update order 402 (after the walker and the
// attacker, before the sprites are drawn).

#include "component_framework/component_updator.h"
#include "components/creatures/ik_limb_component.h"
#include "utils/math/vector2.h"

// The meeting points of two circles: 0 when they do not meet (or are the same circle), 1 when they touch
// (both outputs the touching point), 2 otherwise. Outputs are (0, 0) when they do not meet.
int32_t IntersectCircles(const kuvo::math::CVector2<float>& a, float ra, const kuvo::math::CVector2<float>& b,
                         float rb, kuvo::math::CVector2<float>& first, kuvo::math::CVector2<float>& second);

class IKLimbSystem : public ZEF::ComponentUpdator<IKLimbComponent, IKLimbSystem, 0>
{
public:
    using ComponentUpdator::ComponentUpdator;

    int32_t GetUpdateOrder() const override { return 402; }
    // A limb on a child entity starts with its end at the parent.
    void OnComponentAddedToEntity(ZEF::Entity* entity, IKLimbComponent* limb) override;
    void UpdateComponent(ZEF::Entity* entity, IKLimbComponent* limb);
};
