#pragma once
// AudioListenerComponent: puts the audio listener at the entity's x and y and this depth.

#include "component_framework/component.h"
#include "component_framework/component_registration.h"

#define AUDIO_LISTENER_COMPONENT_MEMBERS(X) X(float, z, 0.0f, kuvo::meta::Range(-500.0f, 500.0f), "")

class AudioListenerComponent : public ZEF::Component
{
    ZEF_COMPONENT(AudioListenerComponent, AUDIO_LISTENER_COMPONENT_MEMBERS)
};
ZEF_REGISTER_COMPONENT(AudioListenerComponent);
