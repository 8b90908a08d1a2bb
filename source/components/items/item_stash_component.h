/*
 * Keeps a stash's settings beside its run-time frame marks in one member list that the class
 * passes to the framework.
 */
#pragma once
// ItemStashComponent: makes an entity a stash whose child entities can be opened and taken.

#include "component_framework/component.h"
#include "component_framework/component_registration.h"

// The two frame marks are NoSerialize, so they start from their defaults again. The -1 in
// mFrameOpened can't be mistaken for an opening on frame 0.
#define ITEM_STASH_COMPONENT_MEMBERS(X)                                                                      \
    X(int, throw_openable_cooldown_frames, 30, kuvo::meta::Range(0, 180), "")                                \
    X(bool, init_children, true, kuvo::meta::Plain(), "")                                                    \
    X(int, mNextFrameOpenable, 0, kuvo::meta::NoSerialize(), "")                                             \
    X(int, mFrameOpened, -1, kuvo::meta::NoSerialize(), "")

class ItemStashComponent : public ZEF::Component
{
    ZEF_COMPONENT(ItemStashComponent, ITEM_STASH_COMPONENT_MEMBERS)
};
ZEF_REGISTER_COMPONENT(ItemStashComponent);
