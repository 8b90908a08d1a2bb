/*
 * Keeps its fields in one X-macro list, which the class hands to ZEF_COMPONENT before it is
 * registered; there is no logic here.
 */
#pragma once
// VariableStorageComponent: a named variable kept with its entity as text, integer and flag.

#include "component_framework/component.h"
#include "component_framework/component_registration.h"

#include <string>

// The three value fields are independent: nothing in the list records which of them is in use or
// keeps them in step.
#define VARIABLE_STORAGE_COMPONENT_MEMBERS(X)                                                                \
    X(std::string, name, "", kuvo::meta::Plain(), "")                                                        \
    X(std::string, value_string, "", kuvo::meta::Plain(), "")                                                \
    X(int, value_int, 0, kuvo::meta::Plain(), "")                                                            \
    X(bool, value_bool, false, kuvo::meta::Plain(), "")

class VariableStorageComponent : public ZEF::Component
{
    ZEF_COMPONENT(VariableStorageComponent, VARIABLE_STORAGE_COMPONENT_MEMBERS)
};
ZEF_REGISTER_COMPONENT(VariableStorageComponent);
