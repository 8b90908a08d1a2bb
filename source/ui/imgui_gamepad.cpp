// Gamepad navigation: the d-pad or a stick moves a focus from widget to widget, A confirms, B picks up
// or sets down; held directions repeat after 12, 8, 4, 3, 3 ... frames. The GUI mouse position follows
// the focus, so every widget's ordinary hover test sees it, and a marker sprite rides on it.
#include "game_utils/actionscript/sprite.h"
#include "ui/imgui_context.h"
#include "ui/imgui_draw_queue.h"

#include <algorithm>
#include <cmath>
#include <vector>

namespace {

constexpr float kStickDeadZone = 0.45f;
constexpr int32_t kRepeatStart = 12;
constexpr int32_t kRepeatStep = 4;
constexpr int32_t kRepeatShortest = 3;

constexpr const char* kCursorImage = "data/ui_gfx/mouse_cursor.png";
constexpr float kCursorDepth = -999999.0f; // above every widget
constexpr float kCursorFollow = 0.7f;      // share of the way to its target covered per frame
constexpr float kCursorOffset = 6.0f;      // half the marker: centred on the focus

struct Move
{
    bool requested = false;
    GuiVec2 direction{0.0f, 0.0f};
};

// Called while no direction is held, and while a widget takes the stick itself, so that the next
// hold starts with the full delay.
void ResetRepeat(ImGuiContextImpl& c)
{
    c.repeat_delay = kRepeatStart;
    c.repeat_countdown = kRepeatStart;
}

// Each held direction counts as pressed anew once the countdown runs out.
void StepRepeat(ImGuiContextImpl& c)
{
    c.repeat_countdown -= 1;
    if (c.repeat_countdown > 0) {
        return;
    }
    // With the countdown at 12 before press frame F, it reaches 0 on F+11; clearing the press
    // frames there makes the still-held direction look new on F+12. The delay then shrinks to 8, 4
    // and 3, so further moves fall on F+20, F+24 and F+27.
    c.repeat_delay = std::max(c.repeat_delay - kRepeatStep, kRepeatShortest);
    c.repeat_countdown = c.repeat_delay;
    c.stick_press_frame = -1;
    for (auto& slot : c.dpad_press_frames) {
        std::fill(std::begin(slot), std::end(slot), -1);
    }
}

// Press frames are kept per pad, so a direction held on one pad does not hide a press on another.
// If several directions are new in the same frame, the last one checked wins: left and up together
// move up.
void ReadDpad(ImGuiContextImpl& c, const GuiGamepad& pad, int slot, Move& move)
{
    const bool held[4] = {pad.dpad_left, pad.dpad_right, pad.dpad_up, pad.dpad_down};
    const GuiVec2 directions[4] = {{-1.0f, 0.0f}, {1.0f, 0.0f}, {0.0f, -1.0f}, {0.0f, 1.0f}};
    bool* flags[4] = {&c.held_left, &c.held_right, &c.held_up, &c.held_down};
    for (int i = 0; i < 4; ++i) {
        int32_t& press_frame = c.dpad_press_frames[slot][i];
        if (!held[i]) {
            if (press_frame != c.frame) {
                press_frame = -1;
            }
            continue;
        }
        *flags[i] = true;
        if (press_frame == -1) {
            press_frame = c.frame;
            move.requested = true;
            move.direction = directions[i];
        }
    }
}

// Rates a point by cosine cubed over squared distance, doubled within about 26 degrees of the
// direction, which must be a unit vector. Pressing right from (0, 0), a point at (100, 0) gets
// 2/10000 = 0.0002 and one at (50, 50) about 0.35/5000 = 0.00007, so the farther but straighter
// one wins. Cubing keeps the sign, so points behind score below zero.
float Score(const GuiVec2& origin, const GuiVec2& direction, const GuiVec2& point)
{
    const GuiVec2 v{point.x - origin.x, point.y - origin.y};
    const float d2 = v.x * v.x + v.y * v.y;
    const float length = std::sqrt(d2);
    const float cosine = length > 0.0f ? (direction.x * v.x + direction.y * v.y) / length : 0.0f;
    // Closer than 4 units the cosine itself is the score, which avoids dividing by almost nothing.
    // A point exactly at the origin gets 0 and so cannot be chosen.
    if (d2 < 16.0f) {
        return cosine;
    }
    const float score = cosine * cosine * cosine / d2;
    return cosine > 0.9f ? score * 2.0f : score;
}

// Measures from the GUI mouse, not from the focused widget's centre, so a carried item continues
// from the cell it is over. On success focus, marker and mouse change together; otherwise they
// stay as they were.
void MoveFocus(ImGuiContextImpl& c, const GuiVec2& direction)
{
    float best_score = -1.0f;
    uint64_t best_id = 0;
    GuiVec2 best_point{0.0f, 0.0f};
    const auto consider = [&](uint64_t id, const GuiVec2& point) {
        const float score = Score(c.mouse, direction, point);
        if (score > best_score) {
            best_score = score;
            best_id = id;
            best_point = point;
        }
    };
    std::vector<GuiVec2> cells;
    for (const auto& [id, record] : c.widgets) {
        if (record->free_cells) {
            // A grid offers its free cells, and only to an item the gamepad carries.
            if (c.gamepad_drag) {
                cells.clear();
                record->free_cells(cells);
                for (const GuiVec2& cell : cells) {
                    consider(id, cell);
                }
            }
            continue;
        }
        // Grids were dealt with above, so a focused grid still offers its cells and an item can
        // step from cell to cell within it.
        if (id == c.focus_id) {
            continue;
        }
        if ((record->flags & ImGuiFlags::kNotClickable) && !(record->flags & ImGuiFlags::kInteractiveImage)) {
            continue;
        }
        const GuiVec2 point = record->Centre();
        if (c.drag_active) {
            uint64_t target = 0;
            bool over = false;
            if (!FindDropTarget(c, point, c.FindWidget(c.drag_candidate), &target, &over)) {
                continue;
            }
        }
        consider(id, point);
    }
    // Scores of zero or less lie sideways or behind; with nothing ahead, the focus stays put
    // rather than wrapping round.
    if (best_score <= 0.0f || best_id == 0) {
        return;
    }
    c.focus_id = best_id;
    c.gamepad_hovered_id = best_id;
    c.focus_moved = true;
    c.mouse = best_point;
}

// The virtual cursor stays on the focused widget when it moves (a panel sliding in, a row scrolling), so
// that a confirm still lands on it; while a dragged item rides along, the cursor is the drag's own.
void FollowFocus(ImGuiContextImpl& c)
{
    const ImGuiWidget* focus = c.FindWidget(c.focus_id);
    if (focus && !c.gamepad_drag && !c.drag_active) {
        c.mouse = focus->Centre();
    }
}

void ConfirmAndBack(ImGuiContextImpl& c, bool activate, bool back)
{
    // This test must come before the drop below clears gamepad_drag; otherwise the A that sets an
    // item down would also count as a click on the focused widget.
    if (activate && c.focus_id != 0 && !c.gamepad_drag) {
        c.released = true;
    }
    if (back || (activate && c.gamepad_drag)) {
        if (c.gamepad_drag) {
            c.gamepad_drag = false;
            c.gamepad_drop_requested = true;
        } else if (c.focus_id != 0) {
            c.gamepad_drag = true;
            c.clicked = true;
            c.start_drag_now = true;
        }
        if (ImGuiWidget* focus = c.FindWidget(c.focus_id)) {
            if (focus->draggable) {
                c.drag_armed = true;
                c.drag_start = c.mouse;
                c.drag_candidate = c.focus_id;
            } else {
                c.right_clicked = true;
            }
        }
    }
    // Stands in for a mouse button kept down for as long as the item is carried.
    if (c.gamepad_drag) {
        c.left_held = true;
    }
}

// Eases towards the focus rather than jumping, so the eye can follow a move.
void QueueCursor(ImGuiContextImpl& c)
{
    if (!c.navigation_allowed || !c.gamepad_mode || !c.FindWidget(c.gamepad_hovered_id)) {
        return;
    }
    // Each call leaves 30% of the distance: 100 units off becomes 30, then 9, then 2.7.
    c.cursor_position.x += (c.mouse.x - kCursorOffset - c.cursor_position.x) * kCursorFollow;
    c.cursor_position.y += (c.mouse.y - kCursorOffset - c.cursor_position.y) * kCursorFollow;
    as::Sprite* sprite = GetGuiImage(kCursorImage);
    if (!sprite) {
        return;
    }
    sprite->Update(1.0f / 60.0f);
    c.DrawSprite(sprite, c.cursor_position, {1.0f, 1.0f, 1.0f, 1.0f}, kCursorDepth, {1.0f, 1.0f}, 0.0f);
}

} // namespace

// The pads are merged first, then the repeat clock runs, then the focus moves; confirm and back
// come after that so that they act on the new position. With fresh set, A and B presses are
// ignored while directions still count.
void RunGamepadNavigation(ImGuiContextImpl& c, const GuiPlatformInput& input, bool fresh)
{
    Move move;
    GuiVec2 stick{0.0f, 0.0f};
    bool activate = false;
    bool back = false;
    for (int slot = 0; slot < 4; ++slot) {
        const GuiGamepad& pad = input.gamepads[static_cast<size_t>(slot)];
        if (!pad.connected) {
            continue;
        }
        c.gamepad_input_seen = true;
        ReadDpad(c, pad, slot, move);
        activate = activate || (pad.a_just_down && !fresh);
        if (pad.b_just_down && !fresh) {
            c.held_back = true;
            back = true;
        }
        for (const GuiVec2& candidate : {pad.left_stick, pad.right_stick}) {
            if (candidate.x * candidate.x + candidate.y * candidate.y >
                stick.x * stick.x + stick.y * stick.y) {
                stick = candidate;
            }
        }
    }
    const bool any_dpad = c.held_left || c.held_right || c.held_up || c.held_down;
    const float stick_length = std::sqrt(stick.x * stick.x + stick.y * stick.y);
    if (move.requested) {
        StepRepeat(c);
    } else if (stick_length > kStickDeadZone) {
        const GuiVec2 unit{stick.x / stick_length, stick.y / stick_length};
        if (c.stick_press_frame == -1) {
            move = {true, unit};
            c.stick_press_frame = c.frame;
        }
        const ImGuiWidget* focus = c.FindWidget(c.focus_id);
        // A focused widget that takes sideways stick input gets the held flag instead of a focus
        // move. The repeat is reset each frame meanwhile, so turning the stick to vertical without
        // letting go waits out the full delay before the focus moves.
        if (focus && focus->horizontal_stick_input && std::fabs(unit.x) > std::fabs(unit.y)) {
            (unit.x < 0.0f ? c.held_left : c.held_right) = true;
            ResetRepeat(c);
            move.requested = false;
        } else {
            StepRepeat(c);
        }
    } else {
        // Back inside the dead zone the stick is re-armed, so its next push asks for a move at
        // once. A d-pad direction may still be held, and then the repeat keeps counting.
        c.stick_press_frame = -1;
        if (!any_dpad) {
            ResetRepeat(c);
        } else {
            StepRepeat(c);
        }
    }
    if (move.requested) {
        // Without a live focus widget there is nowhere to start from; the press then just turns
        // gamepad mode on.
        if (c.FindWidget(c.focus_id)) {
            MoveFocus(c, move.direction);
        }
        c.gamepad_mode = true;
    }
    if (c.gamepad_mode) {
        FollowFocus(c);
        ConfirmAndBack(c, activate, back);
    }
    QueueCursor(c);
}
