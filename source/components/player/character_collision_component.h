/*
 * Pairs two serialized crush thresholds with counters that start at zero on each load, so progress
 * towards being crushed or stuck is not saved.
 */
#pragma once
// CharacterCollisionComponent: the crush and stuck counters of the character collision pass.

#include "component_framework/component.h"
#include "component_framework/component_registration.h"

// The collision pass is multithreaded, so other code should read mCollidedHorizontally from
// CharacterDataComponent and not from here. The defaults differ on purpose of use: 5 for the crush
// itself, 3 for the upward movement before it.
#define CHARACTER_COLLISION_COMPONENT_MEMBERS(X)                                                             \
    X(int, getting_crushed_threshold, 5, kuvo::meta::Range(0, 100), "")                                      \
    X(int, moving_up_before_getting_crushed_threshold, 3, kuvo::meta::Range(0, 100), "")                     \
    X(int, getting_crushed_counter, 0, kuvo::meta::NoSerialize(), "1.12.2018 - Is this still used?")         \
    X(int, stuck_in_ground_counter, 0, kuvo::meta::NoSerialize(),                                            \
      "used this mostly for player to figure out if it's stuck in ground")                                   \
    X(bool, mCollidedHorizontally, false, kuvo::meta::NoSerialize(), "")

class CharacterCollisionComponent : public ZEF::Component
{
    ZEF_COMPONENT(CharacterCollisionComponent, CHARACTER_COLLISION_COMPONENT_MEMBERS)
};
ZEF_REGISTER_COMPONENT(CharacterCollisionComponent);
