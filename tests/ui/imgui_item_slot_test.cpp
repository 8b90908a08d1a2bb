/*
 * Checks where ItemSlot puts and draws one item icon and what it reports, first for a loose slot
 * and then for one inside a grid. A test steps the context with NextFrame, calls Slot or CellSlot,
 * and reads the returned rectangle and flags, the last queued draw command and the widget record.
 * The grid fixture gives the context a hand-made grid whose callbacks note each request in the
 * fixture. Widget records last from frame to frame, so the order of calls matters.
 */
#include "gui_test_support.h"
#include "ui/inventory/slot_grid.h"

#include <utility>
#include <vector>

namespace {

class ItemSlotTest : public gui_test::GuiFixture
{
protected:
    void SetUp() override
    {
        GuiFixture::SetUp();
        icon = gui_test::SizedSprite(16.0f, 16.0f);
        // The lambda reads key_down at each query, so a test presses a key by setting that field,
        // and the key stays just pressed until the field changes.
        GetGuiEnvironment().key_just_down = [this](int key) { return key == key_down; };
    }
    ImGuiWidgetResult Slot(ImGuiContext& gui, uint64_t id, float x, uint32_t flags = 0, int key = 0)
    {
        return gui.ItemSlot(id, x, 10.0f, 0.0f, 0.0f, icon.get(), "", nullptr, flags, 0.0f, 0, {}, false, key,
                            0, 0xffffffffu);
    }
    // The queue must not be empty. Read the reference before anything more is queued, since a
    // growing vector moves its commands.
    const ImGuiDrawCommand& Drawn() const { return GetImGuiDrawQueue().back(); }

    std::unique_ptr<as::Sprite> icon;
    int key_down = 0;
};

TEST_F(ItemSlotTest, AKeyClicksItsSlotWithoutTheMouse)
{
    ImGuiContext gui(75, "Inventory gui");
    NextFrame(gui);
    EXPECT_FALSE(Slot(gui, 300, 10.0f, 0, 30).clicked);
    key_down = 30;
    NextFrame(gui);
    EXPECT_TRUE(Slot(gui, 300, 10.0f, 0, 30).clicked);
    EXPECT_EQ(gui.GetLastSlotClickFrame(), gui.Impl().frame);
}

TEST_F(ItemSlotTest, TheFirstSlotTakesTheFocusAndAHoveredOneGrows)
{
    ImGuiContext gui(75, "Inventory gui");
    // The pointer lies only in the second slot, which spans 35 to 51; the first spans 10 to 26 and
    // takes the focus without being hovered.
    MoveMouse(40.0f, 15.0f);
    NextFrame(gui);
    Slot(gui, 300, 10.0f);
    EXPECT_EQ(gui.Impl().focus_id, 300u);
    EXPECT_FLOAT_EQ(Drawn().scale.x, 1.0f);
    Slot(gui, 301, 35.0f);
    EXPECT_FLOAT_EQ(Drawn().scale.x, 1.1f);
    gui.Impl().drag_active = true;
    // The previous call already claimed the hover for this frame; without giving it back, the
    // repeated call could not count as hovered and grow.
    gui.Impl().hover_taken = false;
    Slot(gui, 301, 35.0f);
    EXPECT_FLOAT_EQ(Drawn().scale.x, 1.2f);
    gui.Impl().drag_active = false;
}

TEST_F(ItemSlotTest, AMovedSlotSlidesHalfTheWayPerCallUnlessItSnaps)
{
    ImGuiContext gui(75, "Inventory gui");
    NextFrame(gui);
    Slot(gui, 300, 0.0f);
    Slot(gui, 301, 0.0f, ImGuiFlags::kSlotSnaps);
    NextFrame(gui);
    // Each call covers half of what is left: 0 towards 40 gives 20, and the next frame gives 20 +
    // 20 / 2 = 30.
    EXPECT_FLOAT_EQ(Slot(gui, 300, 40.0f).x, 20.0f);
    EXPECT_FLOAT_EQ(Slot(gui, 301, 40.0f, ImGuiFlags::kSlotSnaps).x, 40.0f);
    NextFrame(gui);
    EXPECT_FLOAT_EQ(Slot(gui, 300, 40.0f).x, 30.0f);
}

TEST_F(ItemSlotTest, ADoubleClickOnASlotDoesNotReachLaterWidgets)
{
    ImGuiContext gui(75, "Inventory gui");
    MoveMouse(12.0f, 12.0f);
    NextFrame(gui);
    gui.Impl().double_clicked = true;
    EXPECT_TRUE(Slot(gui, 300, 10.0f).double_clicked);
    // With the hover given back, the label under the same pointer could react, so its false answer
    // shows that the slot used up the double click.
    gui.Impl().hover_taken = false;
    EXPECT_FALSE(Label(gui, 400, 10.0f, 10.0f, "later", ImGuiFlags::kDoubleClickIsClick).double_clicked);
}

// A grid of three 20-unit cells from (100, 50) made by hand: it gives a slot the cell to the right of a
// taken one and notes what it was asked and which cell a slot left.
class GridItemSlotTest : public ItemSlotTest
{
protected:
    static constexpr uint64_t kGrid = 900;

    // Past the context's frame 0, on which a new slot would count as just dropped.
    void SetUp() override
    {
        ItemSlotTest::SetUp();
        input.frame = 1;
    }
    // Called after NextFrame and before CellSlot in each frame that uses the grid. The callbacks
    // capture the fixture, which outlives the contexts because those are locals of the test
    // bodies.
    void Grid(ImGuiContext& gui)
    {
        ImGuiWidget& record = gui.GetWidgetRecord(kGrid, nullptr);
        record.grid = true;
        record.columns = 3;
        record.rows = 1;
        record.cell_size = {20.0f, 20.0f};
        record.release_cell = [this](GuiCell cell) { released.push_back(cell); };
        gui.SetCurrentGrid(
            kGrid,
            [this](GuiCell& cell, bool placed) {
                asked.push_back({cell, placed});
                if (cell.x == taken_column) {
                    cell.x += 1;
                }
                // A slot pushed past the last column is refused: with column 2 taken, a request
                // for 2 becomes 3 and returns false.
                return cell.x >= 0 && cell.x < 3;
            },
            [](GuiCell cell) {
                return GuiVec2{100.0f + 20.0f * static_cast<float>(cell.x), 50.0f};
            });
    }
    // The slot is laid out at (10, 10), far from the grid at (100, 50), so its position tells
    // whether the grid placed it. The grid's answer comes back through the cell's pointer.
    ImGuiWidgetResult CellSlot(ImGuiContext& gui, GuiCell& cell, uint32_t flags = 0,
                               as::Sprite* sprite = nullptr)
    {
        return gui.ItemSlot(300, 10.0f, 10.0f, 0.0f, 0.0f, sprite ? sprite : icon.get(), "", &cell, flags,
                            0.0f, 0, {}, false, 0, 0, 0xffffffffu);
    }

    std::vector<std::pair<GuiCell, bool>> asked;
    std::vector<GuiCell> released;
    int taken_column = -1;
};

TEST_F(GridItemSlotTest, ASlotTakesTheCellTheGridGivesAndIsTheWholeCell)
{
    ImGuiContext gui(75, "Inventory gui");
    taken_column = 0;
    MoveMouse(121.0f, 51.0f); // the cell's corner, outside the 16-unit icon in its middle
    NextFrame(gui);
    Grid(gui);
    GuiCell cell{0, 0};
    const ImGuiWidgetResult result = CellSlot(gui, cell);
    ASSERT_EQ(asked.size(), 1u);
    EXPECT_FALSE(asked[0].second) << "a new slot asks for the caller's cell";
    EXPECT_EQ(cell.x, 1) << "the grid's answer goes back to the caller";
    EXPECT_FLOAT_EQ(result.x, 120.0f);
    EXPECT_FLOAT_EQ(result.y, 50.0f);
    EXPECT_FLOAT_EQ(result.w, 20.0f);
    EXPECT_FLOAT_EQ(result.h, 20.0f);
    EXPECT_TRUE(result.hovered);
    EXPECT_FLOAT_EQ(Drawn().position.x, 122.0f) << "the icon stands in the middle of its cell";
    EXPECT_FLOAT_EQ(Drawn().position.y, 52.0f);
    EXPECT_EQ(gui.Impl().FindWidget(300)->parent_id, kGrid);

    // Held, the cell is confirmed as the slot's own, whatever the caller now says.
    NextFrame(gui);
    Grid(gui);
    // The caller now names column 2, but the slot asks for column 1 from its own record and
    // overwrites the caller's value with the answer.
    GuiCell stale{2, 0};
    CellSlot(gui, stale);
    ASSERT_EQ(asked.size(), 2u);
    EXPECT_EQ(asked[1].first.x, 1);
    EXPECT_TRUE(asked[1].second);
    EXPECT_EQ(stale.x, 1);
}

TEST_F(GridItemSlotTest, WhereTheIconStandsInItsCell)
{
    ImGuiContext gui(75, "Inventory gui");
    NextFrame(gui);
    Grid(gui);
    GuiCell cell{0, 0};
    std::unique_ptr<as::Sprite> centred = gui_test::SizedSprite(16.0f, 16.0f);
    // The offset is the middle of the 16-unit sprite, so the queued position is the cell's centre,
    // 100 + 20 / 2 = 110, with no margin worked out from the size.
    centred->centre_offset = {8.0f, 8.0f};
    CellSlot(gui, cell, 0, centred.get());
    EXPECT_FLOAT_EQ(Drawn().position.x, 110.0f) << "a sprite drawn around its centre stands at the cell's";
    EXPECT_FLOAT_EQ(Drawn().position.y, 60.0f);

    // A slot kept out of the grid asks nothing and stays where it was laid out.
    gui.ResetWidget(300, -1, -1);
    NextFrame(gui);
    Grid(gui);
    asked.clear();
    const ImGuiWidgetResult outside = CellSlot(gui, cell, ImGuiFlags::kSlotOutsideGrid);
    EXPECT_TRUE(asked.empty());
    EXPECT_FLOAT_EQ(outside.x, 10.0f);
    EXPECT_FLOAT_EQ(outside.w, 16.0f);

    // Without a current grid nothing is asked and the icon is drawn where it was laid out.
    gui.ClearCurrentGrid();
    CellSlot(gui, cell);
    EXPECT_TRUE(asked.empty());
    EXPECT_FLOAT_EQ(Drawn().position.x, 10.0f);
}

// In a slot grid's 20-unit cells a 16-unit icon stands in the middle, or at the left edge of its cell
// when the grid is left-aligned; its height is centred either way.
TEST_F(ItemSlotTest, ALeftAlignedGridPutsItsIconsAtTheirCellsLeftEdge)
{
    const struct
    {
        int32_t alignment;
        float x;
    } cases[] = {{kGridAlignCentre, 22.0f}, {kGridAlignLeft, 20.0f}};
    for (const auto& c : cases) {
        ImGuiContext gui(75, "Inventory gui");
        input.frame = 1;
        NextFrame(gui);
        SlotGrid grid(gui, 900, 0.0f, 0.0f, "", "", 3, 1, 0, {-1, -1}, {}, -1, c.alignment);
        GuiCell cell{1, 0};
        // Snapping puts the slot in its cell within this single frame; a sliding one could still
        // be on its way.
        gui.ItemSlot(300, 0.0f, 0.0f, 0.0f, 0.0f, icon.get(), "", &cell, ImGuiFlags::kSlotSnaps, 0.0f, 0, {},
                     false, 0, 0, 0xffffffffu);
        EXPECT_FLOAT_EQ(Drawn().position.x, c.x) << "alignment " << c.alignment;
        EXPECT_FLOAT_EQ(Drawn().position.y, 2.0f) << "alignment " << c.alignment;
    }
}

TEST_F(GridItemSlotTest, ASlotPickedUpLeavesItsCellFreeAndAsksNothingWhileCarried)
{
    ImGuiContext gui(75, "Inventory gui");
    GuiCell cell{2, 0};
    auto frame = [&] {
        NextFrame(gui);
        Grid(gui);
        return CellSlot(gui, cell, ImGuiFlags::kDraggable);
    };
    frame();
    // One unit inside the corner of cell 2, which spans 140 to 160: off the icon, but the whole
    // cell takes the press.
    Press(141.0f, 51.0f);
    frame();
    MoveMouse(150.0f, 60.0f);
    EXPECT_TRUE(released.empty());
    const size_t asked_before = asked.size();
    EXPECT_TRUE(frame().drag_began);
    ASSERT_EQ(released.size(), 1u);
    EXPECT_EQ(released[0].x, 2);
    EXPECT_EQ(asked.size(), asked_before) << "a carried slot does not ask for a cell";
    EXPECT_FLOAT_EQ(Drawn().position.x, 152.0f) << "it follows the pointer";
}

} // namespace
