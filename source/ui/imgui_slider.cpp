// The horizontal slider: a label, a track 8 units high and an 8 x 8 knob; the value lives with the
// caller. The mouse drags the knob or steps it towards the pointer, the gamepad moves it, a right click
// (or B) resets it to its default.
#include "ui/imgui_context.h"

#include <algorithm>
#include <cmath>

namespace {

constexpr float kTrackHeight = 8.0f;
constexpr float kKnob = 8.0f;
// Both steps are fractions of the whole range per call, not amounts of the value: at 0.005 a held
// direction needs about 200 calls from end to end.
constexpr float kStep = 0.05f;
constexpr float kGamepadStep = 0.005f;

// The limits must differ, as their difference is the divisor. They may run downwards: 2.5 between
// 10 and 0 gives 0.75.
float InverseLerp(float x, float minimum, float maximum)
{
    return (x - minimum) / (maximum - minimum);
}

} // namespace

ImGuiWidgetResult ImGuiContext::Slider(uint64_t id, float x, float y, float track_width,
                                       const std::string& label, float* value, float minimum, float maximum,
                                       float default_value, float display_factor, uint32_t flags, float depth,
                                       const kuvo::CColorFloat& colour)
{
    ImGuiContextImpl& c = *mImpl;
    float t = InverseLerp(*value, minimum, maximum);
    const GuiVec2 label_size = GetTextDimensions(label, 1.0f, ImGuiFontRef{}, 2.0f);
    const float label_width = label_size.x + 2.0f;
    const float height = std::max(label_size.y, kTrackHeight);
    const float total_width = label_width + track_width;
    GuiVec2 position{x, y};
    // Placement must come before the track and the record's rectangle are derived from the
    // position.
    PlaceWidget(position, total_width, height, flags);
    const float track_x = position.x + label_width;
    // The rectangle starts at the label, so pointing at the label hovers the slider as well.
    ImGuiWidget& record = c.GetWidget(id, position, {track_x + track_width, position.y + kTrackHeight}, depth,
                                      flags, {}, nullptr);
    record.horizontal_stick_input = true;
    const float knob_x = track_x + (track_width - kKnob) * t;
    // With both flags the slider still hovers but ignores mouse presses; with kNotClickable alone
    // it does not hover at all.
    const bool disabled = (flags & ImGuiFlags::kNotClickable) && (flags & ImGuiFlags::kHoverOnly);
    const bool hovered = !c.hover_taken && (!(flags & ImGuiFlags::kNotClickable) || disabled) &&
                         record.Contains(c.mouse.x, c.mouse.y);
    const bool clicked = !c.gamepad_input_seen && !c.double_clicked && c.released && hovered;
    const bool pressed = !c.gamepad_input_seen && !c.double_clicked && c.left_held && hovered && !disabled;
    const bool reset = (c.right_clicked || c.held_back) && hovered;
    // Read before a press can claim the slider, so dragging starts on the call after the press.
    const bool held = c.held_slider == id;
    const bool on_knob = hovered && IsPointInRect(knob_x, position.y, knob_x + kKnob, position.y + kKnob,
                                                  c.mouse.x, c.mouse.y);
    // Compares with the previous call's hover, so the record may be overwritten only afterwards.
    const bool hover_began = hovered && !record.hovered;
    record.hovered = hovered;

    const float usable = track_width - kKnob;
    // A slider already held elsewhere keeps the drag when the pointer crosses this one.
    if (pressed && (c.held_slider == id || c.held_slider == 0)) {
        c.held_slider = id;
        if (on_knob) {
            if (c.press_frame == c.frame) {
                // Keeps the knob from jumping to the pointer: grabbed at 102 with its centre at
                // 104, the offset is 2, and a pointer at 110 puts the centre at 112.
                c.slider_grab_offset = knob_x + kKnob * 0.5f - c.mouse.x;
            }
        } else {
            // The target is where the knob's centre would meet the pointer. From t 0.5, a target
            // of 0.3 steps to 0.45, while 0.47 is within one step and is taken exactly.
            const float target = (c.mouse.x - (track_x + kKnob * 0.5f)) / usable;
            const float step = target >= t ? kStep : -kStep;
            t = std::fabs(target - t) <= kStep ? target : t + step;
        }
    }
    // The order sets precedence: a drag replaces the step above, a reset replaces the drag, and
    // the held directions add to the result.
    if (held) {
        t = (c.mouse.x + c.slider_grab_offset - (track_x + kKnob * 0.5f)) / usable;
    }
    if (reset) {
        t = InverseLerp(default_value, minimum, maximum);
    }
    if (hovered) {
        t += c.held_right ? kGamepadStep : 0.0f;
        t -= c.held_left ? kGamepadStep : 0.0f;
    }
    // Catches pointers dragged past the track. The value is written back on every call, so one
    // that arrives out of range is pulled inside even without input.
    t = std::clamp(t, 0.0f, 1.0f);
    *value = minimum + (maximum - minimum) * t;

    const bool focused = hovered || id == c.focus_id || c.held_slider == id;
    // An alpha of 0 asks for the theme's colour.
    const kuvo::CColorFloat base = colour.a == 0.0f ? c.theme.text_colour : colour;
    float alpha = focused ? c.theme.hover_colour.a : base.a;
    // With 3 highlight frames, an activation in frame 100 shows through frame 103. It outranks the
    // hover alpha, and the disabled look below outranks both.
    if (record.last_activated_frame >= c.frame - c.theme.highlight_frames) {
        alpha = c.theme.activated_colour.a;
    }
    if ((flags & ImGuiFlags::kDisabledLook) && !disabled) {
        alpha = c.theme.disabled_colour.a;
    }
    ImGuiWidgetResult result;
    // The position is already final; the empty, disabled group keeps the surrounding layout from
    // shifting the texts again or advancing.
    LayoutPushGroup(false);
    Text(1, position.x, position.y, label, 0, depth, 1.0f, ImGuiFontRef{}, base);
    GuiVec2 value_size{0.0f, 0.0f};
    if (hovered || held) {
        // Shows the fraction times the factor, not the value itself: t 0.456 with factor 100 reads
        // 46.
        const std::string shown = std::to_string(static_cast<long>(std::lround(display_factor * t)));
        const ImGuiWidgetResult text = Text(1, track_x + track_width + 2.0f, position.y, shown, 0,
                                            depth - 1.0f, 1.0f, ImGuiFontRef{}, base);
        value_size = {text.w, text.h};
    }
    LayoutPopGroup();
    // Recomputed from the new t, as knob_x holds the place before this call's input.
    const float new_knob_x = track_x + usable * t;
    const float knob_alpha = on_knob ? 1.0f : alpha * 0.5f;
    c.DrawRect(track_x, position.y, track_width, kTrackHeight, "", alpha, depth);
    // Smaller depths lie on top: the knob covers the track and its inner square covers the knob.
    c.DrawRect(new_knob_x, position.y, kKnob, kKnob, "", knob_alpha, depth - 5.0f);
    c.DrawRect(new_knob_x + 2.0f, position.y + 2.0f, 4.0f, 4.0f, "", knob_alpha, depth - 10.0f);
    if (hover_began && !(flags & ImGuiFlags::kNotClickable)) {
        PlayGuiSound("ui/button_select");
    }
    if ((pressed && c.press_frame == c.frame) || reset) {
        PlayGuiSound("ui/button_click");
    }
    result.clicked = clicked;
    // A drag counts as hover even when the pointer has left the track.
    result.hovered = hovered || held;
    result.dragging = held;
    result.x = result.drawn_x = position.x;
    result.y = result.drawn_y = position.y;
    result.w = result.drawn_w = total_width + value_size.x;
    result.h = result.drawn_h = height + value_size.y;
    return result;
}
