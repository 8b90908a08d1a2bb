/*
 * Names the tag to look for, the reach and the effects to apply, and keeps lists of the entities
 * already reached and the frames involved.
 */
#pragma once
// GameAreaEffectComponent: lets the entity's projectile settings hit every tagged entity inside a square
// around it.

#include "component_framework/component.h"
#include "component_framework/component_registration.h"

// A frame_length of 0 turns reapplying off, while 30 allows the effect again after 30 frames. The
// empty {} defaults work as single macro arguments, but braces do not hide commas from the
// preprocessor, so {1, 2} would arrive as two arguments and shift the rest of the row.
#define GAME_AREA_EFFECT_COMPONENT_MEMBERS(X)                                                                \
    X(float, radius, 0.0f, kuvo::meta::Range(0.0f, 3.5f),                                                    \
      "what's the radius (in pixels) of the area effect")                                                    \
    X(std::string, collide_with_tag, "hittable", kuvo::meta::Plain(), "the tags we're looking for")          \
    X(int, frame_length, -1, kuvo::meta::Plain(),                                                            \
      "if not 0 will reapply this effect after this many frames have gone by")                               \
    X(std::vector<std::string>, game_effect_entitities, {}, kuvo::meta::Custom(XmlCustomStringVector),       \
      "just a vector of the game_effect entities")                                                           \
    X(std::vector<unsigned int>, mEntitiesAppliedOutTo, {}, kuvo::meta::NoSerialize(), "")                   \
    X(std::vector<int>, mEntitiesAppliedFrame, {}, kuvo::meta::NoSerialize(), "")

class GameAreaEffectComponent : public ZEF::Component
{
    ZEF_COMPONENT(GameAreaEffectComponent, GAME_AREA_EFFECT_COMPONENT_MEMBERS)
};
ZEF_REGISTER_COMPONENT(GameAreaEffectComponent);
