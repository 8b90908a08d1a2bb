/*
 * Holds the settings and the running charge of an entity that charges up, as one X-macro list
 * handed to ZEF_COMPONENT.
 */
#pragma once
// ElectricChargeComponent: charges its entity in liquid until it emits electricity.

#include "component_framework/component.h"
#include "component_framework/component_registration.h"

// Each row gives type, name, default, metadata and description. The two fx interval bounds are
// separate rows with separate ranges, so keep min at or below max, as the defaults 2 and 15 do.
#define ELECTRIC_CHARGE_COMPONENT_MEMBERS(X)                                                                 \
    X(int, charge_time_frames, 120, kuvo::meta::Range(0, 240), "")                                           \
    X(float, fx_velocity_max, 120.0f, kuvo::meta::Range(0.0f, 240.0f), "")                                   \
    X(int, electricity_emission_interval_frames, 5, kuvo::meta::Range(0, 10), "")                            \
    X(int, fx_emission_interval_min, 2, kuvo::meta::Range(0, 20), "")                                        \
    X(int, fx_emission_interval_max, 15, kuvo::meta::Range(0, 30), "")                                       \
    X(int, charge, 0, kuvo::meta::Plain(), "")

class ElectricChargeComponent : public ZEF::Component
{
    ZEF_COMPONENT(ElectricChargeComponent, ELECTRIC_CHARGE_COMPONENT_MEMBERS)
};
ZEF_REGISTER_COMPONENT(ElectricChargeComponent);
