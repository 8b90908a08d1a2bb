/*
 * Holds the settings of a damaging box: two corners, an amount, an interval in frames and the
 * cause of death to report. It keeps no running state, so an interval count cannot be stored here.
 */
#pragma once
// AreaDamageComponent: damages every entity in a box around its owner every n frames.

#include "component_framework/component.h"
#include "component_framework/component_registration.h"
#include "utils/any/math_value_types.h"

// The corners are separate vectors read through XmlCustomVector2, and both start
// default-constructed, so the two are equal and span no area until an entity sets them. Keep
// aabb_min at or below aabb_max on both axes. With the default interval of 1 the damage falls due
// on every frame; at 10 the same amount falls due a tenth as often, so change damage_per_frame and
// update_every_n_frame together.
#define AREA_DAMAGE_COMPONENT_MEMBERS(X)                                                                     \
    X(kuvo::math::CVector2<float>, aabb_min, (kuvo::math::CVector2<float>()),                                \
      kuvo::meta::Custom(XmlCustomVector2<float>), "")                                                       \
    X(kuvo::math::CVector2<float>, aabb_max, (kuvo::math::CVector2<float>()),                                \
      kuvo::meta::Custom(XmlCustomVector2<float>), "")                                                       \
    X(float, damage_per_frame, 10.0f, kuvo::meta::Range(0.0f, 256.0f), "")                                   \
    X(int, update_every_n_frame, 1, kuvo::meta::Range(0, 60), "")                                            \
    X(std::string, death_cause, "curse", kuvo::meta::Plain(), "")

class AreaDamageComponent : public ZEF::Component
{
    ZEF_COMPONENT(AreaDamageComponent, AREA_DAMAGE_COMPONENT_MEMBERS)
};
ZEF_REGISTER_COMPONENT(AreaDamageComponent);
