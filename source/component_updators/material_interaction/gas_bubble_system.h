#pragma once
// GasBubbleSystem: a bubble moves up (or down, with a positive acceleration) through liquid, its speed
// growing by its acceleration up to a limit (a step past the limit keeps the last speed), and pops as
// soon as the place it is in is no liquid, or a powder. Update order 100; main thread.

#include "component_framework/component_updator.h"
#include "components/material_interaction/gas_bubble_component.h"

class GasBubbleSystem : public ZEF::ComponentUpdator<GasBubbleComponent, GasBubbleSystem, 0>
{
public:
    using ComponentUpdator::ComponentUpdator;
    void UpdateComponent(ZEF::Entity* entity, GasBubbleComponent* bubble);
};
