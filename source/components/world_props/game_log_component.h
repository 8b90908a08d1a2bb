/*
 * Declares one switch for each kind of report and the memory needed to tell a new biome from a
 * known one.
 */
#pragma once
// GameLogComponent: reports its entity's death, damage and newly entered biomes to the game log.

#include "component_framework/component.h"
#include "component_framework/component_registration.h"
#include "reflection/xml_member.h"

#include <string>
#include <vector>

// mVisitiedBiomes is serialised in spite of its m prefix, so biomes already entered stay known
// after a load and need not be reported again. mNewBiomeCheckFrame is run-time only and restarts
// at 0. Damage reports are off by default, the other two kinds are on.
#define GAME_LOG_COMPONENT_MEMBERS(X)                                                                        \
    X(bool, report_death, true, kuvo::meta::Plain(), "switches on reporting things")                         \
    X(bool, report_damage, false, kuvo::meta::Plain(), "if set, will report when receiving damage")          \
    X(bool, report_new_biomes, true, kuvo::meta::Plain(),                                                    \
      "if false, won't report when player enters new biomes")                                                \
    X(int, mNewBiomeCheckFrame, 0, kuvo::meta::NoSerialize(), "")                                            \
    X(std::vector<std::string>, mVisitiedBiomes, {}, kuvo::meta::Custom(XmlCustomStringVector),              \
      "list of visited biomes")

class GameLogComponent : public ZEF::Component
{
    ZEF_COMPONENT(GameLogComponent, GAME_LOG_COMPONENT_MEMBERS)
};
ZEF_REGISTER_COMPONENT(GameLogComponent);
