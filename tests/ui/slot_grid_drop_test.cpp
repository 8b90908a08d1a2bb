// The slot grid in the drop search: a free cell is the grid's to accept or refuse, a taken cell is not
// offered to it and the search looks on at what lies behind; and the fade of the slots after the last
// opaque one.
#include "gui_test_support.h"
#include "ui/inventory/slot_grid.h"

#include <gtest/gtest.h>

namespace {

using SlotGridDrop = gui_test::GuiFixture;

TEST_F(SlotGridDrop, AFreeCellAnswersByTheRuleAndATakenOneLeavesTheSearchToWhatIsBehind)
{
    ImGuiContext gui(70, "Inventory");
    bool accepts = true;
    NextFrame(gui);
    Label(gui, 1, 300.0f, 300.0f, "card", ImGuiFlags::kDraggable);
    {
        // Two 20 x 20 cells side by side at (0, 0); the first is taken.
        SlotGrid grid(gui, 5, 0.0f, 0.0f, "", "", 2, 1, 0, {-1, -1},
                      [&accepts](ImGuiWidget*) { return accepts; });
        kuvo::math::CVector2<int> cell{0, 0};
        ASSERT_TRUE(grid.Cells().Place(cell));
    }
    // A drop area behind the grid, covering both cells.
    gui.ImageRect(9, 0.0f, 0.0f, 40.0f, 20.0f, "", 1.0f, 50.0f, ImGuiFlags::kInteractiveImage, "");
    gui.Impl().FindWidget(9)->drop_callback = [](ImGuiWidget*) { return ImGuiDropResponse::Accept; };
    const ImGuiWidget* card = gui.Impl().FindWidget(1);
    const struct
    {
        GuiVec2 point;
        bool grid_accepts;
        uint64_t target;
    } cases[] = {
        {{30.0f, 10.0f}, true, 5},  // the free cell takes it
        {{30.0f, 10.0f}, false, 0}, // the free cell refuses: nothing behind is asked
        {{10.0f, 10.0f}, true, 9},  // the taken cell is not the grid's: the area behind takes it
        {{10.0f, 10.0f}, false, 9},
    };
    for (const auto& c : cases) {
        accepts = c.grid_accepts;
        gui.Impl().mouse = c.point;
        uint64_t target = 99;
        bool over = false;
        FindDropTarget(gui.Impl(), c.point, card, &target, &over);
        EXPECT_EQ(target, c.target) << c.point.x << " accepts " << c.grid_accepts;
        EXPECT_TRUE(over);
    }
}

struct SlotFadeCase
{
    int32_t columns, last_opaque, index;
    float alpha;
};

TEST(SlotGridFade, SlotsAfterTheLastOpaqueOneFadeOverAtLeastHalfARow)
{
    const SlotFadeCase cases[] = {
        {8, -1, 30, 1.0f},       // all opaque
        {8, 9, 9, 1.0f},         // the last opaque slot
        {8, 9, 10, 6.0f / 7.0f}, // g = 8 - 1 = 7
        {8, 9, 15, 1.0f / 7.0f}, // the second row's last slot
        {8, 9, 16, 0.0f},        // the third row starts at 0: not drawn
        {8, 6, 7, 0.9f},         // g = 2 is less than half a row: 2 + 8 = 10 steps
        {8, 6, 16, 0.0f},        // ten slots after the last opaque one
        {0, 0, 1, 0.0f},         // no columns: g = 1
    };
    for (const SlotFadeCase& c : cases) {
        EXPECT_FLOAT_EQ(SlotGridCellAlpha(c.columns, c.last_opaque, c.index), c.alpha)
            << c.columns << " columns, last opaque " << c.last_opaque << ", slot " << c.index;
    }
}

// A gamepad carrying an item steps onto a grid's free cell, at the cell's centre; a taken cell and a
// grid without a carried item offer nothing.
TEST_F(SlotGridDrop, AGamepadCarryingAnItemAimsAtTheFreeCellsOfAGrid)
{
    for (const bool carrying : {true, false}) {
        ImGuiContext gui(70, "Inventory");
        input.gamepads[0].connected = true;
        input.gamepads[0].dpad_left = false;
        GuiVec2 free_cell{0.0f, 0.0f};
        const auto draw = [&]() {
            Label(gui, 1, 300.0f, 2.0f, "card", ImGuiFlags::kDraggable);
            SlotGrid grid(gui, 5, 0.0f, 0.0f, "", "", 4, 1, 0, {-1, -1}, [](ImGuiWidget*) { return true; });
            kuvo::math::CVector2<int> taken{3, 0};
            ASSERT_TRUE(grid.Cells().Place(taken));
            const GuiVec2 at = grid.Cells().CellPosition(2, 0);
            free_cell = {at.x + grid.Cells().cell_w / 2.0f, at.y + grid.Cells().cell_h / 2.0f};
        };
        NextFrame(gui);
        draw();
        gui.SetDefaultFocus(1);
        NextFrame(gui);
        draw();
        gui.Impl().gamepad_drag = carrying;
        input.gamepads[0].dpad_left = true;
        NextFrame(gui);
        if (carrying) {
            EXPECT_EQ(gui.Impl().focus_id, 5u);
            EXPECT_FLOAT_EQ(gui.Impl().mouse.x, free_cell.x); // the nearer free cell, not the grid's centre
            EXPECT_FLOAT_EQ(gui.Impl().mouse.y, free_cell.y);
        } else {
            EXPECT_EQ(gui.Impl().focus_id, 1u);
        }
        input.gamepads[0].dpad_left = false;
        GetGuiEnvironment() = GuiEnvironment{};
        GetGuiEnvironment().read_input = [this]() { return input; };
    }
}

} // namespace
