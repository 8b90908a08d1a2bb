/*
 * Combines the settings of a repeated short-range attack with the little state it needs between
 * hits. The settings cover reach, a damage span, knockback, the tag that selects targets and the
 * text that describes the hit. The state is a velocity and the frame of the next attack.
 */
#pragma once
// DamageNearbyEntitiesComponent: damages tagged entities near its owner at intervals.

#include "component_framework/component.h"
#include "component_framework/component_registration.h"
#include "reflection/enum_tables.h"
#include "utils/any/math_value_types.h"

// time_between_damaging is a length in frames, whereas mNextDamageFrame is a point on the frame
// counter: after an attack at frame 100 the default of 20 puts the next one at 120. It starts at
// 0, so the first attack is due at once. Keep damage_min at or below damage_max. ragdoll_fx starts
// at NONE, unlike a fresh Damage record, which starts at NORMAL.
#define DAMAGE_NEARBY_ENTITIES_COMPONENT_MEMBERS(X)                                                          \
    X(float, radius, 10.0f, kuvo::meta::Plain(), "")                                                         \
    X(float, damage_min, 0.1f, kuvo::meta::Plain(), "")                                                      \
    X(float, damage_max, 0.2f, kuvo::meta::Plain(), "")                                                      \
    X(float, target_vec_max_len, 5.0f, kuvo::meta::Plain(), "")                                              \
    X(float, knockback_multiplier, 1.0f, kuvo::meta::Plain(), "")                                            \
    X(int, time_between_damaging, 20, kuvo::meta::Plain(), "")                                               \
    X(std::string, damage_description, "bite", kuvo::meta::Plain(), "")                                      \
    X(std::string, target_tag, "mortal", kuvo::meta::Plain(), "")                                            \
    X(RAGDOLL_FX::Enum, ragdoll_fx, RAGDOLL_FX::NONE,                                                        \
      kuvo::meta::Custom(XmlCustomEnum<RAGDOLL_FX::FromString>), "")                                         \
    X(kuvo::math::CVector2<float>, mVelocity, (kuvo::math::CVector2<float>()), kuvo::meta::NoSerialize(),    \
      "")                                                                                                    \
    X(int, mNextDamageFrame, 0, kuvo::meta::NoSerialize(), "")

class DamageNearbyEntitiesComponent : public ZEF::Component
{
    ZEF_COMPONENT(DamageNearbyEntitiesComponent, DAMAGE_NEARBY_ENTITIES_COMPONENT_MEMBERS)
};
ZEF_REGISTER_COMPONENT(DamageNearbyEntitiesComponent);
