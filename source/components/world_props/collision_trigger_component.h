/*
 * Declares the area, the tag filter and the after-effects of a proximity trigger, plus one
 * run-time counter, mTimer, which starts at 0 and is not serialised.
 */
#pragma once
// CollisionTriggerComponent: fires when a tagged entity comes within its box or radius.

#include "component_framework/component.h"
#include "component_framework/component_registration.h"

#include <string>

// By default a trigger ends the whole entity, not just this component:
// destroy_this_entity_when_triggered is true and remove_component_when_triggered is false. To keep
// the entity, data must switch the first off explicitly. The box and the radius both default to
// 32, so setting one leaves the other at its default. timer_for_destruction is the stored setting,
// 0 to 60, and mTimer is separate from it.
#define COLLISION_TRIGGER_COMPONENT_MEMBERS(X)                                                               \
    X(float, width, 32.0f, kuvo::meta::Range(0.0f, 100.0f), "")                                              \
    X(float, height, 32.0f, kuvo::meta::Range(0.0f, 100.0f), "")                                             \
    X(float, radius, 32.0f, kuvo::meta::Range(0.0f, 100.0f), "")                                             \
    X(std::string, required_tag, "mortal", kuvo::meta::Plain(), "")                                          \
    X(bool, remove_component_when_triggered, false, kuvo::meta::Plain(), "")                                 \
    X(bool, destroy_this_entity_when_triggered, true, kuvo::meta::Plain(), "")                               \
    X(int, timer_for_destruction, 0, kuvo::meta::Range(0, 60), "")                                           \
    X(bool, self_trigger, false, kuvo::meta::Plain(), "if true, the shooter can trigger it")                 \
    X(int, skip_self_frames, 60, kuvo::meta::Plain(), "skips checks against self during these frames")       \
    X(int, mTimer, 0, kuvo::meta::NoSerialize(), "")

class CollisionTriggerComponent : public ZEF::Component
{
    ZEF_COMPONENT(CollisionTriggerComponent, COLLISION_TRIGGER_COMPONENT_MEMBERS)
};
ZEF_REGISTER_COMPONENT(CollisionTriggerComponent);
