/*
 * Gives each setting a default in the struct itself, so a default-constructed SimpleUIStyle is
 * complete as it stands. GetSimpleUIStyle hands out a const reference, and its fields fit the
 * parameters of the helpers below, which take a place, a tint and a file or font. The numbers lean
 * on each other without being computed from each other, so a change of the row or panel size has
 * to be carried through by hand.
 */
#pragma once
// SimpleUIStyle: the look of the developer slider panels: row size, images, fonts, tints and the offsets
// of each control from its row's origin. One global instance, read only.

#include "utils/math/vector2.h"

namespace as {
class Sprite;
class TextSprite;
} // namespace as

#include <array>
#include <string>

struct SimpleUIStyle
{
    using Tint = std::array<float, 4>;
    using Offset = kuvo::math::CVector2<float>;

    float row_height = 30.0f;
    float panel_width = 300.0f;
    float row_x = 30.0f;
    float first_row_y = 0.0f;
    Tint background = {57 / 255.0f, 57 / 255.0f, 57 / 255.0f, 1.0f};
    std::string background_image = "data/debug/sui_background.png";
    std::string drop_shadow_image = "data/debug/sui_background_dropshadow.png";
    bool separator_lines = true;
    std::string separator_image = "data/debug/sui_background_line.png";
    Tint separator = {38 / 255.0f, 38 / 255.0f, 38 / 255.0f, 1.0f};
    // As wide as panel_width; the two have to be changed together.
    Offset separator_size{300.0f, 1.0f};
    // With a height of 1, a y of -1 makes the line end exactly at the row's origin, outside the
    // row's own 30 pixels.
    Offset separator_offset{0.0f, -1.0f};
    Tint label = {1.0f, 1.0f, 1.0f, 1.0f};
    std::string label_font = "data/fonts/font_pixel.xml";
    Offset label_offset{0.0f, 7.0f};
    bool label_gradient = true;
    std::string gradient_image = "data/debug/sui_text_gradient.png";
    Offset gradient_offset{110.0f, 0.0f};
    std::string gradient_cap_image = "data/debug/sui_text_gradient_extra.png";
    Offset gradient_cap_size{150.0f, 30.0f};
    Offset value_text_offset{215.0f, 7.0f};
    std::string slider_front_image = "data/debug/sui_slider_front.png";
    std::string slider_front_stroke_image = "data/debug/sui_slider_front_stroke.png";
    Tint slider = {57 / 255.0f, 57 / 255.0f, 57 / 255.0f, 1.0f};
    // The track is 70 pixels long, from 130 to 200, so a knob half way stands at x 165.
    Offset track_start{130.0f, 0.0f};
    Offset track_end{200.0f, 0.0f};
    std::string slider_back_image = "data/debug/sui_slider_back.png";
    Offset slider_back_offset{120.0f, 0.0f};
    Tint slider_back = {1.0f, 1.0f, 1.0f, 1.0f};
    std::string checkbox_image = "data/debug/sui_checkbox.png";
    Tint checkbox = {1.0f, 1.0f, 1.0f, 1.0f};
    std::string checkbox_overlay_image = "data/debug/sui_checkbox_overlay.png";
    Tint checkbox_overlay = {57 / 255.0f, 57 / 255.0f, 57 / 255.0f, 1.0f};
    // Shares its x of 120 with slider_back_offset and dropdown_offset, which keeps the controls in
    // one column.
    Offset widget_offset{120.0f, 0.0f};
    std::string text_box_image = "data/debug/sui_text_box.png";
    Offset text_box_image_offset{0.0f, 0.0f};
    std::string text_box_font = "data/fonts/font_pixel.xml";
    Tint text_box_text = {1.0f, 1.0f, 1.0f, 1.0f};
    Offset text_box_text_offset{5.0f, 7.0f};
    std::string dropdown_box_image = "data/debug/sui_dropdown_box.png";
    Offset dropdown_box_offset{0.0f, 0.0f};
    std::string dropdown_font = "data/fonts/font_pixel.xml";
    Tint dropdown_text = {57 / 255.0f, 57 / 255.0f, 57 / 255.0f, 1.0f};
    Offset dropdown_text_offset{6.0f, 8.0f};
    Offset dropdown_offset{120.0f, 0.0f};
    std::string dropdown_item_image = "data/debug/sui_dropdown_item_background.png";
    Offset dropdown_item_offset{0.0f, 26.0f};
    // Equal to row_height, so options one step apart keep the spacing of the rows.
    Offset dropdown_item_step{0.0f, 30.0f};
    Offset dropdown_item_text_offset{6.0f, 9.0f};
    Tint dropdown_item_text = {57 / 255.0f, 57 / 255.0f, 57 / 255.0f, 1.0f};
    Tint title = {1.0f, 1.0f, 1.0f, 1.0f};
    std::string title_font = "data/fonts/terminal_font.xml";
    // The negative x sets a title 15 pixels left of the labels, whose x offset is 0.
    Offset title_offset{-15.0f, 7.0f};
};

const SimpleUIStyle& GetSimpleUIStyle();

// The sprites the developer panels are built of: an image and a text placed and tinted.
void StyleTint(as::Sprite* sprite, const SimpleUIStyle::Tint& tint);
as::Sprite* StyledImage(const std::string& file, const SimpleUIStyle::Offset& at,
                        const SimpleUIStyle::Tint& tint);
as::TextSprite* StyledText(const std::string& font, const std::string& text, const SimpleUIStyle::Offset& at,
                           const SimpleUIStyle::Tint& tint, const std::string& name);
