#pragma once
// Inventory2Component: the sizes of an entity's quick and full inventories and the state of the item in its
// hand. The active item and the item last equipped are kept as entity ids (EntityRegistry), so that an
// item destroyed while held leaves the hand instead of being pointed at.

#include "component_framework/component.h"
#include "component_framework/component_registration.h"

#define INVENTORY2_COMPONENT_MEMBERS(X)                                                                      \
    X(int, quick_inventory_slots, 10, kuvo::meta::Range(0, 30), "")                                          \
    X(int, full_inventory_slots_x, 8, kuvo::meta::Range(0, 30), "")                                          \
    X(int, full_inventory_slots_y, 8, kuvo::meta::Range(0, 30), "")                                          \
    X(unsigned int, mActiveItem, 0, kuvo::meta::NoSerialize(), "")                                           \
    X(unsigned int, mActualActiveItem, 0, kuvo::meta::NoSerialize(), "")                                     \
    X(unsigned int, mActiveStash, 0, kuvo::meta::NoSerialize(), "")                                          \
    X(bool, mItemHolstered, false, kuvo::meta::NoSerialize(), "")                                            \
    X(bool, mInitialized, false, kuvo::meta::NoSerialize(), "")                                              \
    X(bool, mForceRefresh, false, kuvo::meta::NoSerialize(), "")                                             \
    X(float, mSmoothedItemXOffset, 0.0f, kuvo::meta::NoSerialize(), "")                                      \
    X(int, mLastItemSwitchFrame, 0, kuvo::meta::NoSerialize(), "")                                           \
    X(float, mIntroEquipItemLerp, 1.0f, kuvo::meta::NoSerialize(), "")

class Inventory2Component : public ZEF::Component
{
    ZEF_COMPONENT(Inventory2Component, INVENTORY2_COMPONENT_MEMBERS)
};
ZEF_REGISTER_COMPONENT(Inventory2Component);
