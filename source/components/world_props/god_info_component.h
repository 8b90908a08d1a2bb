/*
 * Declares three serialised amounts and one run-time entity pointer, with no methods of its own.
 */
#pragma once
// GodInfoComponent: a player's mana pool and gold, and a reference to one entity; data only.

#include "component_framework/component.h"
#include "component_framework/component_registration.h"
#include "component_framework/entity.h"

// The ranges are independent of each other: 800 fits the range of mana_current although it exceeds
// the default mana_max of 500, so code that adds mana must apply the limit. god_entity starts null
// and is not serialised.
#define GOD_INFO_COMPONENT_MEMBERS(X)                                                                        \
    X(float, mana_current, 0.0f, kuvo::meta::Range(0.0f, 1000.0f),                                           \
      "How much mana the player now has to use")                                                             \
    X(float, mana_max, 500.0f, kuvo::meta::Range(0.0f, 1000.0f), "Max size of the mana pool")                \
    X(float, gold, 0.0f, kuvo::meta::Range(0.0f, 1000.0f), "How much gold the player has")                   \
    X(ZEF::Entity*, god_entity, nullptr, kuvo::meta::NoSerialize(), "")

class GodInfoComponent : public ZEF::Component
{
    ZEF_COMPONENT(GodInfoComponent, GOD_INFO_COMPONENT_MEMBERS)
};
ZEF_REGISTER_COMPONENT(GodInfoComponent);
