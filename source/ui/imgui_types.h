#pragma once
// The value types of the immediate-mode GUI: widget flags, the per-id widget record, the result of a
// widget call, the font reference of text widgets, the theme, layouts and the draw command.
// Positions and sizes are GUI units (internal pixels divided by the context's scale); a smaller depth
// is drawn on top.

#include "utils/math/color.h"
#include "utils/math/vector2.h"

#include <array>
#include <bitset>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace as {
class Sprite;
}

using GuiVec2 = kuvo::math::CVector2<float>;
using GuiCell = kuvo::math::CVector2<int>; // (column, row) of a grid

// [SECTION] Widget flags
namespace ImGuiFlags {
constexpr uint32_t kDraggable = 0x2;
constexpr uint32_t kNotClickable = 0x4;
constexpr uint32_t kHoverOnly = 0x8; // with kNotClickable: hovered and takes presses
constexpr uint32_t kSlotCancelsDoubleClick = 0x10;
constexpr uint32_t kSlotOutsideGrid = 0x20; // item slot: takes no cell of the current grid
constexpr uint32_t kSlotSnaps = 0x40;
constexpr uint32_t kInteractiveImage = 0x80;
constexpr uint32_t kDoubleClickIsClick = 0x100;
constexpr uint32_t kPlaceLeft = 0x400;
constexpr uint32_t kPlaceRight = 0x800;
constexpr uint32_t kPlaceAbove = 0x1000;
constexpr uint32_t kFollowLayout = 0x2000;
constexpr uint32_t kNoVerticalAdvance = 0x4000;
constexpr uint32_t kCentreX = 0x8000;
constexpr uint32_t kRightAlignX = 0x10000;
constexpr uint32_t kSlotNoHoverGrowth = 0x200000;
constexpr uint32_t kSlotWobbles = 0x400000;
constexpr uint32_t kFadeIn = 0x800000;
constexpr uint32_t kPopIn = 0x1000000;
constexpr uint32_t kPulse = 0x2000000;
constexpr uint32_t kHalfAlpha = 0x4000000;
constexpr uint32_t kSilent = 0x8000000;
constexpr uint32_t kAlwaysClicked = 0x10000000;
constexpr uint32_t kDisabledLook = 0x80000000;
} // namespace ImGuiFlags

// A slot grid's alignment value: with kGridAlignLeft its items stand at their cells' left edge rather
// than in the middle.
constexpr int32_t kGridAlignCentre = 0;
constexpr int32_t kGridAlignLeft = 1;

// The answer of a drop callback.
enum class ImGuiDropResponse : int { Accept = 0, Block = 1, Pass = 2 };

struct ImGuiWidget;
using ImGuiDropCallback = std::function<ImGuiDropResponse(ImGuiWidget*)>;

// [SECTION] Widget record: kept per id while the id is called at least once per frame.
struct ImGuiWidget
{
    float x0 = 0.0f, y0 = 0.0f, x1 = 0.0f, y1 = 0.0f;
    float depth = 0.0f;
    uint32_t flags = 0;
    bool placed = false;
    uint64_t parent_id = 0;
    int32_t last_used_frame = 0;
    bool removal_requested = false;
    int32_t last_activated_frame = -9999;
    bool hovered = false; // hover result of the previous call
    bool draggable = false;
    bool dragged = false;
    int32_t drag_frame = 0;
    GuiVec2 drag_position{0.0f, 0.0f};
    bool horizontal_stick_input = false;
    int32_t drag_begin_frame = 0;
    int32_t drop_frame = 0;
    uint64_t drop_target_id = 0;
    GuiVec2 drop_position{0.0f, 0.0f};
    int32_t received_frame = 0;
    ImGuiWidget* received_widget = nullptr;
    uint64_t received_id = 0;
    ImGuiDropCallback drop_callback;
    // Grids: appends the centres of their free cells, columns inner, rows outer. A gamepad carrying an
    // item aims at these rather than at the grid.
    std::function<void(std::vector<GuiVec2>& points)> free_cells;
    // Grids: the cells' count, size and alignment value, and the freeing of a cell that an item slot
    // leaves.
    bool grid = false;
    int32_t columns = 0, rows = 0;
    GuiVec2 cell_size{0.0f, 0.0f};
    int32_t alignment = kGridAlignCentre;
    std::function<void(GuiCell cell)> release_cell;
    as::Sprite* sprite = nullptr; // item slots: the icon (not owned)
    int32_t cell_x = -1, cell_y = -1;
    GuiVec2 cell_position{0.0f, 0.0f};
    GuiVec2 smoothed_position{0.0f, 0.0f}; // item slots: where the icon is drawn, easing to its target
    int32_t extra_value = 0;               // item slots: kept for the owner
    float fade = 1.0f;
    float pop = 1.0f;
    float fade_timer = 0.0f;
    float pop_timer = 0.0f;
    int32_t call_frame = 0;
    std::string label;
    // Eight pairs of sums that child widgets may add to, and their copy: every lookup of the record moves
    // the sums to the copy and starts them again at 0 (ShiftFrameState).
    std::array<std::array<float, 2>, 8> frame_values{};
    std::array<std::array<float, 2>, 8> previous_frame_values{};

    bool Contains(float x, float y) const;
    // The current pairs become the previous ones and the current ones read 0.
    void ShiftFrameState()
    {
        previous_frame_values = frame_values;
        frame_values = {};
    }
    GuiVec2 Centre() const { return {(x0 + x1) * 0.5f, (y0 + y1) * 0.5f}; }
};

// The grid that the item slots drawn after it take their cells from, until ImGuiContext::ClearCurrentGrid.
struct ImGuiCurrentGrid
{
    // Whether a slot may take the cell, which the grid may change; placed: the slot holds it already.
    using RequestCell = std::function<bool(GuiCell& cell, bool placed)>;
    // Where an item of the cell stands (the cell's top left).
    using CellPosition = std::function<GuiVec2(GuiCell cell)>;

    bool active = false;
    uint64_t id = 0;
    RequestCell request_cell;
    CellPosition cell_position;
};

// [SECTION] Result of every widget call
struct ImGuiWidgetResult
{
    bool clicked = false;
    bool double_clicked = false;
    bool right_clicked = false;
    bool hovered = false; // the mouse is over it and the hover was free
    bool dragging = false;
    GuiVec2 relative_mouse{0.0f, 0.0f};
    bool drag_began = false;
    bool dropped = false;
    uint64_t drop_target_id = 0;
    ImGuiWidget* received_widget = nullptr;
    float x = 0.0f, y = 0.0f, w = 0.0f, h = 0.0f;
    float drawn_x = 0.0f, drawn_y = 0.0f, drawn_w = 0.0f, drawn_h = 0.0f;
};

// The font of a text widget: an empty name is the language's default font (whose pixel flag then holds).
struct ImGuiFontRef
{
    std::string file;
    bool pixel_font = true;
};

struct ImGuiTheme
{
    std::string name;
    kuvo::CColorFloat text_colour{1.0f, 1.0f, 1.0f, 0.8f};
    kuvo::CColorFloat hover_colour{1.0f, 1.0f, 0.7f, 1.0f};
    kuvo::CColorFloat activated_colour{1.0f, 1.0f, 0.0f, 1.0f};
    kuvo::CColorFloat disabled_colour{0.8f, 0.8f, 0.8f, 0.75f};
    int32_t highlight_frames = 3;
    float scale = 2.0f;          // GUI units to internal pixels before adjustments
    float drag_threshold = 2.0f; // GUI units
};

// [SECTION] Layouts
namespace ImGuiLayoutKind {
constexpr int32_t kHorizontal = 1;
constexpr int32_t kVertical = 2;
constexpr int32_t kAnchored = 4;
constexpr int32_t kBackwards = 8;
} // namespace ImGuiLayoutKind

struct ImGuiLayout
{
    int32_t type = 0;
    GuiVec2 origin{0.0f, 0.0f};
    GuiVec2 cursor{0.0f, 0.0f};
    GuiVec2 spacing{0.0f, 0.0f};
    GuiVec2 extent{0.0f, 0.0f}; // largest (w + spacing x), (h + spacing y) placed in it
};

struct ImGuiLayoutGroup
{
    std::vector<ImGuiLayout> entries;
    bool enabled = true;
};

struct ImGuiAutoBox
{
    float min_x, min_y, max_x, max_y;
};

struct ImGuiStyle
{
    float alpha = 1.0f;
    float scale = 1.0f;
};

// [SECTION] Draw command of the one queue all contexts share
namespace ImGuiDrawKind {
constexpr int32_t kSprite = 0;
constexpr int32_t kVertices = 1;
constexpr int32_t kFramedRect = 2;
constexpr int32_t kLine = 3;
} // namespace ImGuiDrawKind

struct ImGuiDrawCommand
{
    as::Sprite* sprite = nullptr; // not owned
    GuiVec2 position{0.0f, 0.0f}; // kind 0: GUI units; kinds 2, 3: internal pixels
    kuvo::CColorFloat colour{1.0f, 1.0f, 1.0f, 1.0f};
    GuiVec2 scale{1.0f, 1.0f};
    float depth = 0.0f;
    float rotation = 0.0f;
    int32_t first_vertex = 0;
    int32_t vertex_count = 0;
    int32_t kind = ImGuiDrawKind::kSprite;
    GuiVec2 size{0.0f, 0.0f};
    // Kind 0: internal pixels per GUI unit of the context that queued it. Each context places its sprites
    // in its own units, as its rectangles and vertices are scaled by its own scale when queued: a context
    // that has not run a frame yet must not shrink the texts of the others.
    float gui_scale = 1.0f;
};

struct ImGuiVertex
{
    float x, y, u, v;
    uint32_t colour; // red in the lowest byte, then green, blue, alpha
};

// True when x0 <= x <= x1 and y0 <= y <= y1: edges count as inside.
bool IsPointInRect(float x0, float y0, float x1, float y1, float x, float y);
// Each channel x 255 truncated; red in the lowest byte.
uint32_t PackGuiColour(const kuvo::CColorFloat& colour);
