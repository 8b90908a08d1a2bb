/*
 * Keeps the layout of an item grid on screen beside the live items it shows. The layout rows and
 * the actions string can be serialized, with actions as the text form of the action list. The
 * listener and the items are raw pointers marked NoSerialize, so they have to be set up again at
 * run time.
 */
#pragma once
// InventoryComponent: the legacy UI inventory: a container layout, its sprite and its action list.

#include "component_framework/component.h"
#include "component_framework/component_registration.h"
#include "components/items/item_value_types.h"
#include "utils/any/math_value_types.h"

// ui_container_size counts items and not pixels: x 4 and y 2 make room for 8. update_listener
// starts null, so test it before calling through it. Clearing or destroying the items vector does
// not delete the InventoryItem objects it points to, so their lifetime has to be managed
// separately.
#define INVENTORY_COMPONENT_MEMBERS(X)                                                                       \
    X(int, ui_container_type, 1, kuvo::meta::Plain(), "UI_CONTAINER_TYPES enum")                             \
    X(kuvo::math::CVector2<int>, ui_container_size, (kuvo::math::CVector2<int>()),                           \
      kuvo::meta::Custom(XmlCustomVector2<int>), "ui size, how many items x*y we can fit in")                \
    X(kuvo::math::CVector2<int>, ui_element_size, (kuvo::math::CVector2<int>()),                             \
      kuvo::meta::Custom(XmlCustomVector2<int>), "ui size")                                                  \
    X(kuvo::math::CVector2<int>, ui_position_on_screen, (kuvo::math::CVector2<int>()),                       \
      kuvo::meta::Custom(XmlCustomVector2<int>), "where do we load this on screen")                          \
    X(std::string, ui_element_sprite, "data/ui_gfx/inventory/inventory_box.png",                             \
      kuvo::meta::FilePath("data/"), "ui back sprite")                                                       \
    X(std::string, actions, "", kuvo::meta::Plain(), "list of actions, used for serialization")              \
    X(InvenentoryUpdateListener*, update_listener, nullptr, kuvo::meta::NoSerialize(),                       \
      "listener to keep ui up with ability changes")                                                         \
    X(std::vector<InventoryItem*>, items, {}, kuvo::meta::NoSerialize(), "")

class InventoryComponent : public ZEF::Component
{
    ZEF_COMPONENT(InventoryComponent, INVENTORY_COMPONENT_MEMBERS)
};
ZEF_REGISTER_COMPONENT(InventoryComponent);
