/*
 * Declares a set of independent flags about an item, plus one distance, through an X-macro list.
 * They are all Plain, so what has been learned is kept with the item.
 */
#pragma once
// ItemAIKnowledgeComponent: what creatures have learned about an item.

#include "component_framework/component.h"
#include "component_framework/component_registration.h"

// Nothing here links the flags: setting is_melee_weapon does not set is_weapon, so code that marks
// a weapon has to set both if readers rely on the general flag. All flags start false except
// is_safe. A new item is therefore unknown yet counted as harmless, and is_safe says something
// learned only once is_known is true.
#define ITEM_AI_KNOWLEDGE_COMPONENT_MEMBERS(X)                                                               \
    X(bool, is_ranged_weapon, false, kuvo::meta::Plain(), "")                                                \
    X(bool, is_throwable_weapon, false, kuvo::meta::Plain(), "")                                             \
    X(bool, is_melee_weapon, false, kuvo::meta::Plain(), "")                                                 \
    X(bool, is_self_healing, false, kuvo::meta::Plain(), "")                                                 \
    X(bool, is_other_healing, false, kuvo::meta::Plain(), "")                                                \
    X(bool, is_self_buffing, false, kuvo::meta::Plain(), "")                                                 \
    X(bool, is_other_buffing, false, kuvo::meta::Plain(), "")                                                \
    X(bool, is_weapon, false, kuvo::meta::Plain(), "")                                                       \
    X(bool, is_known, false, kuvo::meta::Plain(), "")                                                        \
    X(bool, is_safe, true, kuvo::meta::Plain(), "")                                                          \
    X(bool, is_consumed, false, kuvo::meta::Plain(), "")                                                     \
    X(float, ranged_min_distance, 0.0f, kuvo::meta::Plain(), "")

class ItemAIKnowledgeComponent : public ZEF::Component
{
    ZEF_COMPONENT(ItemAIKnowledgeComponent, ITEM_AI_KNOWLEDGE_COMPONENT_MEMBERS)
};
ZEF_REGISTER_COMPONENT(ItemAIKnowledgeComponent);
