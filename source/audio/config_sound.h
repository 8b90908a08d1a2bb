#pragma once
// ConfigSound: the settings of one sound: its file, mixing layer, streaming, positional and looping
// flags, the ranges its volume and pitch are drawn from, and its distance range. Every event
// description of the engine holds one at its defaults, so the draws give 1.0.

#include "reflection/enum_tables.h"
#include "reflection/reflected_record.h"
#include "reflection/xml_member.h"

#include <string>

#define CONFIG_SOUND_MEMBERS(X)                                                                              \
    X(std::string, file, "", kuvo::meta::FilePath("data/"), "")                                              \
    X(AUDIO_LAYER::Enum, layer, AUDIO_LAYER::EFFECT_GAME,                                                    \
      kuvo::meta::Custom(XmlCustomEnum<AUDIO_LAYER::FromString>), "")                                        \
    X(bool, stream, false, kuvo::meta::Plain(), "")                                                          \
    X(bool, is_3d, true, kuvo::meta::Plain(), "")                                                            \
    X(bool, loop, false, kuvo::meta::Plain(), "")                                                            \
    X(float, random_volume_min, 1.0f, kuvo::meta::Plain(), "")                                               \
    X(float, random_volume_max, 1.0f, kuvo::meta::Plain(), "")                                               \
    X(float, random_pitch_min, 1.0f, kuvo::meta::Plain(), "")                                                \
    X(float, random_pitch_max, 1.0f, kuvo::meta::Plain(), "")                                                \
    X(float, min_distance, 0.5f, kuvo::meta::Plain(), "")                                                    \
    X(float, max_distance, 100.0f, kuvo::meta::Plain(), "")

class ConfigSound : public kuvo::IConfigBase
{
    KUVO_DECLARED_REFLECTED_RECORD(ConfigSound, CONFIG_SOUND_MEMBERS)
};
