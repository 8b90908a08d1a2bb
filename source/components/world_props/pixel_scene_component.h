/*
 * Declares the files of a scene, its offset from the entity and two opt-outs. All members are
 * serialised settings with no run-time state, and since the stamping happens on adding, they have
 * to be set before that.
 */
#pragma once
// PixelSceneComponent: stamps a pixel scene into the cell world at the entity's position when added.

#include "component_framework/component.h"
#include "component_framework/component_registration.h"

#include <string>

// The offset moves the scene's top left corner, so an offset of 0 puts the scene to the right of
// and below the entity. To centre a scene 20 wide, use offset_x -10; with the entity at x 100 it
// then covers 90 to 110. Both skip flags default to false, so data that leaves them out gets the
// biome check and the edge textures.
#define PIXEL_SCENE_COMPONENT_MEMBERS(X)                                                                     \
    X(std::string, pixel_scene, "", kuvo::meta::Plain(), "loads this pixel scene file")                      \
    X(std::string, pixel_scene_visual, "", kuvo::meta::Plain(),                                              \
      "this is the colors that get used for the pixels, if empty will use material colors")                  \
    X(std::string, pixel_scene_background, "", kuvo::meta::Plain(),                                          \
      "this is the background file that gets loaded, if empty won't do anything")                            \
    X(float, offset_x, 0.0f, kuvo::meta::Range(-30.0f, 30.0f),                                               \
      "how much off from the entity x,y will this be. Top left corner is where it loads the pixel scene")    \
    X(float, offset_y, 0.0f, kuvo::meta::Range(-30.0f, 30.0f), "")                                           \
    X(bool, skip_biome_checks, false, kuvo::meta::Plain(),                                                   \
      "biome check is on by default - it will check that pixel scene is loaded so that every corner is in "  \
      "the same biome")                                                                                      \
    X(bool, skip_edge_textures, false, kuvo::meta::Plain(),                                                  \
      "if on - won't do the edge textures for the pixel scene")

class PixelSceneComponent : public ZEF::Component
{
    ZEF_COMPONENT(PixelSceneComponent, PIXEL_SCENE_COMPONENT_MEMBERS)
};
ZEF_REGISTER_COMPONENT(PixelSceneComponent);
