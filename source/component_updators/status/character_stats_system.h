#pragma once
// CharacterStatsSystem: the system of CharacterStatsComponent, a run-time stats record that no game code
// reads yet; its pass only does the kill bookkeeping every system does.

#include "component_framework/component_updator.h"
#include "components/status/character_stats_component.h"

class CharacterStatsSystem : public ZEF::ComponentUpdator<CharacterStatsComponent, CharacterStatsSystem, 0>
{
public:
    using ComponentUpdator::ComponentUpdator;
};
