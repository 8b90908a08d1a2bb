/*
 * Declares the goals, timers and feeding settings of a worm's steering as one X-macro list.
 * Settings for hunting stand beside those for wandering, and the NoSerialize rows hold the current
 * target, the next checks and the area used for giving up. Moving the body is the business of
 * WormComponent, which has its own speed and target fields.
 */
#pragma once
// WormAIComponent: steers a worm toward prey or random goals and lets it cocoon once fed.

#include "component_framework/component.h"
#include "component_framework/component_registration.h"
#include "utils/math/vector2.h"

#include <string>

// By default a hunt target is looked for every 30 frames and a random one every 120, so four hunt
// checks fall in one wandering interval. Hunting triples the speed from 1 to 3 but leaves the
// turning speed at 1, which makes the turns wider. A cocoon needs cocoon_entity to be set as well
// as enough food.
#define WORM_AI_COMPONENT_MEMBERS(X)                                                                         \
    X(float, speed, 1.0f, kuvo::meta::Range(0.0f, 10000.0f), "")                                             \
    X(float, speed_hunt, 3.0f, kuvo::meta::Range(0.0f, 10000.0f), "")                                        \
    X(float, direction_adjust_speed, 1.0f, kuvo::meta::Range(0.0f, 10000.0f), "")                            \
    X(float, direction_adjust_speed_hunt, 1.0f, kuvo::meta::Range(0.0f, 10000.0f), "")                       \
    X(float, random_target_box_radius, 512.0f, kuvo::meta::Range(0.0f, 10000.0f), "")                        \
    X(int, new_hunt_target_check_every, 30, kuvo::meta::Range(0, 10000), "")                                 \
    X(int, new_random_target_check_every, 120, kuvo::meta::Range(0, 10000), "")                              \
    X(float, hunt_box_radius, 512.0f, kuvo::meta::Range(0.0f, 10000.0f), "")                                 \
    X(int, cocoon_food_required, 30, kuvo::meta::Plain(),                                                    \
      "how much food do we need to consume before we can cocoon")                                            \
    X(std::string, cocoon_entity, "", kuvo::meta::Plain(),                                                   \
      "if empty, won't cocoon, if set it'll spawn this after it's eaten enough")                             \
    X(float, give_up_area_radius, 50.0f, kuvo::meta::Range(0.0f, 10000.0f), "")                              \
    X(int, give_up_time_frames, 300, kuvo::meta::Range(0, 10000), "")                                        \
    X(kuvo::math::CVector2<float>, mRandomTarget, (kuvo::math::CVector2<float>()),                           \
      kuvo::meta::NoSerialize(), "")                                                                         \
    X(int, mTargetEntityId, 0, kuvo::meta::NoSerialize(), "")                                                \
    X(int, mNextTargetCheckFrame, 0, kuvo::meta::NoSerialize(), "")                                          \
    X(int, mNextHuntTargetCheckFrame, 0, kuvo::meta::NoSerialize(), "")                                      \
    X(int, mGiveUpStarted, 0, kuvo::meta::NoSerialize(), "")                                                 \
    X(int, mGiveUpAreaMinX, 0, kuvo::meta::NoSerialize(), "")                                                \
    X(int, mGiveUpAreaMinY, 0, kuvo::meta::NoSerialize(), "")                                                \
    X(int, mGiveUpAreaMaxX, 0, kuvo::meta::NoSerialize(), "")                                                \
    X(int, mGiveUpAreaMaxY, 0, kuvo::meta::NoSerialize(), "")                                                \
    X(bool, debug_follow_mouse, false, kuvo::meta::Plain(), "")

// The four mGiveUpArea bounds are ints while give_up_area_radius is a float, so fractions are lost
// when positions are stored in them. They start at 0 and describe no real area until they are set
// along with mGiveUpStarted; update all five together.
class WormAIComponent : public ZEF::Component
{
    // The target, the check frames and the give-up area are not saved, so a loaded worm chooses
    // its goal anew. debug_follow_mouse is Plain and can therefore stay switched on through an
    // entity file.
    ZEF_COMPONENT(WormAIComponent, WORM_AI_COMPONENT_MEMBERS)
};
ZEF_REGISTER_COMPONENT(WormAIComponent);
