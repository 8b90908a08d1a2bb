#pragma once
// ConfigDamagesByType: one amount per damage type. As amounts (a hit's damage) records start from 0;
// as multipliers (how strongly an entity feels each type) the default 1.0 applies.

#include "reflection/reflected_record.h"

#define CONFIG_DAMAGES_BY_TYPE_MEMBERS(X)                                                                    \
    X(float, melee, 1.0f, kuvo::meta::Plain(), "")                                                           \
    X(float, projectile, 1.0f, kuvo::meta::Plain(), "")                                                      \
    X(float, explosion, 1.0f, kuvo::meta::Plain(), "")                                                       \
    X(float, electricity, 1.0f, kuvo::meta::Plain(), "electricity stun effect is rand[0-1] < electricity")   \
    X(float, fire, 1.0f, kuvo::meta::Plain(), "")                                                            \
    X(float, drill, 1.0f, kuvo::meta::Plain(), "")                                                           \
    X(float, slice, 1.0f, kuvo::meta::Plain(), "")                                                           \
    X(float, ice, 1.0f, kuvo::meta::Plain(), "freezing stun effect is rand[0-1] < ice")                      \
    X(float, healing, 1.0f, kuvo::meta::Plain(),                                                             \
      "healing aka negative damage. this should be given as a negative value.")                              \
    X(float, physics_hit, 1.0f, kuvo::meta::Plain(), "damage from being hit with a physics object")          \
    X(float, radioactive, 1.0f, kuvo::meta::Plain(), "")                                                     \
    X(float, poison, 1.0f, kuvo::meta::Plain(), "")

class ConfigDamagesByType : public kuvo::IConfigBase
{
    KUVO_DECLARED_REFLECTED_RECORD(ConfigDamagesByType, CONFIG_DAMAGES_BY_TYPE_MEMBERS)
};
KUVO_LISTED_AS(ConfigDamagesByType, ::kuvo::kListedValue);

// Damage amounts (a projectile's, a hit's) start from 0, unlike a damage multiplier record.
inline ConfigDamagesByType ZeroDamagesByType()
{
    ConfigDamagesByType amounts;
    amounts.VisitMembers([](const char* /*name*/, float& amount, auto /*metadata*/) { amount = 0.0f; });
    return amounts;
}
