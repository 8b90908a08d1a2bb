#pragma once
// BookComponent: marks an entity as a readable book; its two members are placeholders.

#include "component_framework/component.h"
#include "component_framework/component_registration.h"

#define BOOK_COMPONENT_MEMBERS(X)                                                                            \
    X(float, TEMP_TEMPY, 0.0f, kuvo::meta::Range(0.0f, 3.5f), "")                                            \
    X(float, TEMP_TEMP_TEMP, 0.0f, kuvo::meta::Range(0.0f, 3.5f), "")

class BookComponent : public ZEF::Component
{
    ZEF_COMPONENT(BookComponent, BOOK_COMPONENT_MEMBERS)
};
ZEF_REGISTER_COMPONENT(BookComponent);
