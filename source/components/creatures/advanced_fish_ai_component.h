/*
 * Holds the state of a fish's movement, flocking and fleeing as one list of fields that the
 * component macro turns into a class and the last line registers. It has no behaviour of its own:
 * the values are kept here between updates for code that works on the component.
 */
#pragma once
// AdvancedFishAIComponent: a schooling fish that picks reachable target points, flocks and flees
// predators.

#include "component_framework/component.h"
#include "component_framework/component_registration.h"
#include "utils/math/vector2.h"

// Only the two move_check_range values are without NoSerialize; flock and avoid_predators carry it
// too, so they start as true and are not saved settings. mHasTargetDirection starts false while
// the target vectors are merely default-built, so check the flag before using them.
// mNumFailedTargetSearches is unsigned: taking 1 from 0 wraps to a huge count, so reset it instead
// of counting down.
#define ADVANCED_FISH_AI_COMPONENT_MEMBERS(X)                                                                \
    X(float, move_check_range_min, 16.0f, kuvo::meta::Range(0.0f, 2.0f), "")                                 \
    X(float, move_check_range_max, 64.0f, kuvo::meta::Range(0.0f, 2.0f), "")                                 \
    X(bool, flock, true, kuvo::meta::NoSerialize(), "")                                                      \
    X(bool, avoid_predators, true, kuvo::meta::NoSerialize(), "")                                            \
    X(bool, mHasTargetDirection, false, kuvo::meta::NoSerialize(), "")                                       \
    X(kuvo::math::CVector2<float>, mTargetPos, (kuvo::math::CVector2<float>()), kuvo::meta::NoSerialize(),   \
      "")                                                                                                    \
    X(kuvo::math::CVector2<float>, mTargetVec, (kuvo::math::CVector2<float>()), kuvo::meta::NoSerialize(),   \
      "")                                                                                                    \
    X(kuvo::math::CVector2<float>, mLastFramesMovementAreaMin, (kuvo::math::CVector2<float>()),              \
      kuvo::meta::NoSerialize(), "")                                                                         \
    X(kuvo::math::CVector2<float>, mLastFramesMovementAreaMax, (kuvo::math::CVector2<float>()),              \
      kuvo::meta::NoSerialize(), "")                                                                         \
    X(unsigned int, mNumFailedTargetSearches, 0, kuvo::meta::NoSerialize(), "")                              \
    X(int, mNextFrameCheckAreWeStuck, -1, kuvo::meta::NoSerialize(), "")                                     \
    X(int, mNextFrameCheckFlockWants, -1, kuvo::meta::NoSerialize(), "")                                     \
    X(int, mNextFramePredatorAvoidance, -1, kuvo::meta::NoSerialize(), "")                                   \
    X(float, mScared, 0.0f, kuvo::meta::NoSerialize(), "")                                                   \
    X(bool, mWantsToBeInFlock, true, kuvo::meta::NoSerialize(), "")

class AdvancedFishAIComponent : public ZEF::Component
{
    ZEF_COMPONENT(AdvancedFishAIComponent, ADVANCED_FISH_AI_COMPONENT_MEMBERS)
};
// Registration runs in a static initialiser, and RegisterGameComponents() makes the linker keep
// the file that holds it.
ZEF_REGISTER_COMPONENT(AdvancedFishAIComponent);
