/*
 * Holds the chances and the threshold for three causes of an explosion: damage, death and changes
 * to the physics body. The causes share one ConfigExplosion, and mDone, false at first, is the
 * only row marked NoSerialize.
 */
#pragma once
// ExplodeOnDamageComponent: makes its entity explode when it is damaged or dies, or loses enough of its body.

#include "component_framework/component.h"
#include "component_framework/component_registration.h"
#include "grid/cells/config_explosion.h"

// Despite the word percent, these values are fractions: 0.25 is one chance in four, and 1.0, the
// default for death and damage, is certain. The chance for a modified physics body defaults to
// 0.0, and 0.5 in physics_body_destruction_required means that half the body has to be lost.
#define EXPLODE_ON_DAMAGE_COMPONENT_MEMBERS(X)                                                               \
    X(float, explode_on_death_percent, 1.0f, kuvo::meta::Range(0.0f, 1.0f),                                  \
      "rolls a dice (0 - 1) if we explode on death")                                                         \
    X(float, explode_on_damage_percent, 1.0f, kuvo::meta::Range(0.0f, 1.0f),                                 \
      "rolls a dice (0 - 1) if we explode on damage")                                                        \
    X(float, physics_body_modified_death_probability, 0.0f, kuvo::meta::Plain(),                             \
      "if we get message about the physics body being modified, do we explode on what percent")              \
    X(float, physics_body_destruction_required, 0.5f, kuvo::meta::Plain(),                                   \
      "how big of percent of our body, do we need to lose before we explode")                                \
    X(ConfigExplosion, config_explosion, ConfigExplosion(), kuvo::meta::Object(),                            \
      "if we have explosion, it's the setup for it")                                                         \
    X(bool, mDone, false, kuvo::meta::NoSerialize(), "")

class ExplodeOnDamageComponent : public ZEF::Component
{
    ZEF_COMPONENT(ExplodeOnDamageComponent, EXPLODE_ON_DAMAGE_COMPONENT_MEMBERS)
};
ZEF_REGISTER_COMPONENT(ExplodeOnDamageComponent);
