/*
 * Declares a box to watch, the amount of material that presses the plate, and the timing of the
 * checks.
 */
#pragma once
// PressurePlateComponent: a plate that goes down while enough material lies on it and up again when it
// clears.

#include "component_framework/component.h"
#include "component_framework/component_registration.h"
#include "utils/math/vector2.h"

// material_percent is a fraction, not a percentage: at 0.75, a box of 80 cells needs 60 of them
// filled. Both box corners default to the zero vector, so the box has no area until data sets
// them. state is serialised, so a pressed plate can be restored as pressed, while mNextFrame is
// run-time only and starts again at 0.
#define PRESSURE_PLATE_COMPONENT_MEMBERS(X)                                                                  \
    X(int, mNextFrame, 0, kuvo::meta::NoSerialize(), "")                                                     \
    X(int, check_every_x_frames, 30, kuvo::meta::Plain(), "how often do we check the world")                 \
    X(int, state, 0, kuvo::meta::Plain(), "0 is up, 1 is down")                                              \
    X(kuvo::math::CVector2<float>, aabb_min, (kuvo::math::CVector2<float>()),                                \
      kuvo::meta::Custom(XmlCustomVector2<float>), "")                                                       \
    X(kuvo::math::CVector2<float>, aabb_max, (kuvo::math::CVector2<float>()),                                \
      kuvo::meta::Custom(XmlCustomVector2<float>), "")                                                       \
    X(float, material_percent, 0.75f, kuvo::meta::Plain(),                                                   \
      "how much material should there be in the aabbs that we go down ")

class PressurePlateComponent : public ZEF::Component
{
    ZEF_COMPONENT(PressurePlateComponent, PRESSURE_PLATE_COMPONENT_MEMBERS)
};
ZEF_REGISTER_COMPONENT(PressurePlateComponent);
