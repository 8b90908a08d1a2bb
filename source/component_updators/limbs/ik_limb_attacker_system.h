#pragma once
// IKLimbAttackerSystem: makes an IK limb on a child of a creature's body a striking arm. At rest the arm
// hangs 3 cells left of its root, or leans toward a hostile creature within 120 cells. An idle arm picks
// a "mortal" creature within `radius` that is not of the body's herd, that the body's herd regards below
// 85 and that the path-finding grid sees in a straight line; it aims at it for about a second and then
// jabs for about a third of a second, damaging what the limb's end touches (the jab ends at the first
// touch). Main thread, update order 401 (before the limb is drawn).

#include "component_framework/component_updator.h"
#include "components/creatures/ik_limb_attacker_component.h"
#include "utils/math/vector2.h"

#include <string>

// The first live entity with the tag within radius of `at` (strictly) that `self` may attack: not `self`,
// not of its herd, with an enabled damage model, regarded by self's herd below `relation_limit`, in
// straight sight over the path-finding grid. Null when none passes.
ZEF::Entity* FindAttackTarget(ZEF::EntityManager& manager, float radius, ZEF::Entity* self,
                              const kuvo::math::CVector2<float>& at, const std::string& tag,
                              float relation_limit);

class IKLimbAttackerSystem : public ZEF::ComponentUpdator<IKLimbAttackerComponent, IKLimbAttackerSystem, 0>
{
public:
    using ComponentUpdator::ComponentUpdator;

    int32_t GetUpdateOrder() const override { return 401; }
    // An arm on a child entity starts aiming at the parent's place.
    void OnComponentAddedToEntity(ZEF::Entity* entity, IKLimbAttackerComponent* attacker) override;
    void UpdateComponent(ZEF::Entity* entity, IKLimbAttackerComponent* attacker);
};
