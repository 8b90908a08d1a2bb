#pragma once
// ConfigGun: a wand's gun constants that the gun script reads: actions per cast, deck shuffling, reload time
// and deck capacity.

#include "reflection/reflected_record.h"

#define CONFIG_GUN_MEMBERS(X)                                                                                \
    X(int, actions_per_round, 1, kuvo::meta::Plain(), "")                                                    \
    X(bool, shuffle_deck_when_empty, false, kuvo::meta::Plain(), "")                                         \
    X(int, reload_time, 40, kuvo::meta::Plain(), "")                                                         \
    X(int, deck_capacity, 2, kuvo::meta::Plain(), "e.g. deck size, how many cards can be put into this gun")

class ConfigGun : public kuvo::IConfigBase
{
    KUVO_DECLARED_REFLECTED_RECORD(ConfigGun, CONFIG_GUN_MEMBERS)
};
