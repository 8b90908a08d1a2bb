/*
 * Tracks whether the inventory is active, how visible it is and when it was last used.
 */
#pragma once
// InventoryGuiComponent: the state of an entity's inventory HUD and inventory screen.

#include "component_framework/component.h"
#include "component_framework/component_registration.h"
#include "components/items/item_value_types.h"

// mLastFrameInteracted starts at -100, so at frame 0 the last interaction already looks 100 frames
// old. The alpha values start at opposite ends, 1.0 for mAlpha and 0.0 for the background overlay.
// imgui and mLastPurchasedAction are raw pointers that start null; check them before use, and
// remember that a raw entity pointer does not turn null when its entity is destroyed.
#define INVENTORY_GUI_COMPONENT_MEMBERS(X)                                                                   \
    X(bool, has_opened_inventory_edit, false, kuvo::meta::Plain(), "")                                       \
    X(int, wallet_money_target, 0, kuvo::meta::Plain(), "")                                                  \
    X(ImGuiContext*, imgui, nullptr, kuvo::meta::NoSerialize(), "")                                          \
    X(int, mLastFrameInteracted, -100, kuvo::meta::NoSerialize(), "")                                        \
    X(int, mLastFrameActionsVisible, -1, kuvo::meta::NoSerialize(), "")                                      \
    X(ZEF::Entity*, mLastPurchasedAction, nullptr, kuvo::meta::NoSerialize(), "")                            \
    X(bool, mActive, false, kuvo::meta::NoSerialize(), "")                                                   \
    X(float, mAlpha, 1.0f, kuvo::meta::NoSerialize(), "")                                                    \
    X(float, mBackgroundOverlayAlpha, 0.0f, kuvo::meta::NoSerialize(), "")

class InventoryGuiComponent : public ZEF::Component
{
    ZEF_COMPONENT(InventoryGuiComponent, INVENTORY_GUI_COMPONENT_MEMBERS)
};
ZEF_REGISTER_COMPONENT(InventoryGuiComponent);
