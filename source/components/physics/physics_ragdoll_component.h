/*
 * Holds the image list of a ragdoll, its creation offset and a pointer to its bodies. The parts
 * can be named by a file that lists other files or directly in one comma-separated string. The
 * body list is run-time state, so a loaded component starts with a null pointer.
 */
#pragma once
// PhysicsRagdollComponent: lets the entity follow the first body of a ragdoll; also names the ragdoll's
// files.

#include "component_framework/component.h"
#include "component_framework/component_registration.h"
#include "components/common/physics_value_types.h"

#include <string>
#include <vector>

// The order of bodies matters because the entity follows the first one; check for null and for an
// empty vector before reading it. The b2Body objects belong to the Box2D world, so deleting the
// vector does not destroy them.
#define PHYSICS_RAGDOLL_COMPONENT_MEMBERS(X)                                                                 \
    X(std::string, filename, "", kuvo::meta::FilePath("data/"),                                              \
      "file that should include just a list of other files, that have all the parts")                        \
    X(std::string, filenames, "", kuvo::meta::Plain(),                                                       \
      "a list of body parts as png images, separate the files by ','. e.g. 'data/temp/ragdoll/leg.png, "     \
      "data/temp/ragdoll/head.png,...'")                                                                     \
    X(float, offset_x, 0.0f, kuvo::meta::Range(0.0f, 20.0f), "offset of where the ragdoll will be created")  \
    X(float, offset_y, 0.0f, kuvo::meta::Range(0.0f, 20.0f), "offset of where the ragdoll will be created")  \
    X(std::vector<b2Body*>*, bodies, nullptr, kuvo::meta::NoSerialize(), "")

class PhysicsRagdollComponent : public ZEF::Component
{
    ZEF_COMPONENT(PhysicsRagdollComponent, PHYSICS_RAGDOLL_COMPONENT_MEMBERS)
};
ZEF_REGISTER_COMPONENT(PhysicsRagdollComponent);
