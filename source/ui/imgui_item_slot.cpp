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

const ImGuiWidget* GridRecord(ImGuiContextImpl& c, uint64_t id)
{
    const ImGuiWidget* record = id != 0 ? c.FindWidget(id) : nullptr;
    return record && record->grid ? record : nullptr;
}

// The slot's cell from the current grid. A slot that holds a cell of it has that cell confirmed (the
// grid may change it); another, one of another grid's cells too, asks for the caller's cell and, given
// it, joins the grid. The cell's position is taken anew each time: the grid may have moved.
void TakeGridCell(ImGuiContextImpl& c, ImGuiWidget& record, GuiCell* cell, uint32_t flags)
{
    const ImGuiCurrentGrid& grid = c.current_grid;
    if (!grid.active || record.dragged || (flags & ImGuiFlags::kSlotOutsideGrid) || !grid.request_cell) {
        return;
    }
    const bool placed = record.placed && record.parent_id == grid.id;
    GuiCell asked = placed ? GuiCell(record.cell_x, record.cell_y) : (cell ? *cell : GuiCell(-1, -1));
    if (!grid.request_cell(asked, placed)) {
        return;
    }
    record.cell_x = asked.x;
    record.cell_y = asked.y;
    if (cell) {
        *cell = asked;
    }
    if (grid.cell_position) {
        record.cell_position = grid.cell_position(asked);
    }
    record.parent_id = grid.id;
    record.placed = true;
}

// A slot picked up leaves its cell free in its grid.
void FreeCellInGrid(ImGuiContextImpl& c, const ImGuiWidget& record)
{
    const ImGuiWidget* grid = GridRecord(c, record.parent_id);
    if (grid && grid->release_cell && record.cell_x >= 0 && record.cell_y >= 0 &&
        record.cell_x < grid->columns && record.cell_y < grid->rows) {
        grid->release_cell({record.cell_x, record.cell_y});
    }
}

// Where a sprite stands in the current grid's cell: in the middle, or at the cell's centre for a sprite
// drawn around its own centre; at the cell's left edge in a left-aligned grid.
GuiVec2 OffsetInCell(ImGuiContextImpl& c, as::Sprite* sprite)
{
    const ImGuiWidget* grid = c.current_grid.active ? GridRecord(c, c.current_grid.id) : nullptr;
    if (!grid || !sprite) {
        return {0.0f, 0.0f};
    }
    const bool centred = sprite->centre_offset.x != 0.0f || sprite->centre_offset.y != 0.0f;
    GuiVec2 offset = centred ? grid->cell_size * 0.5f : (grid->cell_size - sprite->GetTextureSize()) * 0.5f;
    if (grid->alignment == kGridAlignLeft) {
        offset.x = 0.0f;
    }
    return offset;
}

} // namespace

void ImGuiContext::SetCurrentGrid(uint64_t id, ImGuiCurrentGrid::RequestCell request_cell,
                                  ImGuiCurrentGrid::CellPosition cell_position)
{
    mImpl->current_grid = {true, id, std::move(request_cell), std::move(cell_position)};
}

ImGuiWidgetResult ImGuiContext::ItemSlotFile(uint64_t id, float x, float y, const std::string& image,
                                             const std::string& label, GuiCell* cell, uint32_t flags,
                                             float depth, int32_t extra_value,
                                             ImGuiDropCallback drop_callback, bool highlight, int key,
                                             int second_key, uint32_t colour)
{
    return ItemSlot(id, x, y, 0.0f, 0.0f, GetGuiImage(image), label, cell, flags, depth, extra_value,
                    std::move(drop_callback), highlight, key, second_key, colour);
}

ImGuiWidgetResult ImGuiContext::ItemSlot(uint64_t id, float x, float y, float w, float h, as::Sprite* sprite,
                                         const std::string& label, GuiCell* cell, uint32_t flags, float depth,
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
    TakeGridCell(c, record, cell, flags);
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
    // In its grid the slot is the whole cell: hovered, clicked and dropped on there.
    if (const ImGuiWidget* parent = GridRecord(c, record.parent_id); parent && record.placed) {
        record.x0 = target.x;
        record.y0 = target.y;
        record.x1 = target.x + parent->cell_size.x;
        record.y1 = target.y + parent->cell_size.y;
    }
    const GuiVec2 extent{record.x1 - record.x0, record.y1 - record.y0};

    // Disabled (not clickable and hover-only): hovered, never pressed.
    const bool disabled = (flags & ImGuiFlags::kNotClickable) && (flags & ImGuiFlags::kHoverOnly);
    const bool hovered = !c.hover_taken && (!(flags & ImGuiFlags::kNotClickable) || disabled) &&
                         record.Contains(c.mouse.x, c.mouse.y);
    if (hovered) {
        c.hover_taken = true;
    }
    ImGuiWidgetResult result;
    result.double_clicked = c.double_clicked && hovered;
    result.clicked = (c.released && hovered && !result.double_clicked) || (key != 0 && GuiKeyJustDown(key)) ||
                     (second_key != 0 && GuiKeyJustDown(second_key));
    result.right_clicked = c.right_clicked && hovered;
    const bool pressed = c.clicked && hovered && !disabled;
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
    const GuiVec2 at = record.smoothed_position + OffsetInCell(c, sprite);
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
            c.DrawSprite(glow, record.smoothed_position + extent * 0.5f, {1.0f, 1.0f, 1.0f, alpha}, 0.0f,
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
    if (result.drag_began) {
        FreeCellInGrid(c, record);
    }
    if (record.received_frame == c.frame && record.received_widget) {
        result.received_widget = record.received_widget;
        // The dropped item is laid out again by its owner, from its new cell.
        record.received_frame = -1;
        record.received_widget->cell_x = -1;
        record.received_widget->cell_y = -1;
        ResetWidget(record.received_id, -1, -1);
    }
    result.x = result.drawn_x = record.smoothed_position.x;
    result.y = result.drawn_y = record.smoothed_position.y;
    result.w = result.drawn_w = extent.x;
    result.h = result.drawn_h = extent.y;
    return result;
}
