/*
 * Describes one portal end through its place, its reach and two numbers that tie it to its
 * partner. No entry is marked NoSerialize, so the next usable frame and the has-other-end flag are
 * serialised along with the settings.
 */
#pragma once
// ConsumableTeleportComponent: one end of a pair of portals that carries the player to the other end.

#include "component_framework/component.h"
#include "component_framework/component_registration.h"
#include "reflection/xml_member.h"

// id and target_id both start at 0, so two fresh ends already match by number. mHasOtherEnd is
// kept as a flag of its own beside them.
#define CONSUMABLE_TELEPORT_COMPONENT_MEMBERS(X)                                                             \
    X(bool, create_other_end, false, kuvo::meta::Plain(), "")                                                \
    X(bool, is_at_home, false, kuvo::meta::Plain(), "")                                                      \
    X(float, collision_radius, 10.0f, kuvo::meta::Range(0.0f, 20.0f), "")                                    \
    X(kuvo::math::CVector2<float>, target_location, (kuvo::math::CVector2<float>(0.0f, -150.0f)),            \
      kuvo::meta::Custom(XmlCustomVector2<float>), "")                                                       \
    X(unsigned int, target_id, 0, kuvo::meta::Plain(), "")                                                   \
    X(unsigned int, id, 0, kuvo::meta::Plain(), "")                                                          \
    X(int, mNextUsableFrame, 0, kuvo::meta::Plain(), "")                                                     \
    X(bool, mHasOtherEnd, false, kuvo::meta::Plain(), "")

class ConsumableTeleportComponent : public ZEF::Component
{
    ZEF_COMPONENT(ConsumableTeleportComponent, CONSUMABLE_TELEPORT_COMPONENT_MEMBERS)
};
ZEF_REGISTER_COMPONENT(ConsumableTeleportComponent);
