// The inventory interface's arithmetic: shown numbers, the gold counter, the slot grid's cells, the
// size of a wand's card area, the item box's screen clamp, the boss bar's reach and width and the
// effect icons' strength.
#include "ui/inventory/boss_bar.h"
#include "ui/inventory/effect_icons.h"
#include "ui/inventory/hud_numbers.h"
#include "ui/inventory/item_tooltip.h"
#include "ui/inventory/slot_grid.h"

#include <gtest/gtest.h>
#include <vector>

TEST(HudNumbers, HealthIsShownTimesTheMultiplierAndNeverZeroWhileAlive)
{
    // Health times 25 is truncated towards zero: 1.99 gives 49.75 and shows 49, -0.5 gives -12.5
    // and shows -12. The exception is 0.01, whose 0.25 would truncate to 0 and must show 1, while
    // exactly zero health still shows 0.
    const struct
    {
        float hp;
        int32_t shown;
    } cases[] = {{0.01f, 1}, {4.0f, 100}, {0.0f, 0}, {1.99f, 49}, {-0.5f, -12}};
    for (const auto& c : cases) {
        EXPECT_EQ(HudHealthNumber(c.hp, 25.0f), c.shown) << c.hp;
    }
}

TEST(HudNumbers, TheGoldCounterHalvesTheGapAndStopsAtTheWallet)
{
    std::vector<int32_t> up;
    int32_t shown = 0;
    // The limit of 40 steps ends the loop if the counter stalls short of 1000. The size assertion
    // after it must stay fatal, since up[2] is read next.
    while (shown != 1000 && up.size() < 40) {
        shown = StepMoneyCounter(shown, 1000);
        up.push_back(shown);
    }
    ASSERT_GE(up.size(), 3u);
    EXPECT_EQ(up[0], 500);
    EXPECT_EQ(up[1], 750);
    EXPECT_EQ(up[2], 875);
    EXPECT_EQ(up.back(), 1000);
    EXPECT_EQ(StepMoneyCounter(1000, 1000), 1000);
    EXPECT_EQ(StepMoneyCounter(1000, 0), 500);
    // Half of a gap of 1 is 0 in whole numbers, so the last step has to move by at least one or
    // the counter would never reach the wallet.
    EXPECT_EQ(StepMoneyCounter(1, 0), 0);
}

TEST(HudNumbers, AHitsDamagePartFadesOverThirtyFrames)
{
    // The part falls linearly, as 1 - 15 / 30 = 0.5 at half time, and is held at 0 afterwards;
    // unclamped, 500 frames would give a negative alpha.
    EXPECT_FLOAT_EQ(DamageFlashAlpha(0), 1.0f);
    EXPECT_FLOAT_EQ(DamageFlashAlpha(15), 0.5f);
    EXPECT_FLOAT_EQ(DamageFlashAlpha(30), 0.0f);
    EXPECT_FLOAT_EQ(DamageFlashAlpha(500), 0.0f);
}

TEST(HudNumbers, FramesSecondsAndHitPointsAreWrittenAsShown)
{
    // Sixty frames make a second, so 10 frames are 0.1667 and read "0.17". Whole values keep one
    // decimal and the others here two. Hit points are rounded, not truncated as on the health
    // display: 0.1 x 25 = 2.5 reads "3". Zero takes a plus sign, and a text that is already
    // negative is left as it is.
    const struct
    {
        std::string text;
        std::string expected;
    } cases[] = {{FramesToSecondsText(60.0f), "1.0"},
                 {FramesToSecondsText(30.0f), "0.50"},
                 {FramesToSecondsText(10.0f), "0.17"},
                 {FramesToSecondsText(0.0f), "0.0"},
                 {FramesToSecondsText(-8.0f), "-0.13"},
                 {AddPlusSign(FramesToSecondsText(6.0f)), "+0.10"},
                 {AddPlusSign(FramesToSecondsText(-8.0f)), "-0.13"},
                 {FormatHpValueWithSign(-0.08f, 25.0f), "-2"},
                 {FormatHpValueWithSign(0.1f, 25.0f), "+3"},
                 {FormatHpValue(0.1f, 25.0f), "3"},
                 {FormatIntWithSign(0), "+0"},
                 {FormatFixed(2.0f, 2), "2.0"},
                 {FormatFixed(0.75f, 2), "0.75"},
                 {FormatFixed(1.25f, 2), "1.25"}};
    for (const auto& c : cases) {
        EXPECT_EQ(c.text, c.expected);
    }
}

TEST(SlotGridCells, APointOnTheRightOrBottomEdgeIsOutside)
{
    SlotGridCells cells;
    cells.x = 10.0f;
    cells.y = 20.0f;
    cells.cell_w = cells.cell_h = 16.0f;
    cells.columns = 4;
    cells.rows = 2;
    cells.Reset();
    // The grid covers x from 10 to 74 and y from 20 to 52, far edges excluded, so 25.9 is still
    // column 0 and 26.0 is column 1. The point at 9.9 matters because (9.9 - 10) / 16 truncates to
    // 0, which would pass for the first column without a check of the lower edge.
    const struct
    {
        float x, y;
        int column, row;
    } cases[] = {{10.0f, 20.0f, 0, 0},   {25.9f, 35.9f, 0, 0},   {26.0f, 20.0f, 1, 0}, {73.9f, 51.9f, 3, 1},
                 {74.0f, 30.0f, -1, -1}, {30.0f, 52.0f, -1, -1}, {9.9f, 30.0f, -1, -1}};
    for (const auto& c : cases) {
        const kuvo::math::CVector2<int> cell = cells.CellAt(c.x, c.y);
        EXPECT_EQ(cell.x, c.column) << c.x << "," << c.y;
        EXPECT_EQ(cell.y, c.row) << c.x << "," << c.y;
    }
}

TEST(SlotGridCells, ACellsIndexRunsAlongTheRowsAndIsMinusOneOutsideTheGrid)
{
    SlotGridCells cells;
    cells.columns = 4;
    cells.rows = 2;
    cells.Reset();
    // The index is row x columns + column, so (3, 1) is 1 x 4 + 3 = 7. Column and row need their
    // own range checks: (4, 0) would otherwise give 4, the valid index of (0, 1).
    const struct
    {
        int column, row, index;
    } cases[] = {{0, 0, 0},   {3, 0, 3},   {0, 1, 4},  {3, 1, 7},
                 {-1, 0, -1}, {0, -1, -1}, {4, 0, -1}, {0, 2, -1}};
    for (const auto& c : cases) {
        EXPECT_EQ(cells.CellIndex(c.column, c.row), c.index) << c.column << "," << c.row;
        // Nothing has been placed since Reset, so a cell counts as taken here only when it lies
        // outside the grid.
        EXPECT_EQ(cells.IsTaken(c.column, c.row), c.index < 0) << c.column << "," << c.row;
    }
}

TEST(SlotGridCells, ATakenOrOutsideCellGivesTheNextFreeOneUntilTheGridIsFull)
{
    SlotGridCells cells;
    cells.columns = 3;
    cells.rows = 2;
    cells.Reset();
    // The cases share one grid and depend on their order. Asking for (1, 1) three times gives
    // indices 4, 5 and then 0, as the search wraps past the end. The last case asks for index 5,
    // finds it and 0 to 2 taken, and gets 3, the sixth and last free cell.
    const struct
    {
        int x, y;
        int placed_x, placed_y;
    } cases[] = {{1, 1, 1, 1}, {1, 1, 2, 1}, {1, 1, 0, 0}, {7, -3, 1, 0}, {0, 0, 2, 0}, {2, 1, 0, 1}};
    for (const auto& c : cases) {
        // Place writes the cell it chose back into its argument, so each case needs a fresh copy
        // of the request.
        kuvo::math::CVector2<int> cell(c.x, c.y);
        ASSERT_TRUE(cells.Place(cell));
        EXPECT_EQ(cell.x, c.placed_x);
        EXPECT_EQ(cell.y, c.placed_y);
    }
    kuvo::math::CVector2<int> none(0, 0);
    EXPECT_FALSE(cells.Place(none));
}

TEST(ItemTooltip, ADecksCardsTakeTenToALineAndAddLinesToTheHead)
{
    // Eleven cards need two lines of 16.8, plus a gap of 5. With no cards the gap of 5 remains,
    // unless the second count is above zero: then its single line of 16.8 stands alone.
    const TooltipDeckSize eleven = MeasureTooltipDeck(11, 0);
    EXPECT_NEAR(eleven.card_width, 178.0f, 1e-3f);
    EXPECT_NEAR(eleven.head_add, 2.0f * 16.8f + 5.0f, 1e-3f);
    EXPECT_NEAR(MeasureTooltipDeck(0, 0).head_add, 5.0f, 1e-3f);
    EXPECT_NEAR(MeasureTooltipDeck(0, 2).head_add, 16.8f, 1e-3f);
    EXPECT_NEAR(MeasureTooltipDeck(3, 1).head_add, 16.8f + 5.0f + 16.8f, 1e-3f);
}

TEST(ItemTooltip, TheScreenClampKeepsTheBoxInsideBothEdges)
{
    const GuiVec2 screen{640.0f, 360.0f};
    const GuiVec2 size{100.0f, 80.0f};
    // At y 300 the 80 high box would end at 380, below the 360 high screen. It moves above the
    // third argument's y instead of sliding up: 268 - 80 - 5 = 183.
    const GuiVec2 below = KeepTooltipOnScreen({300.0f, 300.0f}, size, {300.0f, 268.0f}, screen);
    EXPECT_FLOAT_EQ(below.y, 268.0f - 80.0f - 5.0f);
    EXPECT_FLOAT_EQ(KeepTooltipOnScreen({600.0f, 10.0f}, size, {600.0f, 0.0f}, screen).x,
                    640.0f - 100.0f - 5.0f);
    EXPECT_FLOAT_EQ(KeepTooltipOnScreen({-40.0f, 10.0f}, size, {0.0f, 0.0f}, screen).x, 5.0f);
    EXPECT_FLOAT_EQ(KeepTooltipOnScreen({200.0f, 10.0f}, size, {0.0f, 0.0f}, screen).y, 10.0f);
}

TEST(BossBar, ShowsWithinFifteenHundredUnitsAndGrowsWithTheOrbs)
{
    EXPECT_TRUE(IsBossWithinBarReach(1500.0f, 0.0f));
    EXPECT_TRUE(IsBossWithinBarReach(0.0f, -1500.0f));
    EXPECT_FALSE(IsBossWithinBarReach(1500.01f, 0.0f));
    // Reach is a straight-line distance: each axis is within 1500 here, but together they make
    // about 1556.
    EXPECT_FALSE(IsBossWithinBarReach(1100.0f, 1100.0f));
    // The bar is max_hp x unit + 2 wide: 52 with no orb found, whatever the boss's health.
    for (const float max_hp : {4.0f, 40.0f, 250.0f}) {
        EXPECT_NEAR(max_hp * BossBarUnitWidth(max_hp, 0, 10, 1.0f) + 2.0f, 52.0f, 1e-3f);
    }
    EXPECT_NEAR(10.0f * BossBarUnitWidth(10.0f, 3, 10, 1.0f), 100.0f, 1e-3f);
    // A count beyond the total is capped, so 50 of 10 gives the same width as 9 of 10.
    EXPECT_FLOAT_EQ(BossBarUnitWidth(10.0f, 50, 10, 1.0f), BossBarUnitWidth(10.0f, 9, 10, 1.0f));
}

TEST(EffectIcons, TheStrengthIsRoundedUpAndOnlyShownWithAValue)
{
    EXPECT_EQ(EffectIconLabel("Wet", 0.5f), "Wet 50%");
    EXPECT_EQ(EffectIconLabel("Wet", 0.001f), "Wet 1%");
    // Zero is a value and is printed; only a negative strength, as in the next case, leaves the
    // name bare.
    EXPECT_EQ(EffectIconLabel("Wet", 0.0f), "Wet 0%");
    EXPECT_EQ(EffectIconLabel("Charmed", -1.0f), "Charmed");
}
