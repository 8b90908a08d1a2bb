#pragma once
// ElectricityReceiverSystem: a receiver watches a square of cells near its entity and stays electrified
// for active_time_frames after it last saw an electrified cell there. When a scan turns it from quiet to
// electrified it sends Message_ElectricityReceiverSwitched (is_electrified true) to its entity, at most
// once per switch_on_msg_interval_frames when that is above 0; going quiet is never reported. Update
// order 100; main thread.

#include "component_framework/component_updator.h"
#include "components/electricity/electricity_receiver_component.h"

class ElectricityReceiverSystem
    : public ZEF::ComponentUpdator<ElectricityReceiverComponent, ElectricityReceiverSystem, 0>
{
public:
    using ComponentUpdator::ComponentUpdator;
    void UpdateComponent(ZEF::Entity* entity, ElectricityReceiverComponent* receiver);
};

bool IsReceiverElectrified(const ElectricityReceiverComponent* receiver, int32_t frame);
