/*
 * Keeps each drug as a set of three numbers: the amount, its wear-off speed and a smoothed copy of
 * the amount. The blended result is kept twice, as a target and as a current record of the same
 * type. The amounts, speeds and target are serialised, while the smoothed copies and the current
 * record are not and begin again from zero.
 */
#pragma once
// DrugEffectComponent: the entity's four drug amounts, how fast they wear off, their smoothed copies and
// the blended screen effects.

#include "component_framework/component.h"
#include "component_framework/component_registration.h"
#include "components/status/config_drug_fx.h"

// A further drug needs an entry in each of the three groups. At the start speeds alcohol (0.02)
// wears off ten times as fast as night vision (0.002). nightvision_amount here is a drug amount,
// while the field of the same name inside ConfigDrugFx is an effect strength.
#define DRUG_EFFECT_COMPONENT_MEMBERS(X)                                                                     \
    X(float, change_speed, 1.0f, kuvo::meta::Range(0.0f, 100.0f), "")                                        \
    X(float, alcohol_amount, 0.0f, kuvo::meta::Range(0.0f, 3.0f), "")                                        \
    X(float, hallucinogen_amount, 0.0f, kuvo::meta::Range(0.0f, 3.0f), "")                                   \
    X(float, nightvision_amount, 0.0f, kuvo::meta::Range(0.0f, 3.0f), "")                                    \
    X(float, stoned_amount, 0.0f, kuvo::meta::Range(0.0f, 3.0f), "")                                         \
    X(float, alcohol_wear_off_speed, 0.02f, kuvo::meta::Range(0.0f, 100.0f), "")                             \
    X(float, hallucinogen_wear_off_speed, 0.005f, kuvo::meta::Range(0.0f, 100.0f), "")                       \
    X(float, nightvision_wear_off_speed, 0.002f, kuvo::meta::Range(0.0f, 100.0f), "")                        \
    X(float, stoned_wear_off_speed, 0.005f, kuvo::meta::Range(0.0f, 100.0f), "")                             \
    X(float, mAlcoholAmount, 0.0f, kuvo::meta::NoSerialize(), "")                                            \
    X(float, mHallucinogenAmount, 0.0f, kuvo::meta::NoSerialize(), "")                                       \
    X(float, mNightvisionAmount, 0.0f, kuvo::meta::NoSerialize(), "")                                        \
    X(float, mStonedAmount, 0.0f, kuvo::meta::NoSerialize(), "")                                             \
    X(ConfigDrugFx, drug_fx_target, ConfigDrugFx(), kuvo::meta::Object(), "")                                \
    X(ConfigDrugFx, mDrugFxCurrent, ConfigDrugFx(), kuvo::meta::NoSerialize(), "")

class DrugEffectComponent : public ZEF::Component
{
    ZEF_COMPONENT(DrugEffectComponent, DRUG_EFFECT_COMPONENT_MEMBERS)
};
ZEF_REGISTER_COMPONENT(DrugEffectComponent);
