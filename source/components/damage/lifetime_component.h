/*
 * Turns a lifetime in frames into a fixed frame at which the entity dies, using the creation frame
 * as the starting point.
 */
#pragma once
// LifetimeComponent: kills its entity after a number of frames.

#include "component_framework/component.h"
#include "component_framework/component_registration.h"
#include "utils/any/math_value_types.h"

// An entity created at frame 100 with lifetime 60 and a random addition of 5 gets kill_frame 165.
// Before it is worked out kill_frame is 0, which a running frame counter has already passed, so
// check lifetime for -1 before comparing. The round brackets around the ValueRange default are
// required: braces do not protect a comma from the preprocessor, which would split the entry into
// one argument too many.
#define LIFETIME_COMPONENT_MEMBERS(X)                                                                        \
    X(int, creation_frame, 0, kuvo::meta::NoSerialize(),                                                     \
      "we'll set this to GG.GetFrameNum() when this component is created")                                   \
    X(int, lifetime, -1, kuvo::meta::Plain(),                                                                \
      "if anything else than -1 will kill this entity when this many frames have passed")                    \
    X(ValueRange, randomize_lifetime, (ValueRange{0.0f, 0.0f}), kuvo::meta::Custom(XmlCustomValueRange),     \
      "this is added to the lifetime")                                                                       \
    X(int, kill_frame, 0, kuvo::meta::NoSerialize(), "frame that this is killed at")                         \
    X(bool, render_physics_blink, false, kuvo::meta::NoSerialize(),                                          \
      "if 1, and the entity has a physicsbody, the body blinks when the lifetime is running out")

class LifetimeComponent : public ZEF::Component
{
    ZEF_COMPONENT(LifetimeComponent, LIFETIME_COMPONENT_MEMBERS)
};
ZEF_REGISTER_COMPONENT(LifetimeComponent);
