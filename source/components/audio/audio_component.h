/*
 * Holds the settings and the running state of an entity's one-shot sounds as plain data, with no
 * logic of its own. The member list is a macro that ZEF_COMPONENT takes in the class body, so a
 * field is added in the list and not in the class.
 */
#pragma once
// AudioComponent: plays the entity's one-shot sound events from one bank and event folder.

#include "component_framework/component.h"
#include "component_framework/component_registration.h"

#include <string>

// The list is one macro: every line but the last needs its trailing backslash. The two m_ fields
// are marked NoSerialize, being state of the running game.
#define AUDIO_COMPONENT_MEMBERS(X)                                                                           \
    X(std::string, file, "", kuvo::meta::FilePath("data/"), "")                                              \
    X(std::string, event_root, "", kuvo::meta::Plain(), "")                                                  \
    X(std::string, audio_physics_material, "", kuvo::meta::Plain(), "")                                      \
    X(bool, set_latest_event_position, false, kuvo::meta::Plain(), "")                                       \
    X(bool, play_only_if_visible, false, kuvo::meta::Plain(),                                                \
      "plays sounds only if entity position is on screen and not covered by fog of war")                     \
    X(int, m_audio_physics_material, 0, kuvo::meta::NoSerialize(), "")                                       \
    X(int, m_latest_source, -1, kuvo::meta::NoSerialize(), "")

class AudioComponent : public ZEF::Component
{
    ZEF_COMPONENT(AudioComponent, AUDIO_COMPONENT_MEMBERS)
};
ZEF_REGISTER_COMPONENT(AudioComponent);
