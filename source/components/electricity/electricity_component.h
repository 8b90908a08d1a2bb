/*
 * Describes one bolt as two groups of values in a single list: settings that carry Range or Plain
 * metadata, and progress values marked NoSerialize. The first group sets energy, speed and the
 * bounds for splitting; the second tracks what is left and where the bolt last was. ZEF_COMPONENT
 * takes the whole list, so the class has no hand-written members.
 */
#pragma once
// ElectricityComponent: a bolt that runs through conductive cells, splitting and spending its energy.

#include "component_framework/component.h"
#include "component_framework/component_registration.h"
#include "utils/math/vector2.h"

// Every row but the last has to end in a backslash, and a // comment inside the list would swallow
// the rows after it, because lines are joined before comments are removed. All four splitting
// bounds default to 0, so a bolt has a splitting count of 0 to 0 until they are set.
#define ELECTRICITY_COMPONENT_MEMBERS(X)                                                                     \
    X(int, energy, 1000, kuvo::meta::Range(0, 10000), "")                                                    \
    X(float, probability_to_heat, 0.0f, kuvo::meta::Range(0.0f, 1.0f), "")                                   \
    X(int, speed, 32, kuvo::meta::Range(0, 10000), "")                                                       \
    X(int, splittings_min, 0, kuvo::meta::Range(0, 10000), "")                                               \
    X(int, splittings_max, 0, kuvo::meta::Range(0, 10000), "")                                               \
    X(int, splitting_energy_min, 0, kuvo::meta::Range(0, 10000), "")                                         \
    X(int, splitting_energy_max, 0, kuvo::meta::Range(0, 10000), "")                                         \
    X(bool, hack_is_material_crack, false, kuvo::meta::Plain(), "")                                          \
    X(bool, hack_is_set_fire, false, kuvo::meta::Plain(),                                                    \
      "if set will set the thing on fire where this is located at")                                          \
    X(int, mSplittingsLeft, 0, kuvo::meta::NoSerialize(), "")                                                \
    X(int, mSplittingEnergy, 0, kuvo::meta::NoSerialize(), "")                                               \
    X(kuvo::math::CVector2<float>, mAvgDir, (kuvo::math::CVector2<float>()), kuvo::meta::NoSerialize(), "")  \
    X(kuvo::math::CVector2<int>, mPrevPos, (kuvo::math::CVector2<int>()), kuvo::meta::NoSerialize(), "")     \
    X(int, mPrevMaterial, 0, kuvo::meta::NoSerialize(), "")                                                  \
    X(bool, mShouldPlaySound, true, kuvo::meta::NoSerialize(), "")

class ElectricityComponent : public ZEF::Component
{
    ZEF_COMPONENT(ElectricityComponent, ELECTRICITY_COMPONENT_MEMBERS)
};
ZEF_REGISTER_COMPONENT(ElectricityComponent);
