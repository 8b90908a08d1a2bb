// The context's records, its frame step and its mouse handlers.
#include "ui/imgui_context.h"

#include "ui/imgui_draw_queue.h"

#include <algorithm>
#include <cmath>

namespace {

constexpr uint32_t kLeftBit = 1;
constexpr uint32_t kRightBit = 2;

// kHoverOnly outweighs kNotClickable: a record with both flags still takes presses in OnMouseDown.
bool IsClickable(const ImGuiWidget& record)
{
    return (record.flags & ImGuiFlags::kNotClickable) == 0 || (record.flags & ImGuiFlags::kHoverOnly) != 0;
}

} // namespace

bool ImGuiWidget::Contains(float x, float y) const
{
    return IsPointInRect(x0, y0, x1, y1, x, y);
}

// All four edges count as inside, so two rectangles that share an edge both contain the points on
// it.
bool IsPointInRect(float x0, float y0, float x1, float y1, float x, float y)
{
    return x0 <= x && x <= x1 && y0 <= y && y <= y1;
}

// Red lands in the lowest byte and alpha in the highest, and fractions are cut off: (1, 0.5, 0, 1)
// gives 255, 127, 0, 255, packed as 0xFF007FFF.
uint32_t PackGuiColour(const kuvo::CColorFloat& colour)
{
    auto byte = [](float value) { return static_cast<uint32_t>(static_cast<int>(value * 255.0f)) & 0xffu; };
    return byte(colour.r) | (byte(colour.g) << 8) | (byte(colour.b) << 16) | (byte(colour.a) << 24);
}

// [SECTION] Records

ImGuiWidget* ImGuiContextImpl::FindWidget(uint64_t id)
{
    auto found = widgets.find(id);
    return found == widgets.end() ? nullptr : found->second.get();
}

ImGuiWidget& ImGuiContextImpl::GetWidget(uint64_t id, const GuiVec2& min, const GuiVec2& max, float depth,
                                         uint32_t flags, ImGuiDropCallback drop_callback, bool* created)
{
    std::unique_ptr<ImGuiWidget>& slot = widgets[id];
    bool made = false;
    if (!slot) {
        slot = std::make_unique<ImGuiWidget>();
        made = true;
    } else if (slot->removal_requested) {
        // Stays in place until the next frame step erases it, but reads as new.
        made = true;
    }
    ImGuiWidget& record = *slot;
    if (made) {
        record.fade = 1.0f;
        record.pop = 1.0f;
    }
    // Must run before the assignments below, while the record still holds the values of its
    // previous call.
    record.ShiftFrameState();
    record.x0 = min.x;
    record.y0 = min.y;
    record.x1 = max.x;
    record.y1 = max.y;
    record.depth = depth;
    record.flags = flags;
    record.drop_callback = std::move(drop_callback);
    record.last_used_frame = frame;
    record.call_frame = frame;
    if (created) {
        *created = made;
    }
    return record;
}

ImGuiContextImpl::ImGuiContextImpl(int priority, const std::string& name) : GameMouseListener(priority, name)
{
}

ImGuiContextImpl::~ImGuiContextImpl() = default;

void ImGuiContextImpl::OnFileChanged(const std::string& /*name*/)
{
    RequestGuiImageReload();
}

ImGuiContext::ImGuiContext(int priority, const std::string& name)
    : mImpl(std::make_unique<ImGuiContextImpl>(priority, name))
{
    for (auto& slot : mImpl->dpad_press_frames) {
        std::fill(std::begin(slot), std::end(slot), -1);
    }
    // A context may draw before its first frame step (the game log over the start-up screens): it takes
    // its window's scale at once. At one internal pixel a unit, a window smaller than the internal screen
    // would drop the pixel font's one-pixel strokes.
    if (IsGuiWindowOpen()) {
        FrameScale(ReadGuiInput());
    }
}

ImGuiContext::~ImGuiContext() = default;

// This goes through GetWidget with an empty rectangle, depth 0, no flags and no drop callback, so
// it overwrites those values in an existing record. It also counts as a use in the current frame.
ImGuiWidget& ImGuiContext::GetWidgetRecord(uint64_t id, bool* created)
{
    return mImpl->GetWidget(id, {0.0f, 0.0f}, {0.0f, 0.0f}, 0.0f, 0, {}, created);
}

void ImGuiContext::KeepWidgetAlive(uint64_t id)
{
    if (ImGuiWidget* record = mImpl->FindWidget(id)) {
        record->removal_requested = false;
        // Dated two frames ahead to outlive missed calls: kept in frame 100, the record is dated
        // 102 and, with a step every frame, is erased by the step that begins frame 104. A pending
        // removal is cancelled as well.
        record->last_used_frame = mImpl->frame + 2;
    }
}

// Only marks the record; StartFrame erases it at the next step, so references to it hold until
// then. A negative column or row leaves the stored cell unchanged.
void ImGuiContext::ResetWidget(uint64_t id, int32_t column, int32_t row)
{
    ImGuiWidget* record = mImpl->FindWidget(id);
    if (!record) {
        return;
    }
    record->placed = false;
    record->removal_requested = true;
    record->parent_id = 0;
    if (column >= 0 && row >= 0) {
        record->cell_x = column;
        record->cell_y = row;
    }
}

// Frames, after the one of the call, for which a held slot keeps its position.
constexpr int32_t kHoldFrames = 2;

// The position is kept apart from the record, under the same id, so it outlasts a reset or erased
// record. A dragged widget is held where the drag has it, not at its smoothed place.
void ImGuiContext::HoldWidgetPosition(uint64_t id)
{
    const ImGuiWidget* record = mImpl->FindWidget(id);
    if (!record) {
        return;
    }
    const bool was_dragged = record->dragged || record->drag_begin_frame != 0;
    const GuiVec2 at = was_dragged ? record->drag_position : record->smoothed_position;
    mImpl->held_positions[id] = {at, mImpl->frame + kHoldFrames};
}

// Nothing ends at once: the next StartFrame acts on the flags, where FrameRelease closes the drag
// without a button release, and then clears both.
void ImGuiContext::EndDragWithoutDrop()
{
    mImpl->force_drag_end = true;
    mImpl->cancel_drag = true;
}

// Returns the focus that was already there, or 0 when this call has just set it or found no
// record. The pointer moves to the widget's centre but last_mouse does not change, so gamepad mode
// lasts until FrameClicks reads a different mouse position.
uint64_t ImGuiContext::SetDefaultFocus(uint64_t id)
{
    ImGuiContextImpl& c = *mImpl;
    if (!c.navigation_allowed || c.focus_id != 0) {
        return c.focus_id;
    }
    if (ImGuiWidget* record = c.FindWidget(id)) {
        c.focus_id = id;
        c.gamepad_hovered_id = id;
        c.mouse = record->Centre();
        c.gamepad_mode = true;
    }
    return 0;
}

// The internal size in GUI units: 1280 by 720 at scale 2 gives 640 by 360.
GuiVec2 ImGuiContext::GetVirtualScreenSize() const
{
    return {mImpl->internal_size.x / mImpl->scale, mImpl->internal_size.y / mImpl->scale};
}

// [SECTION] Frame step

void ImGuiContext::StartFrame(int options)
{
    StartFrame(options, ReadGuiInput());
}

// The order matters. Records expire against the old frame number, the scale is set before
// FrameClicks divides the mouse position by it, and drags are updated before FrameRelease may end
// them. One-step requests are cleared last, after the steps that read them.
void ImGuiContext::StartFrame(int options, const GuiPlatformInput& input)
{
    ImGuiContextImpl& c = *mImpl;
    c.held_up = c.held_down = c.held_left = c.held_right = c.held_back = false;
    c.gamepad_input_seen = false;
    c.navigation_allowed = false;

    // Records not called since the previous frame step (the frame number is still that step's).
    std::vector<uint64_t> expired;
    // A record used in frame 100 but not in 101 is erased by the step that begins frame 102, when
    // c.frame is still 101. Ids are collected first because erasing inside this loop would
    // invalidate its iterator.
    for (const auto& [id, record] : c.widgets) {
        if (record->last_used_frame < c.frame || record->removal_requested) {
            expired.push_back(id);
        }
    }
    for (uint64_t id : expired) {
        ResetWidget(id, -1, -1);
        c.widgets.erase(id);
    }

    FrameScale(input);
    c.frame = input.frame;
    // Compared with the new frame number: a hold made in frame 100 ends at 102 and is dropped by
    // the step of frame 103.
    std::erase_if(c.held_positions, [&c](const auto& hold) { return hold.second.second < c.frame; });
    const bool left_released = input.left_just_up;
    FrameClicks(input, left_released);

    c.gamepad_connected = std::any_of(input.gamepads.begin(), input.gamepads.end(),
                                      [](const GuiGamepad& pad) { return pad.connected; });
    c.navigation_allowed = c.gamepad_connected && (options & 1) != 0;
    if (c.navigation_allowed && !c.mouse_drag) {
        // True when at least one frame passed without a step: last step 10 and now 12 is fresh, 10
        // and 11 is not.
        const bool fresh = c.last_started_frame < c.frame - 1;
        RunGamepadNavigation(c, input, fresh);
    }
    UpdateDrag(c);
    FrameRelease(left_released);

    c.force_drag_end = false;
    c.cancel_drag = false;
    c.gamepad_drop_requested = false;
    c.hover_taken = false;
    // Set after FrameRelease has run, so it swallows the release of a later step, which would
    // otherwise report a plain release after the double click.
    if (c.double_clicked) {
        c.suppress_next_release = true;
    }
    // Old presses fade one per step: a single press in frame 100 is forgotten at frame 104, so a
    // slow second press does not add up to two.
    if (c.frame - c.first_click_frame > 3 && c.click_count > 0) {
        c.click_count -= 1;
    }
    c.last_started_frame = c.frame;
}

void ImGuiContext::FrameScale(const GuiPlatformInput& input)
{
    ImGuiContextImpl& c = *mImpl;
    const GuiEnvironment& environment = GetGuiEnvironment();
    const float half = environment.gui_half_size ? 0.5f : 1.0f;
    float scale = c.theme.scale * half;
    if (environment.snap_to_nearest_integer_scale && input.internal_size.x > 0.0f) {
        // v is the number of window pixels per GUI unit, rounded down to a whole number. With a
        // theme scale of 2, a 1600 pixel window and a 1280 internal width, v is 2.5 and p is 2, so
        // the scale becomes 0.8 * 2 = 1.6 and a unit covers exactly 2 window pixels.
        const float v = scale * input.window_width / input.internal_size.x;
        const float p = std::floor(v);
        if (v > 0.0f) {
            scale = (p / v) * c.theme.scale * half;
        }
        // Below one window pixel per unit there is no whole pixel to snap to: texts keep their size.
        c.text_scale = p > 0.0f ? 1.0f / p : 1.0f;
    }
    // The mouse position and the virtual screen size are divided by the scale, so it must not be
    // 0.
    if (scale == 0.0f) {
        scale = 0.001f;
    }
    c.scale = scale;
    c.internal_size = input.internal_size;
    c.window_width = input.window_width;
}

void ImGuiContext::FrameClicks(const GuiPlatformInput& input, bool /*left_released*/)
{
    ImGuiContextImpl& c = *mImpl;
    const GuiVec2 new_mouse{input.mouse.x / c.scale, input.mouse.y / c.scale};
    // OnMouseDown stores press_frame only for a press on a clickable record, so a press on empty
    // screen is no click here. The right button below is read straight from the platform.
    c.clicked = !c.gamepad_drag && c.press_frame == c.frame;
    if (c.clicked) {
        c.last_interaction_frame = c.frame;
    }
    c.right_clicked = !c.gamepad_drag && input.right_just_down;
    c.released = false;
    c.double_clicked = false;
    // A moved mouse takes control back from the gamepad and forgets the first press, so both
    // presses of a double click timed here need a still pointer. During a gamepad drag the
    // movement is ignored.
    if ((new_mouse.x != c.last_mouse.x || new_mouse.y != c.last_mouse.y) && !c.gamepad_drag) {
        c.mouse = new_mouse;
        c.last_mouse = new_mouse;
        c.gamepad_mode = false;
        c.first_press_time = -1.0;
        c.gamepad_hovered_id = 0;
    }
    // Focus on an erased record is dropped; otherwise SetDefaultFocus would keep returning the
    // dead id and never choose a new widget.
    if (c.focus_id != 0 && !c.FindWidget(c.focus_id)) {
        c.focus_id = 0;
    }
    // The span grows with slow frames: after a frame of 0.5 seconds it is 0.6 instead of the
    // default 0.35, so two presses one frame apart still pair up.
    const double window = std::max(static_cast<double>(GetGuiEnvironment().double_click_max_span_seconds),
                                   1.2 * input.last_frame_time);
    if (input.left_just_down) {
        if (c.first_press_time < 0.0) {
            c.first_press_time = input.time;
        } else if (input.time - c.first_press_time <= window) {
            c.double_clicked = true;
        }
    }
    // Catches two presses that arrive between two steps, which left_just_down can show only as
    // one.
    if (c.click_count >= 2) {
        c.double_clicked = true;
        c.click_count = 0;
    }
    // One step reports either a click or a double click, not both.
    if (c.double_clicked) {
        c.clicked = false;
    }
    if (c.first_press_time > 0.0 && input.time - c.first_press_time > window) {
        c.first_press_time = -1.0;
    }
}

// A mouse release, a gamepad drop or a forced end closes the drag; a mouse release during a
// gamepad drag does not. released is reported only when no drag was active and no double click had
// claimed the release.
void ImGuiContext::FrameRelease(bool left_released)
{
    ImGuiContextImpl& c = *mImpl;
    const bool mouse_release = left_released && !c.gamepad_drag;
    if (mouse_release || c.gamepad_drop_requested || c.force_drag_end) {
        if (c.drag_active) {
            EndDrag(c, !mouse_release);
        } else if (c.suppress_next_release) {
            c.suppress_next_release = false;
        } else {
            c.released = true;
        }
        c.drag_candidate = 0;
        c.drag_armed = false;
        c.drag_active = false;
        c.mouse_drag = false;
        c.gamepad_drag = false;
    }
    // Outside the block above, so a slider is let go even when the release came during a gamepad
    // drag.
    if (left_released) {
        c.held_slider = 0;
    }
}

// [SECTION] Mouse handlers

bool ImGuiContextImpl::OnMouseMove(const zoru::MousePos& /*position*/)
{
    // Movement breaks a run of presses counted for a double click; the event itself is passed on
    // to the other listeners.
    click_count = 0;
    return false;
}

bool ImGuiContextImpl::OnMouseDown(const zoru::MousePos& position, uint32_t bit)
{
    if (bit != kLeftBit && bit != kRightBit) {
        return false;
    }
    const float x = position.x / scale;
    const float y = position.y / scale;
    for (const auto& [id, record] : widgets) {
        if (!IsClickable(*record) || !record->Contains(x, y)) {
            continue;
        }
        // The frame member still holds the number of the last step, while FrameClicks compares
        // press_frame with the number the coming step reads, so the current one is fetched here.
        const int32_t platform_frame = ReadGuiInput().frame;
        if (bit == kLeftBit && !gamepad_drag) {
            press_frame = platform_frame;
            left_held = true;
        }
        press_pending = true;
        if (click_count == 0) {
            first_click_frame = platform_frame;
        }
        click_count += 1;
        return true;
    }
    return false;
}

bool ImGuiContextImpl::OnMouseUp(const zoru::MousePos& position, uint32_t bit)
{
    if (bit != kLeftBit && bit != kRightBit) {
        return false;
    }
    // Done before the early return, so the button does not stay held when this context has no
    // press pending.
    if (bit == kLeftBit) {
        left_held = false;
    }
    if (!press_pending) {
        return false;
    }
    press_pending = false;
    const float x = position.x / scale;
    const float y = position.y / scale;
    // A release is consumed only after a press this context took, and only over one of its
    // records; here records that are not clickable count too.
    return std::any_of(widgets.begin(), widgets.end(),
                       [x, y](const auto& entry) { return entry.second->Contains(x, y); });
}
