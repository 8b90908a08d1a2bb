/*
 * Sets the rules by which entities are removed far from the camera and brought back near it. Two
 * separate limits apply, one on distance and one on count, and each has its own flag for whether
 * the removed entity is stored for a later respawn.
 */
#pragma once
// CameraBoundComponent: keeps an entity alive only near the camera and limits how many of its kind exist,
// storing the ones it removes so they can come back.

#include "component_framework/component.h"
#include "component_framework/component_registration.h"

// The border keeps an entity from flickering at the edge. With the defaults it is removed beyond
// 250 pixels and respawned within 250 - 20 = 230, so at 240 a live entity stays and a stored one
// stays stored. Keep distance_border below distance, or no respawn radius is left. With max_count
// 10, an eleventh entity causes the furthest one to go.
#define CAMERA_BOUND_COMPONENT_MEMBERS(X)                                                                    \
    X(bool, enabled, true, kuvo::meta::Plain(),                                                              \
      "If enabled, kills this component if it's outside the camera distance")                                \
    X(float, distance, 250.0f, kuvo::meta::Range(0.0f, 1024.0f),                                             \
      "Distance in pixels from the center of camera, if outside this distance the entity is destroyed")      \
    X(float, distance_border, 20.0f, kuvo::meta::Range(0.0f, 1024.0f),                                       \
      "Offset towards camera in pixels from 'distance' where the entity is respawned if it was frozen")      \
    X(int, max_count, 10, kuvo::meta::Range(0, 1024),                                                        \
      "If more than 'max_count' entities of this type exist the one furthest from camera is destroyed")      \
    X(bool, freeze_on_distance_kill, true, kuvo::meta::Plain(),                                              \
      "If true and the entity went too far - this entity will be stored so we can later respawn it where "   \
      "it was destroyed because it got too far from the camera?")                                            \
    X(bool, freeze_on_max_count_kill, true, kuvo::meta::Plain(),                                             \
      "If true and the entity was one too many of its kind - this entity will be stored so we can later "    \
      "respawn it where it was destroyed because it got too far from the camera?")

class CameraBoundComponent : public ZEF::Component
{
    ZEF_COMPONENT(CameraBoundComponent, CAMERA_BOUND_COMPONENT_MEMBERS)
};
ZEF_REGISTER_COMPONENT(CameraBoundComponent);
