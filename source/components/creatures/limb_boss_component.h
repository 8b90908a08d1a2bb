/*
 * Declares the boss's state number and its move goal as an X-macro list and registers the type.
 */
#pragma once
// LimbBossComponent: the behaviour of a path-finding limb boss, set from its file or by name.

#include "component_framework/component.h"
#include "component_framework/component_registration.h"

// state is kept in files but mStatePrev is not and starts at -1. With state at 0 the two differ at
// first, so a comparison sees a change and the entry step of a state can run after creation or
// loading.
#define LIMB_BOSS_COMPONENT_MEMBERS(X)                                                                       \
    X(int, state, 0, kuvo::meta::Plain(), "")                                                                \
    X(int, mStatePrev, -1, kuvo::meta::NoSerialize(), "")                                                    \
    X(float, mMoveToPositionX, 0.0f, kuvo::meta::NoSerialize(), "")                                          \
    X(float, mMoveToPositionY, 0.0f, kuvo::meta::NoSerialize(), "")

class LimbBossComponent : public ZEF::Component
{
    ZEF_COMPONENT(LimbBossComponent, LIMB_BOSS_COMPONENT_MEMBERS)
};
ZEF_REGISTER_COMPONENT(LimbBossComponent);
