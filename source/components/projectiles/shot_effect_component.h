/*
 * Declares a component whose data is three members: two conditions on the hit entity and the name
 * of a Lua modifier function. The member table is the single source; the class body and the
 * registration are produced from it by macros.
 */
#pragma once
// ShotEffectComponent: names a gun-script modifier applied to every shot of the shooter above it, with an
// optional condition.

#include "component_framework/component.h"
#include "component_framework/component_registration.h"
#include "reflection/enum_tables.h"

// Both conditions default to NONE and the modifier name to an empty string. Setting
// condition_effect and condition_status together narrows the match, since the hit entity must then
// have both. The enum rows pass their own FromString as a template argument, so a changed enum
// type needs its matching converter in the same row.
#define SHOT_EFFECT_COMPONENT_MEMBERS(X)                                                                     \
    X(GAME_EFFECT::Enum, condition_effect, GAME_EFFECT::NONE,                                                \
      kuvo::meta::Custom(XmlCustomEnum<GAME_EFFECT::FromString>),                                            \
      "Hit entity needs to have this 'GAME_EFFECT' for effects to apply. If both 'condition_effect' and "    \
      "'condition_status' are set, they are combined with AND logic")                                        \
    X(STATUSEFFECT_TYPE::Enum, condition_status, STATUSEFFECT_TYPE::NONE,                                    \
      kuvo::meta::Custom(XmlCustomEnum<STATUSEFFECT_TYPE::FromString>),                                      \
      "Hit entity needs to have this 'STATUS_EFFECT' for effects to apply")                                  \
    X(std::string, extra_modifier, "", kuvo::meta::Plain(),                                                  \
      "name of modifier function executed per projectile from 'gun_extra_modifiers.lua'")

class ShotEffectComponent : public ZEF::Component
{
    ZEF_COMPONENT(ShotEffectComponent, SHOT_EFFECT_COMPONENT_MEMBERS)
};
ZEF_REGISTER_COMPONENT(ShotEffectComponent);
