/*
 * Declares a component that holds a flag and the last overlap position of an item box, both
 * defined through one member list.
 */
#pragma once
// ItemPickUpperComponent: lets its entity pick items up from the world.

#include "component_framework/component.h"
#include "component_framework/component_registration.h"
#include "utils/any/math_value_types.h"

// The position goes through XmlCustomVector2<float>, so changing its type needs a matching form
// here.
#define ITEM_PICK_UPPER_COMPONENT_MEMBERS(X)                                                                 \
    X(bool, is_in_npc, false, kuvo::meta::Plain(), "")                                                       \
    X(kuvo::math::CVector2<float>, mLatestItemOverlapInfoBoxPosition, (kuvo::math::CVector2<float>()),       \
      kuvo::meta::Custom(XmlCustomVector2<float>), "")

class ItemPickUpperComponent : public ZEF::Component
{
    ZEF_COMPONENT(ItemPickUpperComponent, ITEM_PICK_UPPER_COMPONENT_MEMBERS)
};
ZEF_REGISTER_COMPONENT(ItemPickUpperComponent);
