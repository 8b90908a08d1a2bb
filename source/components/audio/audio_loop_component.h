/*
 * Describes a looping sound as data: which event to play, what starts it, how it follows movement,
 * and the state of the playing source. The fields come from one member list that the class takes
 * in through ZEF_COMPONENT.
 */
#pragma once
// AudioLoopComponent: one looping sound event that follows the entity.

#include "component_framework/component.h"
#include "component_framework/component_registration.h"

#include <string>

// The three start switches are separate and all off by default, so a component left at its
// defaults asks for no automatic start. The two axis switches are independent as well; nothing in
// the list stops both from being set. The running volume begins at 0 but the intensity at 1.
#define AUDIO_LOOP_COMPONENT_MEMBERS(X)                                                                      \
    X(std::string, file, "", kuvo::meta::FilePath("data/"), "")                                              \
    X(std::string, event_name, "", kuvo::meta::Plain(), "")                                                  \
    X(bool, auto_play, false, kuvo::meta::Plain(), "")                                                       \
    X(bool, auto_play_if_enabled, false, kuvo::meta::Plain(), "")                                            \
    X(bool, play_on_component_enable, false, kuvo::meta::Plain(), "")                                        \
    X(bool, calculate_material_lowpass, true, kuvo::meta::Plain(), "")                                       \
    X(bool, set_speed_parameter, false, kuvo::meta::Plain(), "")                                             \
    X(bool, set_speed_parameter_only_based_on_x_movement, false, kuvo::meta::Plain(), "")                    \
    X(bool, set_speed_parameter_only_based_on_y_movement, false, kuvo::meta::Plain(), "")                    \
    X(float, volume_autofade_speed, 0.0f, kuvo::meta::Range(0.0f, 1.0f), "")                                 \
    X(float, m_volume, 0.0f, kuvo::meta::NoSerialize(), "")                                                  \
    X(float, m_intensity, 1.0f, kuvo::meta::NoSerialize(), "")                                               \
    X(int, m_source, -1, kuvo::meta::NoSerialize(), "")

class AudioLoopComponent : public ZEF::Component
{
    ZEF_COMPONENT(AudioLoopComponent, AUDIO_LOOP_COMPONENT_MEMBERS)
};
ZEF_REGISTER_COMPONENT(AudioLoopComponent);
