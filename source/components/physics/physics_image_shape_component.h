/*
 * Describes a body shape taken from image pixels. The image comes from image_file or, with
 * use_sprite, from the entity's SpriteComponent; body_id names the PhysicsBodyComponent that
 * receives the shape, and the offsets place it on that body.
 */
#pragma once
// PhysicsImageShapeComponent: builds a body from the pixels of an image, as cells of one material, or as a
// circle fitted to them.

#include "component_framework/component.h"
#include "component_framework/component_registration.h"
#include "grid/cells/serialize_material.h"

#include <string>

// Several shapes may use the same body_id to build up one body, and the default of 0 matches the
// default uid. When centered is set, authored offsets have no effect: for an image of 20 by 10
// pixels the point used is its centre, 10 by 5, whatever offset_x and offset_y say. The material
// is an int but passes through grid::SerializeMaterial, so making the row Plain would change its
// stored form.
#define PHYSICS_IMAGE_SHAPE_COMPONENT_MEMBERS(X)                                                             \
    X(int, body_id, 0, kuvo::meta::Range(0, 1000),                                                           \
      "which body is this attached to, uses body uid, 0 is default for both")                                \
    X(bool, use_sprite, false, kuvo::meta::Plain(), "will try to find the SpriteComponent and use that")     \
    X(bool, is_circle, false, kuvo::meta::Plain(),                                                           \
      "tries to fit this into a circle, looks at bounding box of the pixels and sets the circle to the "     \
      "center of that with radius being the line from there to a straight edge")                             \
    X(bool, centered, false, kuvo::meta::Plain(),                                                            \
      "if this is true, moves offset to be in the center of the image, overwrites the offset_x, offset_y")   \
    X(float, offset_x, 0.0f, kuvo::meta::Plain(), "offset x in pixels")                                      \
    X(float, offset_y, 0.0f, kuvo::meta::Plain(), "offset y in pixels")                                      \
    X(float, z, 0.0f, kuvo::meta::Plain(), "offset in the z direction")                                      \
    X(std::string, image_file, "", kuvo::meta::FilePath("data/"),                                            \
      "the png file from which the body is created from")                                                    \
    X(int, material, 0, kuvo::meta::Custom(grid::SerializeMaterial),                                         \
      "the material from which the body is created")

class PhysicsImageShapeComponent : public ZEF::Component
{
    ZEF_COMPONENT(PhysicsImageShapeComponent, PHYSICS_IMAGE_SHAPE_COMPONENT_MEMBERS)
};
ZEF_REGISTER_COMPONENT(PhysicsImageShapeComponent);
