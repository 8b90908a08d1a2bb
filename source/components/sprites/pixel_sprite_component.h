#pragma once
// PixelSpriteComponent: makes its entity a sprite of material pixels that can be dug, broken and turned
// into bodies.

#include "component_framework/component.h"
#include "component_framework/component_registration.h"
#include "components/common/colour_and_material_list_forms.h"
#include "components/common/owned_run_time_handle.h"
#include "physics/cell_bodies/pixel_sprite.h"

#include <string>

#define PIXEL_SPRITE_COMPONENT_MEMBERS(X)                                                                    \
    X(std::string, image_file, "", kuvo::meta::FilePath("data/"), "loads pixelsprite based on this file")    \
    X(int, anchor_x, 0, kuvo::meta::Range(0.0f, 3.5f), "the anchor and center_offset")                       \
    X(int, anchor_y, 0, kuvo::meta::Range(0.0f, 3.5f), "the anchor and center_offset")                       \
    X(std::string, material, "wood_loose", kuvo::meta::Plain(),                                              \
      "what's the material that things are made out of, TODO - change this into MetaCustom")                 \
    X(bool, diggable, true, kuvo::meta::Plain(), "if 1, this can be broken with digger")                     \
    X(bool, clean_overlapping_pixels, true, kuvo::meta::Plain(),                                             \
      "cleans up the pixels that are ovelapping in the world")                                               \
    X(bool, kill_when_sprite_dies, true, kuvo::meta::Plain(),                                                \
      "kills the entity, if the pixel sprite is dead (empty)")                                               \
    X(bool, create_box2d_bodies, false, kuvo::meta::Plain(),                                                 \
      "if true, will create new pixel sprites with box2d bodies, instead of gridworld cells")                \
    X(PixelSprite*, mPixelSprite, nullptr, kuvo::meta::Custom(XmlCustomNoXmlForm, KeepDestinationHandle), "")

// The pixel sprite made from image_file is owned by the component through its auto-deleter. It is saved
// in the binary stream only, as the pixel sprite's record; a copied component keeps its own (none when
// new) and makes one from image_file when it is added.
class PixelSpriteComponent : public ZEF::Component
{
    ZEF_COMPONENT(PixelSpriteComponent, PIXEL_SPRITE_COMPONENT_MEMBERS)
};
ZEF_REGISTER_COMPONENT(PixelSpriteComponent);
