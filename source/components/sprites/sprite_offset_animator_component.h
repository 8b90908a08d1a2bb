/*
 * Holds the amounts, speeds and phase of the sway, the number of the sprite to move and the offset
 * the sway starts from. It is data only.
 */
#pragma once
// SpriteOffsetAnimatorComponent: sways one sprite's offset on a sine wave.

#include "component_framework/component.h"
#include "component_framework/component_registration.h"
#include "utils/math/vector2.h"

// By default x has amount 0 and speed 0 while y has 2 and 2, so an untouched component sways
// vertically. Phase settings exist for x alone. offset_original has an XML form and is not marked
// NoSerialize, so unlike pure working state it can appear in entity files.
#define SPRITE_OFFSET_ANIMATOR_COMPONENT_MEMBERS(X)                                                          \
    X(float, x_amount, 0.0f, kuvo::meta::Range(0.0f, 5.0f), "")                                              \
    X(float, x_speed, 0.0f, kuvo::meta::Range(0.0f, 5.0f), "")                                               \
    X(float, y_amount, 2.0f, kuvo::meta::Range(0.0f, 5.0f), "")                                              \
    X(float, y_speed, 2.0f, kuvo::meta::Range(0.0f, 5.0f), "")                                               \
    X(int, sprite_id, 0, kuvo::meta::Range(0, 8), "")                                                        \
    X(float, x_phase, 16.0f, kuvo::meta::Range(0.0f, 32.0f), "")                                             \
    X(kuvo::math::CVector2<float>, offset_original, (kuvo::math::CVector2<float>()),                         \
      kuvo::meta::Custom(XmlCustomVector2<float>), "")                                                       \
    X(float, x_phase_offset, 0.0f, kuvo::meta::Plain(), "")

class SpriteOffsetAnimatorComponent : public ZEF::Component
{
    ZEF_COMPONENT(SpriteOffsetAnimatorComponent, SPRITE_OFFSET_ANIMATOR_COMPONENT_MEMBERS)
};
ZEF_REGISTER_COMPONENT(SpriteOffsetAnimatorComponent);
