/*
 * Carries the settings for one Box2D fixture: the kind of shape, the surface values, the local
 * position and the sizes. A fixture takes its own copy of shape and material when it is created,
 * so editing a field here does not by itself alter a fixture that already exists. The recreate
 * flag is the field that asks for a new one.
 */
#pragma once
// PhysicsShapeComponent: one simple fixture of the entity's bodies: a circle, a box, a capsule or a box
// fitted to the entity's sprite.

#include "component_framework/component.h"
#include "component_framework/component_registration.h"

// The shape kinds are separate flags, not an enum, and is_box starts true: setting only is_circle
// leaves both on, so clear is_box as well. The capsule percents are fractions, so 0.25 means a
// quarter. Box2D computes mass as density times area, thus a 2 by 2 box at 0.75 weighs 3. By its
// default mixing, a contact uses the square root of the product of both frictions and the larger
// restitution.
#define PHYSICS_SHAPE_COMPONENT_MEMBERS(X)                                                                   \
    X(bool, recreate, false, kuvo::meta::Plain(), "")                                                        \
    X(bool, is_circle, false, kuvo::meta::Plain(), "")                                                       \
    X(bool, is_box, true, kuvo::meta::Plain(), "")                                                           \
    X(bool, is_capsule, false, kuvo::meta::Plain(), "")                                                      \
    X(bool, is_based_on_sprite, false, kuvo::meta::Plain(),                                                  \
      "if set, will use sprite component to figure out a box that fits this")                                \
    X(float, friction, 0.75f, kuvo::meta::Range(0.0f, 1.0f), "")                                             \
    X(float, restitution, 0.1f, kuvo::meta::Range(0.0f, 1.0f), "")                                           \
    X(float, density, 0.75f, kuvo::meta::Range(0.0f, 5.0f), "")                                              \
    X(float, local_position_x, 0.0f, kuvo::meta::Range(-5.0f, 5.0f), "")                                     \
    X(float, local_position_y, 0.0f, kuvo::meta::Range(-5.0f, 5.0f), "")                                     \
    X(float, radius_x, 1.0f, kuvo::meta::Range(0.0f, 10.0f), "")                                             \
    X(float, radius_y, 1.0f, kuvo::meta::Range(0.0f, 10.0f), "")                                             \
    X(float, capsule_x_percent, 0.25f, kuvo::meta::Range(0.0f, 1.0f), "")                                    \
    X(float, capsule_y_percent, 0.3f, kuvo::meta::Range(0.0f, 1.0f), "")

class PhysicsShapeComponent : public ZEF::Component
{
    ZEF_COMPONENT(PhysicsShapeComponent, PHYSICS_SHAPE_COMPONENT_MEMBERS)
};
ZEF_REGISTER_COMPONENT(PhysicsShapeComponent);
