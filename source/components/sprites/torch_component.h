/*
 * Puts the torch's tunable settings and its run-time state in one member list, which the class
 * takes in whole, so a new field is added to the list and not to the class body. The settings come
 * first and are serialised. The last four entries are marked NoSerialize and begin again from the
 * start values given here.
 */
#pragma once
// TorchComponent: a flame that lights from burning cells, can be smothered and sets fire to what it
// touches.

#include "component_framework/component.h"
#include "component_framework/component_registration.h"

// mFramesSuffocated starts at 0 and is the running count to hold against
// frames_suffocated_to_extinguish: with the start value 5, four smothered frames are still too
// few. The ignition chance is on a scale of 0 to 100, so 15 is 15 in 100, not a fraction.
#define TORCH_COMPONENT_MEMBERS(X)                                                                           \
    X(int, probability_of_ignition_attempt, 15, kuvo::meta::Range(0, 100),                                   \
      "how likely are we to ignite colliding cells")                                                         \
    X(float, suffocation_check_offset_y, -2.0f, kuvo::meta::Range(-10.0f, 10.0f),                            \
      "check offset in world coordinates from our position")                                                 \
    X(int, frames_suffocated_to_extinguish, 5, kuvo::meta::Range(0, 30),                                     \
      "how many frames the torch needs to be suffocated before it stops emitting fire")                      \
    X(bool, extinguishable, true, kuvo::meta::Plain(),                                                       \
      "if 1, the torch needs to be re-ignited in case it is turned off")                                     \
    X(float, fire_audio_weight, 0.0f, kuvo::meta::Range(0.0f, 2.0f),                                         \
      "how loud is the sound of our fire? 0 = no sound")                                                     \
    X(float, mFlickerOffset, 0.0f, kuvo::meta::NoSerialize(), "")                                            \
    X(int, mFramesSuffocated, 0, kuvo::meta::NoSerialize(), "")                                              \
    X(bool, mIsOn, true, kuvo::meta::NoSerialize(), "")                                                      \
    X(bool, mFireIsBurningPrev, false, kuvo::meta::NoSerialize(), "")

class TorchComponent : public ZEF::Component
{
    ZEF_COMPONENT(TorchComponent, TORCH_COMPONENT_MEMBERS)
};
ZEF_REGISTER_COMPONENT(TorchComponent);
