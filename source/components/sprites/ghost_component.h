/*
 * Declares the settings and the working state of a ghost that moves between a home and a target.
 * The settings say how fast it goes, how far it looks, how far it may stray and which tag it
 * hunts. The members marked NoSerialize hold what it is doing at the moment: its home, its current
 * target, its random target and the frame of the next search.
 */
#pragma once
// GhostComponent: a floating ghost that drifts toward a hostile target or a random point near its home.

#include "component_framework/component.h"
#include "component_framework/component_registration.h"
#include "utils/math/vector2.h"

#include <string>

// The default hunt box radius of 512 is larger than the 300 allowed from home, so a target can be
// noticed at a distance the ghost may not travel to. velocity has an XML form and can be set in
// data, whereas mTargetPosition and mRandomTarget have the same type but are left out of
// serialization. Entity ids start at 0, which stands for none chosen yet.
#define GHOST_COMPONENT_MEMBERS(X)                                                                           \
    X(float, speed, 5.0f, kuvo::meta::Plain(), "pixels per second")                                          \
    X(kuvo::math::CVector2<float>, velocity, (kuvo::math::CVector2<float>()),                                \
      kuvo::meta::Custom(XmlCustomVector2<float>), "")                                                       \
    X(int, new_hunt_target_check_every, 0, kuvo::meta::Plain(), "how often do we look for targets")          \
    X(float, hunt_box_radius, 512.0f, kuvo::meta::Plain(), "")                                               \
    X(float, aggressiveness, 100.0f, kuvo::meta::Plain(), "if higher than relations then will attack")       \
    X(unsigned int, mEntityHome, 0, kuvo::meta::NoSerialize(), "where is our home?")                         \
    X(float, max_distance_from_home, 300.0f, kuvo::meta::Plain(), "how far from home can we go?")            \
    X(bool, die_if_no_home, true, kuvo::meta::Plain(), "if set to false will die, if it can't find home")    \
    X(int, mFramesWithoutHome, 0, kuvo::meta::NoSerialize(), "")                                             \
    X(std::string, target_tag, "player_unit", kuvo::meta::Plain(),                                           \
      "if something else (like mortal), will attack the home")                                               \
    X(kuvo::math::CVector2<float>, mTargetPosition, (kuvo::math::CVector2<float>()),                         \
      kuvo::meta::NoSerialize(), "")                                                                         \
    X(int, mTargetEntityId, 0, kuvo::meta::NoSerialize(), "")                                                \
    X(kuvo::math::CVector2<float>, mRandomTarget, (kuvo::math::CVector2<float>()),                           \
      kuvo::meta::NoSerialize(), "")                                                                         \
    X(int, mNextTargetCheckFrame, 0, kuvo::meta::NoSerialize(), "")

class GhostComponent : public ZEF::Component
{
    ZEF_COMPONENT(GhostComponent, GHOST_COMPONENT_MEMBERS)
};
ZEF_REGISTER_COMPONENT(GhostComponent);
