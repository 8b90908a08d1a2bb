#pragma once
// FlyingSystem: drifting flyers (moths, fluff). Each frame a flyer samples a slowly changing noise
// field at its own place and the platform time, takes a step of up to about a pixel along it plus the
// steady wind, and stops short of ground on the way. Flyers close together drift alike. Every flyer
// moves this way whatever its type. Main thread only, update order 100.

#include "component_framework/component_updator.h"
#include "components/creatures/flying_component.h"

// This frame's target of a flyer at `at`, with the platform time in seconds.
kuvo::math::CVector2<float> FlyingTarget(const FlyingComponent& c, const kuvo::math::CVector2<float>& at,
                                         float time);
// Moves the entity to the target, or to the last free point before ground on the way there.
void MoveEntityAlongRay(ZEF::Entity* entity, const kuvo::math::CVector2<float>& target);

class FlyingSystem : public ZEF::ComponentUpdator<FlyingComponent, FlyingSystem, 0>
{
public:
    using ComponentUpdator::ComponentUpdator;

    void UpdateComponent(ZEF::Entity* entity, FlyingComponent* component);
};
