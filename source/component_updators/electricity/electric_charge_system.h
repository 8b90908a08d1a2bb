#pragma once
// ElectricChargeSystem: an entity with a charge builds it up one a frame while it stands in a liquid
// (not a powder), up to charge_time_frames, and then starts a bolt there on every frame that is a
// multiple of the emission interval (an interval below 1 counts as 1). Out of liquid the charge drains
// by 2 a frame. The entity's components tagged "charge_indicator" are on exactly while the charge is
// above 0, and the first such sprite particle emitter slows and quickens with the charge. Update order
// 100; main thread.

#include "component_framework/component_updator.h"
#include "components/electricity/electric_charge_component.h"

class ElectricChargeSystem : public ZEF::ComponentUpdator<ElectricChargeComponent, ElectricChargeSystem, 0>
{
public:
    using ComponentUpdator::ComponentUpdator;
    void OnEnabledChanged(ZEF::Entity* entity, ElectricChargeComponent* charge) override;
    void UpdateComponent(ZEF::Entity* entity, ElectricChargeComponent* charge);

private:
    void ShowCharge(ZEF::Entity* entity, const ElectricChargeComponent* charge);
};
