/*
 * Holds the settings of a teleport together with the progress of the one under way. The state
 * moves from READY through TELEPORTING to TELEPORTED, and safety_counter limits the wait for the
 * target area. The settings are serialised, but the progress is not, so a loaded teleport is back
 * at READY with no entities listed.
 */
#pragma once
// TeleportComponent: sends the entities tagged "teleportable" that stand in the hitbox to a target
// position once the target area is loaded.

#include "component_framework/component.h"
#include "component_framework/component_registration.h"
#include "components/status/teleport_component_state.h"
#include "reflection/xml_member.h"
#include "utils/math/aabb.h"

#include <string>
#include <vector>

// Each axis of the target is read by its own flag. With target (100, 50), only the x flag set and
// a base position of (400, 200), the destination is x = 100 and y = 200 + 50 = 250. The entities
// under way are kept as unsigned numbers and not as pointers, so one that dies meanwhile leaves no
// dangling pointer in the list.
#define TELEPORT_COMPONENT_MEMBERS(X)                                                                        \
    X(kuvo::math::CVector2<float>, target, (kuvo::math::CVector2<float>()),                                  \
      kuvo::meta::Custom(XmlCustomVector2<float>), "Where should we teleport")                               \
    X(bool, target_x_is_absolute_position, false, kuvo::meta::Plain(),                                       \
      "If set, target position x is in world coordinates, otherwise it's an offset")                         \
    X(bool, target_y_is_absolute_position, false, kuvo::meta::Plain(),                                       \
      "If set, target position y is in world coordinates, otherwise it's an offset")                         \
    X(std::string, source_particle_fx_file, "data/entities/particles/teleportation_source.xml",              \
      kuvo::meta::FilePath("data/"),                                                                         \
      "This entity is loaded at the source position when teleportation occurs")                              \
    X(std::string, target_particle_fx_file, "data/entities/particles/teleportation_target.xml",              \
      kuvo::meta::FilePath("data/"),                                                                         \
      "This entity is loaded at the target position when teleportation occurs")                              \
    X(int, safety_counter, 0, kuvo::meta::NoSerialize(),                                                     \
      "used to keep track that we're not stuck in waiting for a pixel scene to load, that is not going to "  \
      "be loaded")                                                                                           \
    X(TeleportComponentState::Enum, state, TeleportComponentState::READY, kuvo::meta::NoSerialize(), "")     \
    X(std::vector<unsigned int>, teleported_entities, {}, kuvo::meta::NoSerialize(), "")                     \
    X(types::aabb, source_location_camera_aabb, (types::aabb{}), kuvo::meta::NoSerialize(), "")

class TeleportComponent : public ZEF::Component
{
    ZEF_COMPONENT(TeleportComponent, TELEPORT_COMPONENT_MEMBERS)
};
ZEF_REGISTER_COMPONENT(TeleportComponent);
