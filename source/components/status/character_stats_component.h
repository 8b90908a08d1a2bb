/*
 * Keeps a single modifier by value, marked NoSerialize, so changes to it last only as long as the
 * component.
 */
#pragma once
// CharacterStatsComponent: attaches one run-time stats modifier to an entity; never saved.

#include "component_framework/component.h"
#include "component_framework/component_registration.h"
#include "components/status/character_stats_modifier.h"

// The start value is a modifier with three empty strings and ten zeros.
#define CHARACTER_STATS_COMPONENT_MEMBERS(X)                                                                 \
    X(CharacterStatsModifier, stats, CharacterStatsModifier(), kuvo::meta::NoSerialize(), "")

class CharacterStatsComponent : public ZEF::Component
{
    ZEF_COMPONENT(CharacterStatsComponent, CHARACTER_STATS_COMPONENT_MEMBERS)
};
ZEF_REGISTER_COMPONENT(CharacterStatsComponent);
