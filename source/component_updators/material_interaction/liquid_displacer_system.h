#pragma once
// LiquidDisplacerSystem: serves the liquid displacer's record, which entity files may carry; the record
// is only read and written by name, and the system changes nothing in the world. Update order 100.

#include "component_framework/component_updator.h"
#include "components/material_interaction/liquid_displacer_component.h"

class LiquidDisplacerSystem : public ZEF::ComponentUpdator<LiquidDisplacerComponent, LiquidDisplacerSystem, 0>
{
public:
    using ComponentUpdator::ComponentUpdator;
};
