/*
 * Describes how one sprite looks and where it sits, next to the handles to the objects that draw
 * it. The settings come from the entity's data, while the sprite, its render list and its handle
 * in that list exist only at run time. Those three belong together: the handle means something
 * only with the list it came from, so they should be set and cleared as one.
 */
#pragma once
// SpriteComponent: an image, animation or text drawn at the entity, with its look and depth. The sprite
// and its render-list entry belong to this component alone: a copy starts without them and makes its own.

#include "component_framework/component.h"
#include "component_framework/component_registration.h"
#include "components/common/owned_run_time_handle.h"
#include "components/sprites/display_value_types.h"
#include "components/sprites/sprite_run_time_types.h"
#include "components/sprites/sprite_value_types.h"
#include "utils/any/math_value_types.h"

// is_text_sprite changes the meaning of image_file, which then names a font file rather than an
// image. The special scale replaces the entity's scale instead of multiplying it: with
// has_special_scale set and special_scale_x at 2, an entity scale of 3 gives 2, not 6, and with
// the flag off both values are ignored. The last three rows must keep OwnedRunTimeHandle, since it
// stops a copied component from sharing the sprite and list entry of its source. They start as
// null, null and -1, so test the handle against -1, not 0.
#define SPRITE_COMPONENT_MEMBERS(X)                                                                          \
    X(std::string, image_file, "data/temp/temp_gun.png", kuvo::meta::FilePath("data/"), "")                  \
    X(bool, ui_is_parent, false, kuvo::meta::Plain(),                                                        \
      "Adds this to the GG.GetUISprite() as a child, instead of the mSpriteContainer")                       \
    X(bool, is_text_sprite, false, kuvo::meta::Plain(),                                                      \
      "if you want to load a text sprite, set this to true and image_file to a font file")                   \
    X(float, offset_x, 0.0f, kuvo::meta::Range(-24.0f, 24.0f), "")                                           \
    X(float, offset_y, 0.0f, kuvo::meta::Range(-24.0f, 24.0f), "")                                           \
    X(kuvo::math::CVector2<float>, transform_offset, (kuvo::math::CVector2<float>()),                        \
      kuvo::meta::Custom(XmlCustomVector2<float>), "")                                                       \
    X(float, alpha, 1.0f, kuvo::meta::Range(0.0f, 1.0f), "")                                                 \
    X(bool, visible, true, kuvo::meta::Plain(), "")                                                          \
    X(bool, emissive, false, kuvo::meta::Plain(), "")                                                        \
    X(bool, additive, false, kuvo::meta::Plain(), "")                                                        \
    X(bool, fog_of_war_hole, false, kuvo::meta::Plain(),                                                     \
      "if 1, the alpha channel of this texture punctures a hole in the fog of war")                          \
    X(bool, smooth_filtering, false, kuvo::meta::Plain(), "")                                                \
    X(std::string, rect_animation, "", kuvo::meta::Plain(), "")                                              \
    X(std::string, next_rect_animation, "", kuvo::meta::Plain(), "")                                         \
    X(std::string, text, "", kuvo::meta::Plain(), "")                                                        \
    X(float, z_index, 1.0f, kuvo::meta::Range(-256.0f, 256.0f),                                              \
      "0 = world grid, -1 = enemies, -1.5 = items in world, player = 0.6")                                   \
    X(bool, update_transform, true, kuvo::meta::Plain(), "")                                                 \
    X(bool, update_transform_rotation, true, kuvo::meta::Plain(), "")                                        \
    X(bool, kill_entity_after_finished, false, kuvo::meta::Plain(), "")                                      \
    X(bool, has_special_scale, false, kuvo::meta::Plain(),                                                   \
      "if this is set, sets special_scale_x and _y to scale")                                                \
    X(float, special_scale_x, 1.0f, kuvo::meta::Plain(),                                                     \
      "this overrides the scale of the entity, if has_special_scale")                                        \
    X(float, special_scale_y, 1.0f, kuvo::meta::Plain(),                                                     \
      "this overrides the scale of the entity, if has_special_scale")                                        \
    X(bool, never_ragdollify_on_death, false, kuvo::meta::Plain(), "")                                       \
    X(as::Sprite*, mSprite, nullptr, OwnedRunTimeHandle(), "")                                               \
    X(SpriteRenderList*, mRenderList, nullptr, OwnedRunTimeHandle(), "")                                     \
    X(int, mRenderListHandle, -1, OwnedRunTimeHandle(), "")

// sprite_run_time_types.h merely forward-declares SpriteRenderList, which is enough for a pointer
// member. Code that follows mRenderList needs the full class definition.
class SpriteComponent : public ZEF::Component
{
    // The list is passed by name, without arguments. A function-like macro name with no
    // parenthesis after it is not expanded, so ZEF_COMPONENT receives the list itself and can
    // apply it to a row macro.
    ZEF_COMPONENT(SpriteComponent, SPRITE_COMPONENT_MEMBERS)
};
ZEF_REGISTER_COMPONENT(SpriteComponent);
