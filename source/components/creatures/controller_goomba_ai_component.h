/*
 * Declares a component that only holds data: one X-macro list names the fields, the class body
 * expands it and the last line registers the type. The settings fall into waiting times, a wall
 * probe and a floor probe, each probe with its own switch and its own box. The class has no
 * behaviour of its own, so the code that moves the creature has to read and update these fields
 * from outside.
 */
#pragma once
// ControllerGoombaAIComponent: walks a creature back and forth, turning at walls and, when asked, at
// drops.

#include "component_framework/component.h"
#include "component_framework/component_registration.h"

// Every row passes type, name, default, metadata and description, in that order. Wall checks are
// on by default and floor checks off, but both boxes start with min equal to max at 0, so they
// have no extent until an entity sets them. Keep each min at or below its max; the ranges bound
// the values one by one and do not compare them.
#define CONTROLLER_GOOMBA_AI_COMPONENT_MEMBERS(X)                                                            \
    X(int, mChangingDirectionCounter, -1, kuvo::meta::NoSerialize(), "")                                     \
    X(bool, auto_turn_around_enabled, true, kuvo::meta::Plain(),                                             \
      "disable this if you don't want creature to 'look around', while standing still")                      \
    X(int, wait_to_turn_around, 50, kuvo::meta::Range(0, 300), "")                                           \
    X(int, wall_hit_wait, 10, kuvo::meta::Range(0, 300), "")                                                 \
    X(bool, check_wall_detection, true, kuvo::meta::Plain(), "")                                             \
    X(float, wall_detection_aabb_min_x, 0.0f, kuvo::meta::Range(-15.0f, 15.0f), "")                          \
    X(float, wall_detection_aabb_max_x, 0.0f, kuvo::meta::Range(-15.0f, 15.0f), "")                          \
    X(float, wall_detection_aabb_min_y, 0.0f, kuvo::meta::Range(-15.0f, 15.0f), "")                          \
    X(float, wall_detection_aabb_max_y, 0.0f, kuvo::meta::Range(-15.0f, 15.0f), "")                          \
    X(bool, check_floor_detection, false, kuvo::meta::Plain(), "")                                           \
    X(float, floor_detection_aabb_min_x, 0.0f, kuvo::meta::Range(-15.0f, 15.0f), "")                         \
    X(float, floor_detection_aabb_max_x, 0.0f, kuvo::meta::Range(-15.0f, 15.0f), "")                         \
    X(float, floor_detection_aabb_min_y, 0.0f, kuvo::meta::Range(-15.0f, 15.0f), "")                         \
    X(float, floor_detection_aabb_max_y, 0.0f, kuvo::meta::Range(-15.0f, 15.0f), "")

class ControllerGoombaAIComponent : public ZEF::Component
{
    // The counter comes from the list as -1, outside the 0 to 300 of the two waits, so it can be
    // told apart from a wait that has reached 0.
    ZEF_COMPONENT(ControllerGoombaAIComponent, CONTROLLER_GOOMBA_AI_COMPONENT_MEMBERS)
};
ZEF_REGISTER_COMPONENT(ControllerGoombaAIComponent);
