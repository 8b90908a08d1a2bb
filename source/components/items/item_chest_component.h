/*
 * Describes a drop through a range of item counts and a level, and through comma-separated lists
 * that name actions and other entities.
 */
#pragma once
// ItemChestComponent: what a chest (or a dying enemy) drops: item counts, level, actions and other entities.

#include "component_framework/component.h"
#include "component_framework/component_registration.h"

// actions and action_uses_remaining line up by position: 'bullet,bullet,damage' with '10,10,-1'
// gives each bullet 10 and damage -1, so adding or removing an entry in one list calls for the
// same change in the other. enemy_drop modifies the item counts, so the min and max set here are
// not final when it is true. mSeed feeds the choice of what spawns, and it is not marked
// NoSerialize.
#define ITEM_CHEST_COMPONENT_MEMBERS(X)                                                                      \
    X(int, item_count_min, 0, kuvo::meta::Range(0, 1000000), "")                                             \
    X(int, item_count_max, 0, kuvo::meta::Range(0, 1000000), "")                                             \
    X(int, level, 0, kuvo::meta::Range(0, 1000000), "")                                                      \
    X(bool, enemy_drop, false, kuvo::meta::Plain(),                                                          \
      "enemy_drop, if set will modify the item_count_min, item_count_max...")                                \
    X(std::string, actions, "", kuvo::meta::Plain(),                                                         \
      "e.g. 'bullet,bullet,damage' ... actions are parsed into a string")                                    \
    X(std::string, action_uses_remaining, "", kuvo::meta::Plain(),                                           \
      "e.g. '10,10,-1' ... action uses remaining counts are parsed into a string")                           \
    X(std::string, other_entities_to_spawn, "", kuvo::meta::Plain(),                                         \
      "file names of other entities we should spawn from this chest, comma separated")                       \
    X(unsigned int, mSeed, 0, kuvo::meta::Plain(), "this is used to figure out what we spawn from this chest")

class ItemChestComponent : public ZEF::Component
{
    ZEF_COMPONENT(ItemChestComponent, ITEM_CHEST_COMPONENT_MEMBERS)
};
ZEF_REGISTER_COMPONENT(ItemChestComponent);
