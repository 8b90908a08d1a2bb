#pragma once
// ElectricitySourceSystem: a standing source starts bolts in the fresh conductive cells of a disc
// around itself: on an emission frame, the first such cell of every row of the disc gets a bolt, and
// the next emission waits emission_interval_frames. A frame without a fresh conductor tries again the
// next frame. Update order 100; main thread.

#include "component_framework/component_updator.h"
#include "components/electricity/electricity_source_component.h"

class ElectricitySourceSystem
    : public ZEF::ComponentUpdator<ElectricitySourceComponent, ElectricitySourceSystem, 0>
{
public:
    using ComponentUpdator::ComponentUpdator;
    void UpdateComponent(ZEF::Entity* entity, ElectricitySourceComponent* source);
};
