#pragma once
// GameStatsComponent: counts the entity's deaths and kills into the statistics file of its kind, and
// on the player feeds the statistics of the running game.

#include "component_framework/component.h"
#include "component_framework/component_registration.h"

#include <string>

#define GAME_STATS_COMPONENT_MEMBERS(X)                                                                      \
    X(std::string, name, "", kuvo::meta::Plain(),                                                            \
      "no one uses the name variable on entity, so we have to do this to make it happen")                    \
    X(std::string, stats_filename, "", kuvo::meta::Plain(), "also generated from the gunk")                  \
    X(bool, is_player, false, kuvo::meta::Plain(), "if true, will use the session file for loading stats")   \
    X(std::string, extra_death_msg, "", kuvo::meta::Plain(), "set when e.g. polymorphed")

class GameStatsComponent : public ZEF::Component
{
    ZEF_COMPONENT(GameStatsComponent, GAME_STATS_COMPONENT_MEMBERS)
};
ZEF_REGISTER_COMPONENT(GameStatsComponent);
