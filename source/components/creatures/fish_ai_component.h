/*
 * Declares the data of a swimming creature through one X-macro list and registers it. Direction,
 * speed and the box corners are settings that travel with the entity, while velocity, the stuck
 * counter and the last checked position exist only at run time.
 */
#pragma once
// FishAIComponent: a fish that swims left and right in liquid and flops about out of it.

#include "component_framework/component.h"
#include "component_framework/component_registration.h"
#include "utils/math/vector2.h"

// Custom names the function that handles the vector's XML form. Both corners share the same
// default, so the box has no extent until an entity sets them. Direction starts at 0, which is
// neither -1 nor 1, so a fish without a set direction has to be given one before it can head left
// or right.
#define FISH_AI_COMPONENT_MEMBERS(X)                                                                         \
    X(int, direction, 0, kuvo::meta::Range(-1, 1), "")                                                       \
    X(float, speed, 100.0f, kuvo::meta::Range(1.0f, 1000.0f), "")                                            \
    X(kuvo::math::CVector2<float>, aabb_min, (kuvo::math::CVector2<float>()),                                \
      kuvo::meta::Custom(XmlCustomVector2<float>), "")                                                       \
    X(kuvo::math::CVector2<float>, aabb_max, (kuvo::math::CVector2<float>()),                                \
      kuvo::meta::Custom(XmlCustomVector2<float>), "")                                                       \
    X(kuvo::math::CVector2<float>, velocity, (kuvo::math::CVector2<float>()), kuvo::meta::NoSerialize(), "") \
    X(int, stuck_counter, 0, kuvo::meta::NoSerialize(), "")                                                  \
    X(kuvo::math::CVector2<float>, mLastCheckPos, (kuvo::math::CVector2<float>()),                           \
      kuvo::meta::NoSerialize(), "")

class FishAIComponent : public ZEF::Component
{
    ZEF_COMPONENT(FishAIComponent, FISH_AI_COMPONENT_MEMBERS)
};
ZEF_REGISTER_COMPONENT(FishAIComponent);
