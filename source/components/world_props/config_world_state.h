#pragma once
// ConfigWorldState: the world-state system's one setting, read from the root element of
// "data/global/worldstate_config.xml".

#include "reflection/reflected_record.h"

#define CONFIG_WORLD_STATE_MEMBERS(X)                                                                        \
    X(float, time_speed, 0.005f, kuvo::meta::Range(0.0f, 1.0f),                                              \
      "days per second of game time by which the time of day advances")

class ConfigWorldState : public kuvo::IConfigBase
{
    KUVO_DECLARED_REFLECTED_RECORD(ConfigWorldState, CONFIG_WORLD_STATE_MEMBERS)
};
