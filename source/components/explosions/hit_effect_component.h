/*
 * Describes a test and an outcome: the hit entity is checked against up to two conditions, and
 * effect_hit then says what is applied to it.
 */
#pragma once
// HitEffectComponent: an extra effect that a projectile applies to what it hits, under optional conditions.

#include "component_framework/component.h"
#include "component_framework/component_registration.h"
#include "reflection/enum_tables.h"

// A condition left at NONE drops out of the test. With condition_effect at ELECTROCUTION and
// condition_status at NONE, the game effect alone decides; with both set, both have to hold. value
// and value_string have no fixed meaning, because effect_hit decides how they are read, so revisit
// both when effect_hit changes. effect_hit itself starts at NONE, so setting only conditions
// selects no outcome.
#define HIT_EFFECT_COMPONENT_MEMBERS(X)                                                                      \
    X(GAME_EFFECT::Enum, condition_effect, GAME_EFFECT::NONE,                                                \
      kuvo::meta::Custom(XmlCustomEnum<GAME_EFFECT::FromString>),                                            \
      "Hit entity needs to have this 'GAME_EFFECT' for effects to apply. If both 'condition_effect' and "    \
      "'condition_status' are set, they are combined with AND logic")                                        \
    X(STATUSEFFECT_TYPE::Enum, condition_status, STATUSEFFECT_TYPE::NONE,                                    \
      kuvo::meta::Custom(XmlCustomEnum<STATUSEFFECT_TYPE::FromString>),                                      \
      "Hit entity needs to have this 'STATUS_EFFECT' for effects to apply")                                  \
    X(HIT_EFFECT::Enum, effect_hit, HIT_EFFECT::NONE,                                                        \
      kuvo::meta::Custom(XmlCustomEnum<HIT_EFFECT::FromString>),                                             \
      "What kind of 'HIT_EFFECT' is applied to hit entity if condition is true")                             \
    X(int, value, 0, kuvo::meta::Range(0, 100), "Usage depends on selected 'effect_hit'")                    \
    X(std::string, value_string, "", kuvo::meta::FilePath("data/"), "Usage depends on selected 'effect_hit'")

class HitEffectComponent : public ZEF::Component
{
    ZEF_COMPONENT(HitEffectComponent, HIT_EFFECT_COMPONENT_MEMBERS)
};
ZEF_REGISTER_COMPONENT(HitEffectComponent);
