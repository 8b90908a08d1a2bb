/*
 * Groups the settings that shape how a potion sprays, throws and is coloured. It holds no run-time
 * state, since none of its members is marked NoSerialize.
 */
#pragma once
// PotionComponent: makes a material container spray or throw its contents like a potion.

#include "component_framework/component.h"
#include "component_framework/component_registration.h"

// The two colour flags are independent, and both start false. Unlike the spray values,
// throw_how_many has no range in its metadata, so code that loops over it should expect zero or
// negative counts.
#define POTION_COMPONENT_MEMBERS(X)                                                                          \
    X(float, spray_velocity_coeff, 1.0f, kuvo::meta::Range(0.0f, 2.0f), "")                                  \
    X(float, spray_velocity_normalized_min, 0.5f, kuvo::meta::Range(0.0f, 1.0f), "")                         \
    X(bool, body_colored, false, kuvo::meta::Plain(), "")                                                    \
    X(bool, throw_bunch, false, kuvo::meta::Plain(), "")                                                     \
    X(int, throw_how_many, 5, kuvo::meta::Plain(), "")                                                       \
    X(bool, never_color, false, kuvo::meta::Plain(),                                                         \
      "Tovik: body_colored didn't seem to work, so I added never_color. It can be set to true if you never " \
      "want the potion to be colored")

class PotionComponent : public ZEF::Component
{
    ZEF_COMPONENT(PotionComponent, POTION_COMPONENT_MEMBERS)
};
ZEF_REGISTER_COMPONENT(PotionComponent);
