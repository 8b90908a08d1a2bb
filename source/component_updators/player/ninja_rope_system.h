#pragma once
// NinjaRopeSystem: the system of the rope record, which is data only: it exists and is ordered like every
// system, and does nothing per component.

#include "component_framework/component_updator.h"
#include "components/player/ninja_rope_component.h"

class NinjaRopeSystem : public ZEF::ComponentUpdator<NinjaRopeComponent, NinjaRopeSystem, 0>
{
public:
    using ComponentUpdator::ComponentUpdator;
};
