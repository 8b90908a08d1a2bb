// Drag and drop: a press on a draggable widget arms a drag, which starts once the pointer has moved the
// theme's threshold; the release offers the carried widget to the widgets under the pointer.
#include "ui/imgui_context.h"

#include <cmath>

void UpdateDrag(ImGuiContextImpl& c)
{
    if (c.drag_armed) {
        const float dx = c.mouse.x - c.drag_start.x;
        const float dy = c.mouse.y - c.drag_start.y;
        if (std::sqrt(dx * dx + dy * dy) >= c.theme.drag_threshold || c.start_drag_now) {
            c.drag_armed = false;
            c.drag_active = true;
            if (ImGuiWidget* record = c.FindWidget(c.drag_candidate)) {
                c.grab_offset = {record->x0 - c.drag_start.x, record->y0 - c.drag_start.y};
                record->placed = false;
            }
            c.gamepad_drag = c.gamepad_mode;
            c.mouse_drag = !c.gamepad_mode;
        }
        c.start_drag_now = false;
    }
    if (!c.drag_active) {
        return;
    }
    ImGuiWidget* record = c.FindWidget(c.drag_candidate);
    if (!record) {
        return;
    }
    if (!record->dragged) {
        record->drag_begin_frame = c.frame;
        record->dragged = true;
    }
    record->drag_position = c.mouse;
    record->drag_frame = c.frame;
    // Carried widgets cannot expire while their owner does not draw them.
    record->last_used_frame = c.frame;
}

void EndDrag(ImGuiContextImpl& c, bool from_gamepad_or_force)
{
    ImGuiWidget* record = c.FindWidget(c.drag_candidate);
    if (c.cancel_drag || !record) {
        return;
    }
    record->dragged = false;
    record->drop_frame = c.frame;
    uint64_t target_id = 0;
    bool over_any = false;
    ImGuiWidget* target = FindDropTarget(c, c.mouse, record, &target_id, &over_any);
    if (target) {
        record->drop_target_id = target_id;
        target->received_frame = c.frame;
        target->received_widget = record;
        target->received_id = c.drag_candidate;
    } else if (from_gamepad_or_force) {
        record->drop_frame = -1;
    } else {
        record->drop_target_id = 0;
    }
    record->placed = true;
    c.drop_position = c.mouse;
}

// Of two accepting widgets the one of smaller depth wins; at equal depth the later (larger id) one.
ImGuiWidget* FindDropTarget(ImGuiContextImpl& c, const GuiVec2& point, const ImGuiWidget* source,
                            uint64_t* target_id, bool* over_any)
{
    ImGuiWidget* best = nullptr;
    const ImGuiWidget* blocker = nullptr;
    *target_id = 0;
    *over_any = false;
    for (const auto& [id, record] : c.widgets) {
        if (record.get() == source || !record->Contains(point.x, point.y)) {
            continue;
        }
        *over_any = true;
        if (!record->drop_callback || (blocker && record->depth > blocker->depth) ||
            (best && record->depth > best->depth)) {
            continue;
        }
        const ImGuiDropResponse answer = record->drop_callback(const_cast<ImGuiWidget*>(source));
        if (answer == ImGuiDropResponse::Accept) {
            best = record.get();
            *target_id = id;
        } else if (answer == ImGuiDropResponse::Block) {
            best = nullptr;
            blocker = record.get();
            *target_id = 0;
        }
    }
    return best;
}
