/*
 * Draws a grid of cells, lays out the items shown in it and takes widgets dropped on it. The
 * constructor empties the cells, registers callbacks on the widget record, reads a delivered drop
 * and draws the cell images; items drawn while the grid lives then claim cells through Place. The
 * destructor plays the hover cue and draws the highlight, once the taken cells are known. The
 * callbacks share ownership of the cells, which therefore outlast the grid object and can judge a
 * release in the next frame.
 */
#include "ui/inventory/slot_grid.h"

#include "game_utils/actionscript/sprite.h"
#include "ui/gui_environment.h"
#include "ui/imgui_context.h"
#include "ui/imgui_draw_queue.h"

#include <algorithm>

namespace {

constexpr const char* kHighlightImage = "data/ui_gfx/inventory_large/inventory_box_highlight.png";
// Cells lie behind the items (depth 0) and the highlight between them.
constexpr float kCellDepth = 1.0f;
constexpr float kHighlightDepth = 0.5f;

GuiVec2 ImageSize(const std::string& file)
{
    as::Sprite* sprite = GetGuiImage(file);
    return sprite ? sprite->GetTextureSize() : GuiVec2{0.0f, 0.0f};
}

} // namespace

void SlotGridCells::Reset()
{
    // The other methods index taken by the present columns and rows, so a change of either needs a
    // Reset before the next lookup.
    taken.assign(static_cast<size_t>(std::max(0, columns * rows)), false);
}

kuvo::math::CVector2<int> SlotGridCells::CellAt(float px, float py) const
{
    const float right = x + cell_w * static_cast<float>(columns);
    const float bottom = y + cell_h * static_cast<float>(rows);
    // The size test also guards the divisions below, and the lower bounds must be tested before
    // the casts, which truncate toward zero: with x 10 and cells 20 wide, px 5 would give column
    // 0. Four such columns end at 90, so px 89 is in column 3 and px 90 is outside.
    if (cell_w <= 0.0f || cell_h <= 0.0f || px < x || py < y || px >= right || py >= bottom) {
        return {-1, -1};
    }
    return {static_cast<int>((px - x) / cell_w), static_cast<int>((py - y) / cell_h)};
}

GuiVec2 SlotGridCells::CellPosition(int column, int row) const
{
    return {x + cell_w * static_cast<float>(column), y + cell_h * static_cast<float>(row)};
}

int32_t SlotGridCells::CellIndex(int column, int row) const
{
    if (column < 0 || row < 0 || column >= columns || row >= rows) {
        return -1;
    }
    return column + row * columns;
}

bool SlotGridCells::IsTaken(int column, int row) const
{
    const int32_t index = CellIndex(column, row);
    return index < 0 || taken[static_cast<size_t>(index)];
}

bool SlotGridCells::Place(kuvo::math::CVector2<int>& cell)
{
    // Works on a copy, so that a full or empty grid leaves the caller's cell unchanged even after
    // the corrections.
    kuvo::math::CVector2<int> at = cell;
    if (at.x < 0 || at.x >= columns) {
        at.x = 0;
    }
    if (at.y < 0 || at.y >= rows) {
        at.y = 0;
    }
    if (columns <= 0 || rows <= 0) {
        return false;
    }
    auto take = [&](int column, int row) {
        taken[static_cast<size_t>(CellIndex(column, row))] = true;
        cell = {column, row};
        return true;
    };
    for (int column = at.x; column < columns; ++column) {
        if (!IsTaken(column, at.y)) {
            return take(column, at.y);
        }
    }
    // The search restarts at the top left, not at the row below: in four columns with (2, 1) and
    // (3, 1) taken, an item asking for (2, 1) lands in (0, 0) if that is free, before (0, 1) is
    // tried.
    for (int row = 0; row < rows; ++row) {
        for (int column = 0; column < columns; ++column) {
            if (!IsTaken(column, row)) {
                return take(column, row);
            }
        }
    }
    return false;
}

void SlotGridCells::Free(int column, int row)
{
    if (const int32_t index = CellIndex(column, row); index >= 0) {
        taken[static_cast<size_t>(index)] = false;
    }
}

bool SlotGridCells::Full() const
{
    return std::find(taken.begin(), taken.end(), false) == taken.end();
}

float SlotGridCellAlpha(int32_t columns, int32_t last_opaque, int32_t index)
{
    if (last_opaque < 0 || index <= last_opaque) {
        return 1.0f;
    }
    int32_t steps = 1;
    if (columns > 0) {
        // With 4 columns and last_opaque 5, steps is 4 - 1 = 3, so slots 6 and 7 get about 0.67
        // and 0.33 and slot 8 gets 0. With last_opaque 7, steps is first 1, under half a row, and
        // becomes 5: slot 8 gets 0.8 and slot 12 gets 0.
        steps = columns - last_opaque % columns;
        if (steps * 2 < columns) {
            steps += columns;
        }
    }
    return 1.0f - static_cast<float>(index - last_opaque) / static_cast<float>(steps);
}

SlotGrid::SlotGrid(ImGuiContext& gui, uint64_t id, float x, float y, const std::string& cell_image,
                   const std::string& selected_image, int32_t columns, int32_t rows, uint32_t flags,
                   kuvo::math::CVector2<int> selected, Accepts accepts, int32_t last_opaque,
                   int32_t alignment)
    : mGui(gui), mId(id), mCells(std::make_shared<SlotGridCells>()), mAccepts(std::move(accepts))
{
    ImGuiContextImpl& c = gui.Impl();
    const GuiVec2 size = ImageSize(cell_image);
    // An image that is missing or has no size falls back to 20 units, as a zero size would make
    // CellAt miss everywhere.
    mCells->cell_w = size.x > 0.0f ? size.x : 20.0f;
    mCells->cell_h = size.y > 0.0f ? size.y : 20.0f;
    mCells->columns = columns;
    mCells->rows = rows;
    mCells->Reset();
    GuiVec2 position{x, y};
    const float w = mCells->cell_w * static_cast<float>(columns);
    const float h = mCells->cell_h * static_cast<float>(rows);
    gui.PlaceWidget(position, w, h, flags & ImGuiFlags::kFollowLayout);
    mCells->x = position.x;
    mCells->y = position.y;
    // The rule answers at the next frame's release, from this frame's cells, which it keeps alive.
    std::shared_ptr<SlotGridCells> grid = mCells;
    // Copied into the callback instead of reached through this, since the grid object is gone by
    // the time a release asks the rule.
    Accepts rule = mAccepts;
    ImGuiContextImpl* context = &c;
    auto drop_rule = [grid, rule, context](ImGuiWidget* dragged) {
        // A taken cell (the item there is the target, if any) is not the grid's to answer for: the
        // search goes on behind it. A free cell the rule refuses ends the search.
        const kuvo::math::CVector2<int> cell = grid->CellAt(context->mouse.x, context->mouse.y);
        if (cell.x < 0 || grid->IsTaken(cell.x, cell.y)) {
            return ImGuiDropResponse::Pass;
        }
        return rule && rule(dragged) ? ImGuiDropResponse::Accept : ImGuiDropResponse::Block;
    };
    ImGuiWidget& record =
        c.GetWidget(id, position, {position.x + w, position.y + h}, kCellDepth, flags, drop_rule, nullptr);
    record.grid = true;
    record.columns = columns;
    record.rows = rows;
    record.cell_size = {mCells->cell_w, mCells->cell_h};
    record.alignment = alignment;
    record.release_cell = [grid](GuiCell cell) { grid->Free(cell.x, cell.y); };
    // A cell already held is corrected as a new one is: this frame's cells start empty.
    gui.SetCurrentGrid(
        id, [grid](GuiCell& cell, bool /*placed*/) { return grid->Place(cell); },
        [grid](GuiCell cell) { return grid->CellPosition(cell.x, cell.y); });
    record.free_cells = [grid](std::vector<GuiVec2>& points) {
        for (int row = 0; row < grid->rows; ++row) {
            for (int column = 0; column < grid->columns; ++column) {
                if (!grid->IsTaken(column, row)) {
                    const GuiVec2 at = grid->CellPosition(column, row);
                    points.push_back({at.x + grid->cell_w * 0.5f, at.y + grid->cell_h * 0.5f});
                }
            }
        }
    };
    if (record.received_frame == c.frame && record.received_widget) {
        mDropped = record.received_widget;
        // The cell comes from the recorded drop position, as the mouse may have moved since;
        // resetting received_frame keeps the same drop from being read twice.
        mDroppedCell = mCells->CellAt(c.drop_position.x, c.drop_position.y);
        record.received_frame = -1;
        gui.ResetWidget(record.received_id, -1, -1);
        PlayGuiSound("ui/item_move_success");
    }
    // Cells, items and the highlight are placed by the grid, not by an open layout.
    gui.LayoutPushGroup(false);
    for (int row = 0; row < rows; ++row) {
        for (int column = 0; column < columns; ++column) {
            const float alpha = SlotGridCellAlpha(columns, last_opaque, row * columns + column);
            // Alpha only falls as the index grows, so leaving the row is enough: later rows stop
            // at their first cell.
            if (alpha <= 0.0f) {
                break;
            }
            const bool chosen = column == selected.x && row == selected.y;
            const GuiVec2 at = mCells->CellPosition(column, row);
            gui.ImageFile(1, at.x, at.y, chosen ? selected_image : cell_image, alpha, kCellDepth, 1.0f,
                          ImGuiFlags::kNotClickable, 0.0f);
        }
    }
    mResult.x = mResult.drawn_x = position.x;
    mResult.y = mResult.drawn_y = position.y;
    mResult.w = mResult.drawn_w = w;
    mResult.h = mResult.drawn_h = h;
    mResult.hovered =
        IsPointInRect(position.x, position.y, position.x + w, position.y + h, c.mouse.x, c.mouse.y);
}

SlotGrid::~SlotGrid()
{
    // Another grid made meanwhile may be the current one, and must not be cleared by this one.
    if (mGui.Impl().current_grid.id == mId) {
        mGui.ClearCurrentGrid();
    }
    CueHoveredCell();
    DrawHighlight();
    mGui.LayoutPopGroup();
}

void SlotGrid::DrawHighlight()
{
    ImGuiContextImpl& c = mGui.Impl();
    if (!c.drag_active) {
        return;
    }
    ImGuiWidget* dragged = c.FindWidget(c.drag_candidate);
    const kuvo::math::CVector2<int> cell = mCells->CellAt(c.mouse.x, c.mouse.y);
    if (!dragged || cell.x < 0 || mCells->IsTaken(cell.x, cell.y) || !mAccepts || !mAccepts(dragged)) {
        return;
    }
    const GuiVec2 at = mCells->CellPosition(cell.x, cell.y);
    mGui.ImageFile(1, at.x, at.y, kHighlightImage, 1.0f, kHighlightDepth, 1.0f, ImGuiFlags::kNotClickable,
                   0.0f);
}

void SlotGrid::CueHoveredCell()
{
    ImGuiContextImpl& c = mGui.Impl();
    ImGuiWidget* record = c.FindWidget(mId);
    if (!record) {
        return;
    }
    // The record keeps the cell hovered last frame (its index + 1, 0 for none), renewed every frame, so
    // that a drag which starts on its own cell is quiet until it leaves it.
    const kuvo::math::CVector2<int> cell = mCells->CellAt(c.mouse.x, c.mouse.y);
    const int32_t hovered = mCells->CellIndex(cell.x, cell.y);
    // For a drag that starts on cell 5 the record holds 6, so last is 5 and no cue plays until
    // another cell is entered. Outside the grid hovered is -1 and 0 is stored, so coming back to
    // cell 5 does play it.
    const int32_t last = record->extra_value - 1;
    record->extra_value = hovered + 1;
    ImGuiWidget* dragged = c.drag_active ? c.FindWidget(c.drag_candidate) : nullptr;
    if (hovered >= 0 && hovered != last && dragged && mOwnDrag && mOwnDrag(dragged)) {
        PlayGuiSound("ui/item_move_over_new_slot");
    }
}
