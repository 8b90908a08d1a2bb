#pragma once
// PlayerCollisionComponent: the player's counters for being stuck in or crushed by cells, and the rescue
// body used to free it. The rescue body is the component's own: a copy starts without one.

#include "component_framework/component.h"
#include "component_framework/component_registration.h"
#include "components/common/owned_run_time_handle.h"
#include "components/common/physics_value_types.h"

#define PLAYER_COLLISION_COMPONENT_MEMBERS(X)                                                                \
    X(int, getting_crushed_threshold, 5, kuvo::meta::Range(0, 100), "")                                      \
    X(int, moving_up_before_getting_crushed_threshold, 3, kuvo::meta::Range(0, 100), "")                     \
    X(int, getting_crushed_counter, 0, kuvo::meta::NoSerialize(), "1.12.2018 - Is this still used?")         \
    X(int, stuck_in_ground_counter, 0, kuvo::meta::NoSerialize(),                                            \
      "used this mostly for player to figure out if it's stuck in ground")                                   \
    X(int, DEBUG_stuck_in_static_ground, 0, kuvo::meta::NoSerialize(),                                       \
      "used to report error + also to free the player in case something horrible has gone wrong")            \
    X(bool, mCollidedHorizontally, false, kuvo::meta::NoSerialize(), "")                                     \
    X(b2Body*, mPhysicsCollisionHax, nullptr, OwnedRunTimeHandle(), "")

class PlayerCollisionComponent : public ZEF::Component
{
    ZEF_COMPONENT(PlayerCollisionComponent, PLAYER_COLLISION_COMPONENT_MEMBERS)
};
ZEF_REGISTER_COMPONENT(PlayerCollisionComponent);
