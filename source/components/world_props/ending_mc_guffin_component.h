#pragma once
// EndingMcGuffinComponent: marks the item that ends the game at a relic spot; its members are kept data
// only.

#include "component_framework/component.h"
#include "component_framework/component_registration.h"

#define ENDING_MC_GUFFIN_COMPONENT_MEMBERS(X)                                                                \
    X(float, TEMP_TEMPY, 0.0f, kuvo::meta::Range(0.0f, 3.5f), "")                                            \
    X(float, TEMP_TEMP_TEMP, 0.0f, kuvo::meta::Range(0.0f, 3.5f), "")

class EndingMcGuffinComponent : public ZEF::Component
{
    ZEF_COMPONENT(EndingMcGuffinComponent, ENDING_MC_GUFFIN_COMPONENT_MEMBERS)
};
ZEF_REGISTER_COMPONENT(EndingMcGuffinComponent);
