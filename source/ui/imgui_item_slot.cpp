// The item slot: an item's icon that eases to its place, grows under the pointer, is picked up and
// dropped, and clicks by the mouse or by its keys.
#include "game_utils/actionscript/sprite.h"
#include "ui/imgui_context.h"
#include "ui/imgui_draw_queue.h"
#include "ui/imgui_text.h"

#include <cmath>

namespace {

constexpr const char* kHighlight = "data/ui_gfx/inventory/highlight.xml";
constexpr float kEaseShare = 30.0f / 60.0f; // of the way to the target per call
constexpr float kHoverScale = 1.1f;
constexpr float kDragHoverScale = 1.2f;
constexpr float kDraggedDepth = -1.0f;
constexpr float kFrameSeconds = 1.0f / 60.0f;

kuvo::CColorFloat Unpack(uint32_t colour, float alpha)
{
    return {static_cast<float>(colour & 0xff) / 255.0f, static_cast<float>((colour >> 8) & 0xff) / 255.0f,
            static_cast<float>((colour >> 16) & 0xff) / 255.0f, alpha};
}

} // namespace

ImGuiWidgetResult ImGuiContext::ItemSlotFile(uint64_t id, float x, float y, const std::string& image,
                                             const std::string& label, uint32_t flags, float depth,
                                             int32_t extra_value, ImGuiDropCallback drop_callback,
                                             bool highlight, int key, int second_key, uint32_t colour)
{
    return ItemSlot(id, x, y, 0.0f, 0.0f, GetGuiImage(image), label, flags, depth, extra_value,
                    std::move(drop_callback), highlight, key, second_key, colour);
}

ImGuiWidgetResult ImGuiContext::ItemSlot(uint64_t id, float x, float y, float w, float h, as::Sprite* sprite,
                                         const std::string& label, uint32_t flags, float depth,
                                         int32_t extra_value, ImGuiDropCallback drop_callback, bool highlight,
                                         int key, int second_key, uint32_t colour)
{
    ImGuiContextImpl& c = *mImpl;
    GuiVec2 size{w, h};
    if (w <= 0.0f && h <= 0.0f && sprite) {
        size = sprite->GetTextureSize();
    }
    GuiVec2 position{x, y};
    PlaceWidget(position, size.x, size.y, flags);
    bool created = false;
    ImGuiWidget& record = c.GetWidget(id, position, {position.x + size.x, position.y + size.y}, depth, flags,
                                      std::move(drop_callback), &created);
    record.sprite = sprite;
    record.extra_value = extra_value;
    record.draggable = (flags & ImGuiFlags::kDraggable) != 0;
    if (c.focus_id == 0) {
        c.focus_id = id;
    }
    // While carried, and in the frame of its drop, the icon follows the pointer.
    GuiVec2 target = position;
    if (record.dragged || record.drop_frame == c.frame) {
        target = record.drag_position;
    } else if (record.placed && record.parent_id != 0) {
        target = record.cell_position;
    }
    bool held = false;
    if (const auto hold = c.held_positions.find(id); hold != c.held_positions.end()) {
        held = c.frame <= hold->second.second;
        if (held) {
            target = hold->second.first;
        } else {
            c.held_positions.erase(hold);
        }
    }

    const bool hover_only = (flags & ImGuiFlags::kNotClickable) && (flags & ImGuiFlags::kHoverOnly);
    const bool hovered = !c.hover_taken && (!(flags & ImGuiFlags::kNotClickable) || hover_only) &&
                         record.Contains(c.mouse.x, c.mouse.y);
    if (hovered) {
        c.hover_taken = true;
    }
    ImGuiWidgetResult result;
    result.double_clicked = c.double_clicked && hovered;
    result.clicked = (c.released && hovered && !result.double_clicked) || (key != 0 && GuiKeyJustDown(key)) ||
                     (second_key != 0 && GuiKeyJustDown(second_key));
    result.right_clicked = c.right_clicked && hovered;
    const bool pressed = c.clicked && hovered && !hover_only;
    const bool hover_began = hovered && !record.hovered;
    record.hovered = hovered;
    if (result.clicked) {
        record.last_activated_frame = c.frame;
        c.last_slot_click_frame = c.frame;
        if (flags & ImGuiFlags::kSlotCancelsDoubleClick) {
            c.first_press_time = -1.0;
        }
    }
    if (pressed && !c.released && record.draggable) {
        c.drag_armed = true;
        c.drag_start = c.mouse;
        c.drag_candidate = id;
    }

    const float alpha = GetWidgetFadeAlpha(record, flags, created);
    if (created || held || record.dragged || (flags & ImGuiFlags::kSlotSnaps)) {
        record.smoothed_position = target;
    } else {
        record.smoothed_position.x += (target.x - record.smoothed_position.x) * kEaseShare;
        record.smoothed_position.y += (target.y - record.smoothed_position.y) * kEaseShare;
    }
    const GuiEnvironment& environment = GetGuiEnvironment();
    const float rotation = (flags & ImGuiFlags::kSlotWobbles)
                               ? std::sin(static_cast<float>(c.frame) / 60.0f * environment.ui_wobble_speed) *
                                     environment.ui_wobble_amount_degrees * 3.14159265f / 180.0f
                               : 0.0f;
    const bool focused = (!c.drag_active && hovered) || id == c.focus_id;
    float scale = 1.0f;
    if (hovered && !(flags & ImGuiFlags::kSlotNoHoverGrowth)) {
        scale = c.drag_active ? kDragHoverScale : kHoverScale;
    }
    const GuiVec2 at = record.smoothed_position;
    const float draw_depth = record.dragged ? kDraggedDepth : 0.0f;
    c.DrawSprite(sprite, at, Unpack(colour, alpha), draw_depth, {scale, scale}, rotation);
    if (!label.empty() && !record.dragged) {
        ImGuiCachedText& text = c.MeasureText(label, ImGuiFontRef{}, 1.0f);
        const float gap = focused ? 3.0f : 1.0f;
        const GuiVec2 label_at{at.x + size.x * scale + gap, at.y + (size.y - text.Height() * scale) * 0.5f};
        c.DrawSprite(text.sprite.get(), label_at, {1.0f, 1.0f, 1.0f, alpha}, draw_depth,
                     {scale * text.text_scale, scale * text.text_scale}, 0.0f);
    }
    if (highlight) {
        if (as::Sprite* glow = GetGuiImage(kHighlight)) {
            glow->Update(kFrameSeconds);
            c.DrawSprite(glow, {at.x + size.x * 0.5f, at.y + size.y * 0.5f}, {1.0f, 1.0f, 1.0f, alpha}, 0.0f,
                         {1.0f, 1.0f}, 0.0f);
        }
    }
    if (hover_began && !(flags & ImGuiFlags::kSlotNoHoverGrowth)) {
        PlayGuiSound("ui/button_select");
    }
    // The double click is this slot's: widgets after it do not see it.
    if (result.double_clicked) {
        c.double_clicked = false;
    }
    result.hovered = hovered && !(flags & ImGuiFlags::kHoverOnly);
    result.dragging = record.dragged;
    result.drag_began = record.dragged && record.drag_begin_frame == c.frame;
    result.dropped = record.drop_frame == c.frame;
    result.drop_target_id = record.drop_target_id;
    if (record.received_frame == c.frame && record.received_widget) {
        result.received_widget = record.received_widget;
        // The dropped item is laid out again by its owner, from its new cell.
        record.received_frame = -1;
        record.received_widget->cell_x = -1;
        record.received_widget->cell_y = -1;
        ResetWidget(record.received_id, -1, -1);
    }
    result.x = result.drawn_x = at.x;
    result.y = result.drawn_y = at.y;
    result.w = result.drawn_w = size.x;
    result.h = result.drawn_h = size.y;
    return result;
}
