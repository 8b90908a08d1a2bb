/*
 * Declares which file to load, how many copies, the delay, and the frame at which a pending delay
 * ends.
 */
#pragma once
// LoadEntitiesComponent: loads copies of an entity file where its entity stands, at once or after a delay.

#include "component_framework/component.h"
#include "component_framework/component_registration.h"
#include "utils/math/value_range.h"

#include <string>

// The default of count is wrapped in parentheses because the preprocessor would otherwise split
// its braces at the comma and see one argument too many. mTimerTriggerFrame starts at -1, which is
// no valid frame number, and unlike most m members it is serialised.
#define LOAD_ENTITIES_COMPONENT_MEMBERS(X)                                                                   \
    X(std::string, entity_file, "", kuvo::meta::FilePath("data/"), "path to the entity file we should load") \
    X(ValueRangeInt, count, (ValueRangeInt{0, 0}), kuvo::meta::Custom(XmlCustomValueRangeInt),               \
      "how many entities should be loaded (random range)")                                                   \
    X(bool, kill_entity, true, kuvo::meta::Plain(), "if 1, we kill our entity when it is created")           \
    X(int, timeout_frames, 0, kuvo::meta::Range(0, 180), "for timer")                                        \
    X(int, mTimerTriggerFrame, -1, kuvo::meta::Plain(), "")

class LoadEntitiesComponent : public ZEF::Component
{
    ZEF_COMPONENT(LoadEntitiesComponent, LOAD_ENTITIES_COMPONENT_MEMBERS)
};
ZEF_REGISTER_COMPONENT(LoadEntitiesComponent);
