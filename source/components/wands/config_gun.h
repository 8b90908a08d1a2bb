#pragma once
// ConfigGun: a wand's gun constants that the gun script reads: actions per cast, deck shuffling, reload time
// and deck capacity. ConfigGunShotEffects: the recoil of a wand shot.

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
KUVO_LISTED_AS(ConfigGun, ::kuvo::kListedValue);

// What a wand shot does to its shooter; the gun script registers it, every later shot reads it.
#define CONFIG_GUN_SHOT_EFFECTS_MEMBERS(X)                                                                   \
    X(float, recoil_knockback, 0.0f, kuvo::meta::Plain(), "the amount of recoil we apply to the shooter")

class ConfigGunShotEffects : public kuvo::IConfigBase
{
    KUVO_DECLARED_REFLECTED_RECORD(ConfigGunShotEffects, CONFIG_GUN_SHOT_EFFECTS_MEMBERS)
};
