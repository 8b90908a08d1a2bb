/*
 * Maps each possible change to a wand to the material that causes it.
 */
#pragma once
// ItemAlchemyComponent: the materials that change a wand when the wand lies in a pool of them.

#include "component_framework/component.h"
#include "component_framework/component_registration.h"
#include "grid/cells/serialize_material.h"

// Materials are held as ints and serialized through grid::SerializeMaterial. All six rows default
// to 0, so unset rows are equal to each other and to whichever material has the number 0, and a
// comparison by number alone cannot tell these cases apart.
#define ITEM_ALCHEMY_COMPONENT_MEMBERS(X)                                                                    \
    X(int, material_make_always_cast, 0, kuvo::meta::Custom(grid::SerializeMaterial), "")                    \
    X(int, material_remove_shuffle, 0, kuvo::meta::Custom(grid::SerializeMaterial), "")                      \
    X(int, material_animate_wand, 0, kuvo::meta::Custom(grid::SerializeMaterial), "")                        \
    X(int, material_animate_wand_alt, 0, kuvo::meta::Custom(grid::SerializeMaterial), "")                    \
    X(int, material_increase_uses_remaining, 0, kuvo::meta::Custom(grid::SerializeMaterial), "")             \
    X(int, material_sacrifice, 0, kuvo::meta::Custom(grid::SerializeMaterial), "")

class ItemAlchemyComponent : public ZEF::Component
{
    ZEF_COMPONENT(ItemAlchemyComponent, ITEM_ALCHEMY_COMPONENT_MEMBERS)
};
ZEF_REGISTER_COMPONENT(ItemAlchemyComponent);
