/*
 * Declares a data-only component with three player values that are all plain settings.
 */
#pragma once
// PlayerStatsComponent: the player's lives, maximum hit points and speed.

#include "component_framework/component.h"
#include "component_framework/component_registration.h"

// None of these entries declares a range, so the list itself does not rule out zero or negative
// values. max_hp is only the ceiling; the current hit points are not kept here.
#define PLAYER_STATS_COMPONENT_MEMBERS(X)                                                                    \
    X(int, lives, 1, kuvo::meta::Plain(), "")                                                                \
    X(float, max_hp, 4.0f, kuvo::meta::Plain(), "")                                                          \
    X(float, speed, 1.0f, kuvo::meta::Plain(), "")

class PlayerStatsComponent : public ZEF::Component
{
    ZEF_COMPONENT(PlayerStatsComponent, PLAYER_STATS_COMPONENT_MEMBERS)
};
ZEF_REGISTER_COMPONENT(PlayerStatsComponent);
