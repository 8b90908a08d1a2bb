/*
 * Declares a light's settings, its current alpha and the sprite that draws it. The settings can be
 * written in data; the alpha and the sprite pointer exist only at run time. The sprite type is
 * just forward declared by the included header, so code that uses the sprite itself needs its full
 * definition.
 */
#pragma once
// LightComponent: a coloured light of a given radius drawn around its entity.

#include "component_framework/component.h"
#include "component_framework/component_registration.h"
#include "components/common/owned_run_time_handle.h"
#include "components/sprites/display_value_types.h"

// The default colour 255, 178, 118 is a warm orange, but the default radius is 0, so a light needs
// a radius from data to cover any area. A blinking_freq of 1 means a steady light, and a
// fade_out_time of 0 means no fade when the component is destroyed. mSprite is an owned handle, so
// its row uses OwnedRunTimeHandle instead of NoSerialize.
#define LIGHT_COMPONENT_MEMBERS(X)                                                                           \
    X(bool, update_properties, false, kuvo::meta::Plain(),                                                   \
      "turn this on if you expect this to function like the other components")                               \
    X(float, radius, 0.0f, kuvo::meta::Range(0.0f, 3000.0f), "The radius of the light in world pixels.")     \
    X(unsigned int, r, 255, kuvo::meta::Range(0, 255), "Color red 0-255")                                    \
    X(unsigned int, g, 178, kuvo::meta::Range(0, 255), "Color green 0-255")                                  \
    X(unsigned int, b, 118, kuvo::meta::Range(0, 255), "Color blue 0-255")                                   \
    X(float, offset_x, 0.0f, kuvo::meta::Range(-3000.0f, 3000.0f), "Offset from the center of entity.")      \
    X(float, offset_y, 0.0f, kuvo::meta::Range(-3000.0f, 3000.0f), "Offset from the center of entity.")      \
    X(float, fade_out_time, 0.0f, kuvo::meta::Range(0.0f, 5.0f),                                             \
      "time in seconds, if not 0, this is how long this takes to die, when the component is destroyed")      \
    X(float, blinking_freq, 1.0f, kuvo::meta::Range(0.0f, 1.0f),                                             \
      "if less than 1, will blink randomly when rand() < blinking_freq")                                     \
    X(float, mAlpha, 1.0f, kuvo::meta::NoSerialize(), "")                                                    \
    X(as::Sprite*, mSprite, nullptr, OwnedRunTimeHandle(), "")

class LightComponent : public ZEF::Component
{
    ZEF_COMPONENT(LightComponent, LIGHT_COMPONENT_MEMBERS)
};
ZEF_REGISTER_COMPONENT(LightComponent);
