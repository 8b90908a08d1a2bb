#pragma once
// The slot grid: a rectangle of cells drawn from one cell image, which lays out the items shown in it
// by their cells and takes items dropped on its free cells. SlotGridCells is its arithmetic (where a
// cell is, which cell a point is in, where an item whose cell is taken goes); SlotGrid is the widget.
// GUI units throughout. Main thread only.

#include "ui/imgui_types.h"
#include "utils/math/vector2.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

class ImGuiContext;

struct SlotGridCells
{
    float x = 0.0f, y = 0.0f;
    float cell_w = 24.0f, cell_h = 24.0f;
    int32_t columns = 0, rows = 0;
    std::vector<bool> taken;

    void Reset();
    // The cell a point lies in; (-1, -1) outside. Cells are half-open: a point on the grid's right or
    // bottom edge is outside.
    kuvo::math::CVector2<int> CellAt(float px, float py) const;
    GuiVec2 CellPosition(int column, int row) const;
    // column + row × columns; -1 for a cell outside the grid (negative, or at or past its size).
    int32_t CellIndex(int column, int row) const;
    // A cell outside the grid counts as taken.
    bool IsTaken(int column, int row) const;
    // Lays an item out at its cell, correcting the cell: a coordinate out of range becomes 0; a taken
    // cell gives the first free one to its right in its row, else the first free one from the top left.
    // The cell is then taken. False (cell unchanged) when the grid is full.
    bool Place(kuvo::math::CVector2<int>& cell);
    // A cell outside the grid is left as it is.
    void Free(int column, int row);
    bool Full() const;
};

// The alpha a grid of the columns draws its slot with (slots counted row by row): slots up to
// last_opaque are opaque (all of them when it is -1); each later one is 1 / g fainter than the one
// before, g = columns - (last_opaque mod columns), plus columns when that is less than half of them, so
// that the fade lasts a row or more. A slot at alpha 0 or less is not drawn, nor any after it.
float SlotGridCellAlpha(int32_t columns, int32_t last_opaque, int32_t index);

class SlotGrid
{
public:
    // accepts: whether a dragged widget may drop on a free cell; a refusal leaves the drop no target. A
    // taken cell is not offered to it: the drop search looks on behind the grid.
    using Accepts = std::function<bool(ImGuiWidget* dragged)>;

    // Places the grid in the open layout, draws its cells (the selected one with its own image; those
    // after last_opaque fading out) and reads what was dropped on it since the last frame. The grid is
    // the context's current grid while it lives: the item slots drawn meanwhile take their cells from it,
    // and stand in them by its alignment value (kGridAlignCentre, kGridAlignLeft).
    SlotGrid(ImGuiContext& gui, uint64_t id, float x, float y, const std::string& cell_image,
             const std::string& selected_image, int32_t columns, int32_t rows, uint32_t flags,
             kuvo::math::CVector2<int> selected, Accepts accepts, int32_t last_opaque = -1,
             int32_t alignment = kGridAlignCentre);
    // Draws the drop highlight over the free cell under a dragged widget that the grid would take. While
    // the grid lives, widgets are placed where their callers put them, not by the open layout.
    ~SlotGrid();
    SlotGrid(const SlotGrid&) = delete;
    SlotGrid& operator=(const SlotGrid&) = delete;

    // Says whether a dragged widget is one of this grid's own: such a drag hears a cue over each new
    // cell it enters. Without it no drag is the grid's own.
    void SetOwnDrag(std::function<bool(ImGuiWidget* dragged)> own) { mOwnDrag = std::move(own); }

    SlotGridCells& Cells() { return *mCells; }
    ImGuiWidget* Dropped() const { return mDropped; }
    kuvo::math::CVector2<int> DroppedCell() const { return mDroppedCell; }
    ImGuiWidgetResult Result() const { return mResult; }

private:
    void DrawHighlight();
    void CueHoveredCell();

    ImGuiContext& mGui;
    uint64_t mId = 0;
    std::function<bool(ImGuiWidget* dragged)> mOwnDrag;
    std::shared_ptr<SlotGridCells> mCells;
    Accepts mAccepts;
    ImGuiWidget* mDropped = nullptr;
    kuvo::math::CVector2<int> mDroppedCell{-1, -1};
    ImGuiWidgetResult mResult;
};
