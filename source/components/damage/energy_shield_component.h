/*
 * Holds the size, energy budget and coverage of a shield together with its current charge. energy
 * is the value that changes during play; the energy settings around it say how far it may fill,
 * how fast it refills and how much it needs to shield. mPrevPosition carries the owner's earlier
 * position from one update to the next.
 */
#pragma once
// EnergyShieldComponent: a rechargeable shield that blocks projectiles within a sector around its owner.

#include "component_framework/component.h"
#include "component_framework/component_registration.h"
#include "utils/any/math_value_types.h"

// A fresh shield starts with energy 0, below the 0.2 in energy_required_to_shield, so it has to
// recharge before it can block. Keep that threshold at or below max_energy, or a full shield would
// still fall short of it. The default of 360 degrees covers all directions.
#define ENERGY_SHIELD_COMPONENT_MEMBERS(X)                                                                   \
    X(float, radius, 16.0f, kuvo::meta::Range(0.0f, 100.0f), "")                                             \
    X(float, damage_multiplier, 1.5f, kuvo::meta::Range(0.0f, 10.0f), "")                                    \
    X(float, max_energy, 1.0f, kuvo::meta::Range(0.0f, 10.0f), "")                                           \
    X(float, energy_required_to_shield, 0.2f, kuvo::meta::Range(0.0f, 10.0f), "")                            \
    X(float, recharge_speed, 1.0f, kuvo::meta::Range(0.0f, 10.0f), "")                                       \
    X(float, sector_degrees, 360.0f, kuvo::meta::Range(0.0f, 360.0f),                                        \
      "if less than 180 we only provide partial cover to the current direction of the entity")               \
    X(float, energy, 0.0f, kuvo::meta::Range(0.0f, 3.0f), "")                                                \
    X(kuvo::math::CVector2<float>, mPrevPosition, (kuvo::math::CVector2<float>()),                           \
      kuvo::meta::NoSerialize(), "")

class EnergyShieldComponent : public ZEF::Component
{
    ZEF_COMPONENT(EnergyShieldComponent, ENERGY_SHIELD_COMPONENT_MEMBERS)
};
ZEF_REGISTER_COMPONENT(EnergyShieldComponent);
