#include "gui_test_support.h"

#include <cfloat>

namespace {

using ImGuiLayoutTest = gui_test::GuiFixture;

TEST_F(ImGuiLayoutTest, AVerticalLayoutStacksTextsBySpacing)
{
    ImGuiContext gui(70, "Menu gui");
    NextFrame(gui);
    gui.LayoutBegin(ImGuiLayoutKind::kVertical, 10.0f, 20.0f, 2.0f, 2.0f);
    std::vector<float> ys;
    for (const char* text : {"one", "two", "three"}) {
        ys.push_back(gui.Text(1, 0.0f, 0.0f, text, 0, 0.0f, 1.0f, ImGuiFontRef{}, {}).y);
    }
    EXPECT_EQ(ys, (std::vector<float>{20.0f, 30.0f, 40.0f}));
    // The spacing is added after the last text too: 40 + 8 + 2 = 50, where a fourth one would
    // start.
    EXPECT_FLOAT_EQ(gui.Impl().layout_groups.back().entries.back().cursor.y, 50.0f);
    gui.LayoutEnd();
}

// Each line of a text is laid out as it stands: an empty line is 0 high and takes only the spacing, in
// the drawing and in the measure; a line holding a space takes a line's height.
TEST_F(ImGuiLayoutTest, AnEmptyLineOfAMultiLineTextTakesOnlyTheSpacing)
{
    ImGuiContext gui(70, "Menu gui");
    NextFrame(gui);
    gui.LayoutBegin(ImGuiLayoutKind::kVertical, 10.0f, 20.0f, 2.0f, 2.0f);
    const ImGuiWidgetResult result =
        gui.Text(1, 0.0f, 0.0f, "heading:\n\n- item", 0, 0.0f, 1.0f, ImGuiFontRef{}, {});
    EXPECT_FLOAT_EQ(result.y, 20.0f);
    // The result's height leaves out the spacing after the last line, so it is 20, while the
    // cursor below moves on by 22.
    EXPECT_FLOAT_EQ(result.h, 8.0f + 2.0f + 2.0f + 8.0f);
    EXPECT_FLOAT_EQ(gui.Impl().layout_groups.back().entries.back().cursor.y, 20.0f + 10.0f + 2.0f + 10.0f);
    gui.Text(2, 0.0f, 0.0f, "heading:\n \n- item", 0, 0.0f, 1.0f, ImGuiFontRef{}, {});
    EXPECT_FLOAT_EQ(gui.Impl().layout_groups.back().entries.back().cursor.y, 42.0f + 3 * 10.0f);
    gui.LayoutEnd();
    // Unlike the height returned by Text, this measure counts the spacing after the last line,
    // giving 22 instead of 20.
    EXPECT_FLOAT_EQ(gui.GetTextDimensions("heading:\n\n- item", 1.0f, ImGuiFontRef{}, 2.0f).y,
                    10.0f + 2.0f + 10.0f);
    EXPECT_FLOAT_EQ(gui.GetTextDimensions("heading:\n \n- item", 1.0f, ImGuiFontRef{}, 2.0f).y, 3 * 10.0f);
}

TEST_F(ImGuiLayoutTest, NestedLayoutsStartAtTheCursorAndAdvanceTheirParent)
{
    ImGuiContext gui(70, "Menu gui");
    NextFrame(gui);
    gui.LayoutBegin(ImGuiLayoutKind::kVertical, 100.0f, 50.0f, 2.0f, 2.0f);
    gui.LayoutBegin(ImGuiLayoutKind::kHorizontal, 5.0f, 5.0f, 3.0f, 4.0f);
    // The reference points into the layout stack and is good only until a layout is begun or
    // ended.
    const ImGuiLayout& row = gui.Impl().layout_groups.back().entries.back();
    EXPECT_FLOAT_EQ(row.origin.x, 105.0f);
    EXPECT_FLOAT_EQ(row.origin.y, 55.0f);
    gui.Text(1, 0.0f, 0.0f, "ab", 0, 0.0f, 1.0f, ImGuiFontRef{}, {});
    gui.Text(1, 0.0f, 0.0f, "cd", 0, 0.0f, 3.0f, ImGuiFontRef{}, {}); // 24 high
    gui.LayoutEnd();
    // The parent moves on by the row's tallest widget, 3 * 8 = 24, and by the row's own vertical
    // spacing of 4, not the parent's 2. The row's offset of 5 is not added.
    EXPECT_FLOAT_EQ(gui.Impl().layout_groups.back().entries.back().cursor.y, 50.0f + 24.0f + 4.0f);
    gui.LayoutEnd();

    // A disabled group leaves widgets where they are, unless they ask to follow.
    gui.LayoutBegin(ImGuiLayoutKind::kVertical, 100.0f, 50.0f, 2.0f, 2.0f);
    gui.LayoutPushGroup(false);
    EXPECT_FLOAT_EQ(Label(gui, 1, 1.0f, 1.0f, "x").x, 1.0f);
    gui.LayoutPopGroup();
    EXPECT_FLOAT_EQ(Label(gui, 1, 1.0f, 1.0f, "x").x, 101.0f);
    gui.LayoutEnd();
}

TEST_F(ImGuiLayoutTest, ABackwardsRowEndsEachWidgetAtTheCursor)
{
    ImGuiContext gui(70, "Menu gui");
    NextFrame(gui);
    gui.LayoutBegin(ImGuiLayoutKind::kHorizontal | ImGuiLayoutKind::kBackwards, 200.0f, 0.0f, 4.0f, 0.0f);
    // The label is shifted left by its width, so it spans 182 to 200 instead of starting at 200.
    const ImGuiWidgetResult first = Label(gui, 1, 0.0f, 0.0f, "abc"); // 18 wide
    EXPECT_FLOAT_EQ(first.x + first.w, 200.0f);
    EXPECT_FLOAT_EQ(gui.Impl().layout_groups.back().entries.back().cursor.x, 200.0f - 4.0f);
    gui.LayoutEnd();
}

TEST_F(ImGuiLayoutTest, AutoBoxesFrameTheirWidgetsAlsoAtNegativeCoordinates)
{
    ImGuiContext gui(70, "Menu gui");
    NextFrame(gui);
    gui.BeginAutoBox();
    GuiVec2 a{10.0f, 10.0f};
    gui.PlaceWidget(a, 40.0f, 20.0f, 0);
    // The padding of 3 goes on every side: 10 - 3 = 7 for the corner, 40 + 6 = 46 and 20 + 6 = 26
    // for the size.
    const ImGuiWidgetResult box = gui.EndAutoBox(0.0f, 3.0f, 0.0f, "");
    EXPECT_FLOAT_EQ(box.x, 7.0f);
    EXPECT_FLOAT_EQ(box.y, 7.0f);
    EXPECT_FLOAT_EQ(box.w, 46.0f);
    EXPECT_FLOAT_EQ(box.h, 26.0f);

    gui.BeginAutoBox();
    GuiVec2 b{-50.0f, -40.0f};
    gui.PlaceWidget(b, 10.0f, 10.0f, 0);
    const ImGuiWidgetResult negative = gui.EndAutoBox(0.0f, 0.0f, 0.0f, "");
    // The right edge is -50 + 10 = -40. Bounds that started from 0, or kept the first box's
    // extent, would reach further right than the widget does.
    EXPECT_FLOAT_EQ(negative.x + negative.w, -40.0f);
    EXPECT_FLOAT_EQ(negative.y + negative.h, -30.0f);
}

// A framed auto box lies as a nine-piece frame around its rectangle, in its hover image while the
// pointer is on it, and reports a click there.
TEST_F(ImGuiLayoutTest, AFramedAutoBoxDrawsNinePiecesAndTakesItsHoverImageUnderThePointer)
{
    SetGuiImage("frame.png", gui_test::SizedSprite(24.0f, 24.0f));
    SetGuiImage("lit.png", gui_test::SizedSprite(24.0f, 24.0f));
    const struct
    {
        GuiVec2 mouse;
        const char* shown;
    } cases[] = {{{200.0f, 200.0f}, "frame.png"}, {{20.0f, 15.0f}, "lit.png"}};
    for (const auto& c : cases) {
        ImGuiContext gui(70, "Menu gui");
        MoveMouse(c.mouse.x, c.mouse.y);
        NextFrame(gui);
        // The draw queue is shared by all contexts, so a new context alone would not remove the
        // previous case's command.
        GetImGuiDrawQueue().clear();
        gui.BeginAutoBox();
        GuiVec2 a{10.0f, 10.0f};
        gui.PlaceWidget(a, 40.0f, 20.0f, 0);
        const ImGuiWidgetResult box = gui.EndAutoBoxImage(5.0f, 3.0f, 0.0f, "frame.png", "lit.png");
        EXPECT_FLOAT_EQ(box.x, 7.0f);
        EXPECT_FLOAT_EQ(box.w, 46.0f);
        // Border pieces of a third of the image lie outside the rectangle.
        EXPECT_FLOAT_EQ(box.drawn_x, 7.0f - 8.0f);
        // All nine pieces go into the queue as a single command.
        ASSERT_EQ(GetImGuiDrawQueue().size(), 1u) << c.shown;
        EXPECT_EQ(GetImGuiDrawQueue()[0].sprite, GetGuiImage(c.shown));
        EXPECT_FLOAT_EQ(GetImGuiDrawQueue()[0].depth, 5.0f);
    }
}

TEST_F(ImGuiLayoutTest, PerCentPositionsCountFromTheAnchoredEdge)
{
    ImGuiContext gui(70, "Menu gui");
    input.internal_size = {1280.0f, 720.0f}; // 640 x 360 GUI units
    NextFrame(gui);
    // Edge 1 is the right one: 640 less 10 % is 576, and the other axis stays in the middle at
    // 180. Edge 3 is the bottom: 360 less 5 % is 342.
    const GuiVec2 right = gui.GetAnchoredPosition(1, 10.0f);
    EXPECT_FLOAT_EQ(right.x, 576.0f);
    EXPECT_FLOAT_EQ(right.y, 180.0f);
    const GuiVec2 bottom = gui.GetAnchoredPosition(3, 5.0f);
    EXPECT_FLOAT_EQ(bottom.x, 320.0f);
    EXPECT_FLOAT_EQ(bottom.y, 342.0f);
    const GuiVec2 corner = gui.GetPositionFromPercent(0, 3, 5.0f, 5.0f);
    EXPECT_FLOAT_EQ(corner.x, 32.0f);
    EXPECT_FLOAT_EQ(corner.y, 342.0f);
}

TEST_F(ImGuiLayoutTest, AMultiLineTextOutsideALayoutDrawsItsLinesAtOnePlace)
{
    ImGuiContext gui(70, "Menu gui");
    NextFrame(gui);
    // Without a layout there is no cursor to move down, so the second line covers the first and
    // the height stays that of one line.
    const ImGuiWidgetResult result = gui.Text(1, 5.0f, 5.0f, "ab\ncd", 0, 0.0f, 1.0f, ImGuiFontRef{}, {});
    EXPECT_FLOAT_EQ(result.h, 8.0f);
    EXPECT_EQ(GetImGuiDrawQueue().size(), 2u);
    // A line feed inside quotes does not split.
    EXPECT_EQ(SplitGuiLines("say \"a\nb\"\nend").size(), 2u);
}

} // namespace
