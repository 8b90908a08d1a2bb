#pragma once
// ConfigDamageCritical: the critical-hit roll of a hit. A chance above 100 raises the multiplier by
// the excess; mSucceeded is the run-time outcome and is never saved.

#include "reflection/reflected_record.h"

#define CONFIG_DAMAGE_CRITICAL_MEMBERS(X)                                                                    \
    X(int, chance, 0, kuvo::meta::Range(0, 100),                                                             \
      "the chance of a critical hit. ]0-100[ - can be higher than 100% - then will multiply the multiplier " \
      "by "                                                                                                  \
      "the extra")                                                                                           \
    X(float, damage_multiplier, 1.0f, kuvo::meta::Range(0.0f, 10.0f),                                        \
      "multiplier that is applied to all damage types on a critical hit")                                    \
    X(bool, mSucceeded, false, kuvo::meta::NoSerialize(), "")

class ConfigDamageCritical : public kuvo::IConfigBase
{
    KUVO_DECLARED_REFLECTED_RECORD(ConfigDamageCritical, CONFIG_DAMAGE_CRITICAL_MEMBERS)
};
KUVO_LISTED_AS(ConfigDamageCritical, ::kuvo::kListedValue);
