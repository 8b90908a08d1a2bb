#pragma once
// ImGuiContext: the game's immediate-mode GUI. Every frame its owner calls StartFrame once, then one
// widget call per visible element, each naming its widget by a 64-bit id of the caller's choosing; a
// call queues draw commands on the one shared queue (flushed by the game's draw, imgui_draw_queue.h)
// and answers at once what the mouse did to the widget. The context keeps a small record per id, which
// lives while the id is called at least once per frame.
//
// Each context is a GameMouseListener: a left or right press on one of its clickable widgets is
// consumed, so it never reaches listeners of a larger priority number (the player's controls).
// Main thread only.

#include "ui/game_mouse.h"
#include "ui/gui_environment.h"
#include "ui/imgui_types.h"
#include "zoru/fileio/hot_reloader.h"

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

struct ImGuiCachedText;

namespace zoru {
class FileSystem;
}

// [SECTION] State of one context
struct ImGuiContextImpl : public GameMouseListener, public kuvo::IHotloaderListener
{
    ImGuiContextImpl(int priority, const std::string& name);
    ~ImGuiContextImpl() override;

    bool OnMouseMove(const zoru::MousePos& position) override;
    bool OnMouseDown(const zoru::MousePos& position, uint32_t bit) override;
    bool OnMouseUp(const zoru::MousePos& position, uint32_t bit) override;

    // A change notification empties the GUI image cache of its file images (at the end of the next
    // flush, when no queued command points into it), so each is loaded anew on its next use. The context
    // registers no file with the hot loader by itself: whoever registers files with it decides.
    void OnFileChanged(const std::string& name) override;

    // The record of an id, made on first use (or after its removal was requested: created is then
    // true); every call stores the rectangle, depth, flags and drop callback and marks it used.
    ImGuiWidget& GetWidget(uint64_t id, const GuiVec2& min, const GuiVec2& max, float depth, uint32_t flags,
                           ImGuiDropCallback drop_callback, bool* created);
    ImGuiWidget* FindWidget(uint64_t id);

    // [SECTION] Queue operations (imgui_draw_queue.cpp)
    void DrawSprite(as::Sprite* sprite, const GuiVec2& position, const kuvo::CColorFloat& colour, float depth,
                    const GuiVec2& scale, float rotation);
    void DrawRect(float x, float y, float w, float h, const std::string& image, float alpha, float depth);
    void DrawLine(float x, float y, float dx, float dy, const kuvo::CColorFloat& colour, float depth);
    void DrawVertices(as::Sprite* sprite, float depth, int32_t first_vertex, int32_t vertex_count);
    // The cached text of a text in a font (imgui_text.cpp).
    ImGuiCachedText& MeasureText(const std::string& text, const ImGuiFontRef& font, float scale);
    float StyleAlpha() const { return styles.back().alpha * global_alpha; }

    std::map<uint64_t, std::unique_ptr<ImGuiWidget>> widgets;
    int32_t frame = 0;
    int32_t last_started_frame = INT32_MIN;
    float scale = 1.0f;
    float text_scale = 1.0f;
    GuiVec2 internal_size{1280.0f, 720.0f}; // of the last frame step
    float window_width = 1280.0f;
    GuiVec2 mouse{0.0f, 0.0f};
    GuiVec2 last_mouse{0.0f, 0.0f};
    bool press_pending = false;
    int32_t press_frame = -1;
    bool left_held = false;
    bool clicked = false;  // a left press on a clickable widget in this frame
    bool released = false; // the left button went up without ending a drag: the click
    bool double_clicked = false;
    bool right_clicked = false;
    bool hover_taken = false;
    double first_press_time = -1.0;
    int32_t click_count = 0;
    int32_t first_click_frame = 0;
    bool suppress_next_release = false;
    float global_alpha = 1.0f;
    std::vector<ImGuiStyle> styles{ImGuiStyle{}};
    std::vector<ImGuiLayoutGroup> layout_groups;
    std::vector<ImGuiAutoBox> auto_boxes;
    ImGuiTheme theme;

    // [SECTION] Drag and drop
    uint64_t drag_candidate = 0;
    bool drag_armed = false;
    bool drag_active = false;
    GuiVec2 drag_start{0.0f, 0.0f};
    GuiVec2 grab_offset{0.0f, 0.0f};
    GuiVec2 drop_position{0.0f, 0.0f};
    bool mouse_drag = false;
    bool gamepad_drag = false;
    bool start_drag_now = false;
    bool force_drag_end = false;
    bool cancel_drag = false;
    bool gamepad_drop_requested = false;

    // [SECTION] Gamepad navigation
    bool gamepad_connected = false;
    bool navigation_allowed = false;
    bool gamepad_mode = false;
    uint64_t focus_id = 0;
    uint64_t gamepad_hovered_id = 0;
    bool focus_moved = false;
    bool held_up = false, held_down = false, held_left = false, held_right = false, held_back = false;
    bool gamepad_input_seen = false;
    int32_t dpad_press_frames[4][4]; // [slot][left, right, up, down]
    int32_t stick_press_frame = -1;
    int32_t repeat_delay = 12;
    int32_t repeat_countdown = 12;
    GuiVec2 cursor_position{0.0f, 0.0f};

    // [SECTION] Slider and item slots
    uint64_t held_slider = 0;
    float slider_grab_offset = 0.0f;
    int32_t last_slot_click_frame = 0;
    ImGuiCurrentGrid current_grid;
    // Item slots that stay where they were last dragged to (or drawn) while their new cell settles:
    // the position and the last frame of the hold, by widget id.
    std::map<uint64_t, std::pair<GuiVec2, int32_t>> held_positions;
    // The frame of the last press on one of the context's clickable widgets.
    int32_t last_interaction_frame = INT32_MIN / 2;
};

// [SECTION] The handle
class ImGuiContext
{
public:
    ImGuiContext(int priority, const std::string& name);
    ~ImGuiContext();
    ImGuiContext(const ImGuiContext&) = delete;
    ImGuiContext& operator=(const ImGuiContext&) = delete;

    ImGuiContextImpl& Impl() { return *mImpl; }

    // The frame step; option bit 0 allows gamepad navigation. The second form takes the platform's
    // state from the caller.
    void StartFrame(int options);
    void StartFrame(int options, const GuiPlatformInput& input);

    // [SECTION] Records
    ImGuiWidget& GetWidgetRecord(uint64_t id, bool* created);
    // The record survives two frames longer than after a widget call.
    void KeepWidgetAlive(uint64_t id);
    // Requests the record's removal at the next frame step and takes it out of its grid; a column and
    // row, both 0 or more, become its cell.
    void ResetWidget(uint64_t id, int32_t column, int32_t row);
    // An item slot swapped or sent elsewhere stays at its last drag position (where it is drawn, when it
    // was never dragged) for the next two frames, so it moves off from there and not from its old cell.
    void HoldWidgetPosition(uint64_t id);
    bool IsDragActive() const { return mImpl->drag_active; }
    void EndDragWithoutDrop();
    void SuppressNextRelease() { mImpl->suppress_next_release = true; }
    ImGuiTheme& GetTheme() { return mImpl->theme; }
    void SetAlpha(float alpha) { mImpl->global_alpha = alpha; }
    uint64_t SetDefaultFocus(uint64_t id);
    // The screen in GUI units: the internal size divided by the scale.
    GuiVec2 GetVirtualScreenSize() const;

    // [SECTION] Text widgets
    ImGuiWidgetResult Button(uint64_t id, float x, float y, const std::string& text, uint32_t flags,
                             float depth, float scale, const ImGuiFontRef& font,
                             const kuvo::CColorFloat& colour);
    // Translated, not clickable; one button per line (newlines outside double quotes split).
    ImGuiWidgetResult Text(uint64_t id, float x, float y, const std::string& text, uint32_t flags,
                           float depth, float scale, const ImGuiFontRef& font,
                           const kuvo::CColorFloat& colour);
    // Width and height of a possibly multi-line text after translation.
    GuiVec2 GetTextDimensions(const std::string& text, float scale, const ImGuiFontRef& font,
                              float line_spacing);
    // The translated text as lines no wider than `width` GUI units: broken at its own newlines, then
    // at spaces by the rule a font's text box lays out with, so a word wider than the width keeps a
    // line of its own. A line broken at a space ends without it.
    std::vector<std::string> WrapText(const std::string& text, float width, const ImGuiFontRef& font);

    // [SECTION] Image widgets and the bar
    ImGuiWidgetResult ImageRect(uint64_t id, float x, float y, float w, float h, const std::string& image,
                                float alpha, float depth, uint32_t flags, const std::string& hover_image);
    ImGuiWidgetResult ImageSprite(uint64_t id, float x, float y, float w, float h, as::Sprite* sprite,
                                  float alpha, float depth, float scale, uint32_t flags, float rotation);
    ImGuiWidgetResult ImageFile(uint64_t id, float x, float y, const std::string& image, float alpha,
                                float depth, float scale, uint32_t flags, float rotation);
    // A nine-piece frame around the rectangle.
    ImGuiWidgetResult Image(uint64_t id, float x, float y, float w, float h, const std::string& image,
                            float alpha, float depth, uint32_t flags, const std::string& hover_image);
    ImGuiWidgetResult ImageThreeSlice(float x, float y, float w, float h, const std::string& image,
                                      float alpha, float depth);
    ImGuiWidgetResult ProgressBar(float x, float y, uint32_t flags, float value, float maximum, float change,
                                  float change_alpha, float width_per_unit, float height,
                                  const std::string& fill_image, const std::string& decrease_image,
                                  const std::string& increase_image, const std::string& background_image,
                                  float alpha, float depth);
    ImGuiWidgetResult Slider(uint64_t id, float x, float y, float track_width, const std::string& label,
                             float* value, float minimum, float maximum, float default_value,
                             float display_factor, uint32_t flags, float depth,
                             const kuvo::CColorFloat& colour);

    // An item's icon: eases to its place, grows under the pointer, can be picked up and dropped, clicks
    // by the mouse or by one of two keys (scancodes, 0 none); a label to its right, a highlight over it.
    // Width and height 0 take the sprite's size; colour packs red in the lowest byte. Inside a current
    // grid the slot takes a cell from it: the cell (may be null) is the caller's, read and written, and
    // the slot then stands, is hovered and takes drops on the whole cell.
    ImGuiWidgetResult ItemSlot(uint64_t id, float x, float y, float w, float h, as::Sprite* sprite,
                               const std::string& label, GuiCell* cell, uint32_t flags, float depth,
                               int32_t extra_value, ImGuiDropCallback drop_callback, bool highlight, int key,
                               int second_key, uint32_t colour);
    ImGuiWidgetResult ItemSlotFile(uint64_t id, float x, float y, const std::string& image,
                                   const std::string& label, GuiCell* cell, uint32_t flags, float depth,
                                   int32_t extra_value, ImGuiDropCallback drop_callback, bool highlight,
                                   int key, int second_key, uint32_t colour);
    int32_t GetLastSlotClickFrame() const { return mImpl->last_slot_click_frame; }
    // The frames (the context's own count) since the last press on one of its clickable widgets.
    int32_t FramesSinceLastInteraction() const { return mImpl->frame - mImpl->last_interaction_frame; }

    // [SECTION] The current grid, which the item slots after it ask for their cells
    void SetCurrentGrid(uint64_t id, ImGuiCurrentGrid::RequestCell request_cell,
                        ImGuiCurrentGrid::CellPosition cell_position);
    void ClearCurrentGrid() { mImpl->current_grid = ImGuiCurrentGrid{}; }

    // [SECTION] Placement and layouts
    // Applies alignment and the current layout to the position and grows the open auto-box.
    void PlaceWidget(GuiVec2& position, float w, float h, uint32_t flags);
    void LayoutBegin(int32_t type, float x, float y, float spacing_x, float spacing_y);
    void LayoutEnd();
    void LayoutAddHorizontalSpacing();
    void LayoutAddVerticalSpacing();
    void LayoutAddVerticalOffset(float amount);
    void LayoutPushGroup(bool enabled);
    void LayoutPopGroup();
    void LayoutSetGroupEnabled(bool enabled);
    void BeginAutoBox();
    // Pops the box and draws it with the image and a margin; a non-zero centre x makes it symmetric.
    ImGuiWidgetResult EndAutoBox(float depth, float margin, float centre_x, const std::string& image);
    // The same rectangle as a nine-piece frame (no widget record); the hover image stands in for the
    // image while the pointer is on the free rectangle, when it is named.
    ImGuiWidgetResult EndAutoBoxImage(float depth, float margin, float centre_x, const std::string& image,
                                      const std::string& hover_image);
    // Anchor 0 left, 1 right, 2 top, 3 bottom; the other coordinate is the screen centre.
    GuiVec2 GetAnchoredPosition(int anchor, float percent) const;
    GuiVec2 GetPositionFromPercent(int horizontal_anchor, int vertical_anchor, float horizontal_percent,
                                   float vertical_percent) const;

    // [SECTION] Style stack
    void PushStyle();
    void PopStyle();
    // Top style's alpha from a timer in the id's record, moving by speed per call.
    void FadeIn(uint64_t id, float speed, float delay, bool restart);
    void PopInScale(uint64_t id, float step, bool restart);

private:
    void FrameScale(const GuiPlatformInput& input);
    void FrameClicks(const GuiPlatformInput& input, bool left_released);
    void FrameRelease(bool left_released);
    // Step 5 of the button: hover, clicks, the drag request.
    void ButtonReactions(uint64_t id, ImGuiWidget& record, uint32_t flags, ImGuiWidgetResult& result,
                         bool& entered);

    std::unique_ptr<ImGuiContextImpl> mImpl;
};

// The widget alpha of the flags: fade in (restarting at 0 when asked), pulse and half alpha.
float GetWidgetFadeAlpha(ImGuiWidget& record, uint32_t flags, bool restart);
// Drag start and update, drag end, and the drop search (imgui_drag.cpp).
void UpdateDrag(ImGuiContextImpl& context);
void EndDrag(ImGuiContextImpl& context, bool from_gamepad_or_force);
ImGuiWidget* FindDropTarget(ImGuiContextImpl& context, const GuiVec2& point, const ImGuiWidget* source,
                            uint64_t* target_id, bool* over_any);
// Gamepad navigation step (imgui_gamepad.cpp).
void RunGamepadNavigation(ImGuiContextImpl& context, const GuiPlatformInput& input, bool fresh);
