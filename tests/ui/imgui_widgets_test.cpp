/*
 * Drives single widgets through NextFrame and compares what they return, queue for drawing or keep
 * in their records with values worked out by hand. Input is set on the fixture first, the next
 * NextFrame takes it in, and the widgets are then drawn again, since focus, hover and drops work
 * on the records that drawing leaves behind. The draw queue and the image cache are shared by the
 * contexts, so tests clear the queue where they count or search its commands.
 */
#include "gui_test_support.h"
#include "zoru/fileio/file_system.h"

#include <algorithm>
#include <string>
#include <vector>

namespace {

using ImGuiWidgetsTest = gui_test::GuiFixture;

// A text wider than the width breaks at its spaces into lines no wider than it (6 units a glyph, a
// line full to the unit breaks too): its own newlines stay breaks, a word wider than the width keeps a
// line of its own, and a text that fits stays one line as it was.
TEST_F(ImGuiWidgetsTest, WrappedTextBreaksAtSpacesIntoLinesNoWiderThanTheWidth)
{
    ImGuiContext gui(0, "wrap");
    // At 6 units a glyph, "one two three" is 78 wide and fits in 100. In 50 only "one two" fits,
    // at 42. In 42 that same pair fills the line to the unit and so breaks as well. "bb" is just
    // as wide as its 12 units but has no space to break at. An empty text gives one empty line,
    // not an empty list.
    const struct
    {
        std::string text;
        float width;
        std::vector<std::string> lines;
    } cases[] = {
        {"one two three", 100.0f, {"one two three"}},         {"one two three", 50.0f, {"one two", "three"}},
        {"one two three", 42.0f, {"one", "two", "three"}},    {"a\nbb cc", 12.0f, {"a", "bb", "cc"}},
        {"unbreakable word", 30.0f, {"unbreakable", "word"}}, {"", 30.0f, {""}},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(gui.WrapText(c.text, c.width, ImGuiFontRef{}), c.lines) << c.text << " in " << c.width;
    }
}

TEST_F(ImGuiWidgetsTest, ANinePieceFrameLiesAroundItsRectangle)
{
    SetGuiImage("frame.png", gui_test::SizedSprite(24.0f, 24.0f));
    ImGuiContext gui(70, "Menu gui");
    NextFrame(gui);
    const ImGuiWidgetResult result =
        gui.Image(1, 10.0f, 10.0f, 100.0f, 20.0f, "frame.png", 1.0f, 0.0f, ImGuiFlags::kInteractiveImage, "");
    // The border pieces are a third of the 24-unit image, 8 units, and lie outside the rectangle:
    // 10 - 8 = 2 on the left and 110 + 8 = 118 on the right.
    EXPECT_FLOAT_EQ(result.drawn_x, 2.0f);
    EXPECT_FLOAT_EQ(result.drawn_y, 2.0f);
    EXPECT_FLOAT_EQ(result.drawn_x + result.drawn_w, 118.0f);
    EXPECT_FLOAT_EQ(result.drawn_y + result.drawn_h, 38.0f);
    const std::vector<ImGuiVertex>& vertices = GetImGuiVertexList();
    // Nine pieces of four corners each.
    ASSERT_EQ(vertices.size(), 36u);
    // Vertices are scaled to pixels (2 per unit) when queued.
    auto [min_x, max_x] = std::minmax_element(vertices.begin(), vertices.end(),
                                              [](const auto& a, const auto& b) { return a.x < b.x; });
    EXPECT_FLOAT_EQ(min_x->x, 4.0f);
    EXPECT_FLOAT_EQ(max_x->x, 236.0f);
    // Id 1 keeps no record even with the interactive flag.
    EXPECT_EQ(gui.Impl().FindWidget(1), nullptr);
}

TEST_F(ImGuiWidgetsTest, AProgressBarFillsAndMarksItsChange)
{
    ImGuiContext gui(70, "Menu gui");
    NextFrame(gui);
    // A change_x of -1 means that no mark is expected. Values above the maximum fill the bar and
    // no more, so 1.5 gives 40. A loss is marked on the end of the fill, 10 to 20, and a gain just
    // past it, 20 to 30.
    const struct
    {
        float value, change, fill_w, change_x, change_w;
    } cases[] = {{0.5f, 0.0f, 20.0f, -1.0f, 0.0f},
                 {1.5f, 0.0f, 40.0f, -1.0f, 0.0f},
                 {0.5f, -0.25f, 20.0f, 10.0f, 10.0f},
                 {0.5f, 0.25f, 20.0f, 20.0f, 10.0f}};
    for (const auto& c : cases) {
        GetImGuiDrawQueue().clear();
        const ImGuiWidgetResult bar = gui.ProgressBar(0.0f, 0.0f, 0, c.value, 1.0f, c.change, 0.5f, 40.0f,
                                                      6.0f, "", "", "", "", 1.0f, 0.0f);
        // The bar has a border of 1 unit on each side of its 40, which also shifts the mark by 1
        // before scaling to pixels.
        EXPECT_FLOAT_EQ(bar.w, 42.0f);
        const std::vector<ImGuiDrawCommand>& queue = GetImGuiDrawQueue();
        ASSERT_EQ(queue.size(), c.change_x < 0.0f ? 2u : 3u);
        EXPECT_FLOAT_EQ(queue[1].size.x, c.fill_w * 2.0f) << c.value;
        if (c.change_x >= 0.0f) {
            EXPECT_FLOAT_EQ(queue[2].position.x, (1.0f + c.change_x) * 2.0f) << c.change;
            EXPECT_FLOAT_EQ(queue[2].size.x, c.change_w * 2.0f) << c.change;
        }
    }
}

TEST_F(ImGuiWidgetsTest, HoldingTheDpadRepeatsAfterShorteningDelays)
{
    ImGuiContext gui(70, "Menu gui");
    input.gamepads[0].connected = true;
    std::vector<int> moves;
    NextFrame(gui);
    // The labels are drawn once before the focus is set, so that it names a widget with a record.
    // Ten of them leave room for the six moves expected.
    for (int i = 0; i < 10; ++i) {
        Label(gui, 100 + static_cast<uint64_t>(i), 10.0f + 20.0f * static_cast<float>(i), 10.0f, "w");
    }
    gui.SetDefaultFocus(100);
    input.gamepads[0].dpad_right = true;
    for (int frame = 0; frame <= 30; ++frame) {
        const uint64_t before = gui.Impl().focus_id;
        NextFrame(gui);
        for (int i = 0; i < 10; ++i) {
            Label(gui, 100 + static_cast<uint64_t>(i), 10.0f + 20.0f * static_cast<float>(i), 10.0f, "w");
        }
        if (gui.Impl().focus_id != before) {
            moves.push_back(frame);
        }
    }
    // The waits between moves are 12, 8, 4, 3 and then 3 frames again.
    EXPECT_EQ(moves, (std::vector<int>{0, 12, 20, 24, 27, 30}));
}

// The marker eases from where it was towards the focus centre less its half size, and is queued above
// everything, only while the gamepad drives an allowed navigation.
TEST_F(ImGuiWidgetsTest, TheGamepadCursorRidesOnTheFocusOnlyInGamepadMode)
{
    SetGuiImage("data/ui_gfx/mouse_cursor.png", gui_test::SizedSprite(12.0f, 12.0f));
    const as::Sprite* marker = GetGuiImage("data/ui_gfx/mouse_cursor.png");
    ImGuiContext gui(70, "Menu gui");
    input.gamepads[0].connected = true;
    // Returns copies and empties the queue, so each call sees only the commands queued since the
    // one before.
    auto cursors = [&]() {
        std::vector<ImGuiDrawCommand> found;
        for (const ImGuiDrawCommand& command : GetImGuiDrawQueue()) {
            if (command.sprite == marker) {
                found.push_back(command);
            }
        }
        GetImGuiDrawQueue().clear();
        return found;
    };
    NextFrame(gui);
    Label(gui, 1, 100.0f, 50.0f, "ab"); // 12 x 8: centre (106, 54)
    EXPECT_TRUE(cursors().empty()) << "no focus yet";
    gui.SetDefaultFocus(1);

    NextFrame(gui);
    std::vector<ImGuiDrawCommand> queued = cursors();
    ASSERT_EQ(queued.size(), 1u);
    // The marker aims at the centre (106, 54) less half its 12 units, which is (100, 48), and
    // covers 0.7 of the way there from (0, 0) in one frame.
    EXPECT_FLOAT_EQ(queued[0].position.x, 0.7f * 100.0f);
    EXPECT_FLOAT_EQ(queued[0].position.y, 0.7f * 48.0f);
    EXPECT_FLOAT_EQ(queued[0].depth, -999999.0f);
    EXPECT_FLOAT_EQ(queued[0].scale.x, 1.0f);
    EXPECT_FLOAT_EQ(queued[0].rotation, 0.0f);
    EXPECT_EQ(PackGuiColour(queued[0].colour), 0xffffffffu);
    Label(gui, 1, 100.0f, 50.0f, "ab");

    NextFrame(gui, 0);
    Label(gui, 1, 100.0f, 50.0f, "ab");
    EXPECT_TRUE(cursors().empty()) << "navigation not allowed";
    NextFrame(gui);
    Label(gui, 1, 100.0f, 50.0f, "ab");
    queued = cursors();
    ASSERT_EQ(queued.size(), 1u);
    // It goes on from 70, so the frame without navigation hid the marker but did not move or reset
    // it.
    EXPECT_FLOAT_EQ(queued[0].position.x, 70.0f + 0.7f * 30.0f);
    MoveMouse(300.0f, 300.0f);
    NextFrame(gui);
    EXPECT_TRUE(cursors().empty()) << "the mouse ended gamepad mode";
}

// A change notification empties the image cache, but only once the flush has drawn the frame's
// commands, which still point at the old sprites; images made in memory stay.
TEST_F(ImGuiWidgetsTest, AChangedGuiImageIsLoadedAnewAfterTheFlush)
{
    const std::string file = "data/ui_gfx/edited_by_hand.png";
    ImGuiContext menu(70, "Menu gui");
    NextFrame(menu);
    menu.ImageFile(1, 0.0f, 0.0f, file, 1.0f, 0.0f, 1.0f, 0, 0.0f);
    GetGuiImage(file)->texture_size = {99.0f, 99.0f}; // marks the sprite loaded first
    SetGuiImage("made_in_memory", gui_test::SizedSprite(7.0f, 7.0f));

    menu.Impl().OnFileChanged(file);
    EXPECT_FLOAT_EQ(GetGuiImage(file)->texture_size.x, 99.0f) << "queued commands still draw it";
    ImGuiDrawQueueFlush(nullptr, true);
    // A sprite loaded here has a texture size of 0, so the 99 written by hand tells the old sprite
    // from a new one.
    EXPECT_FLOAT_EQ(GetGuiImage(file)->texture_size.x, 0.0f) << "loaded anew";
    EXPECT_FLOAT_EQ(GetGuiImage("made_in_memory")->texture_size.x, 7.0f);
    GetGuiImage(file)->texture_size = {99.0f, 99.0f};
    ImGuiDrawQueueFlush(nullptr, true);
    EXPECT_FLOAT_EQ(GetGuiImage(file)->texture_size.x, 99.0f) << "the request was spent";
}

TEST_F(ImGuiWidgetsTest, ADragStartsAtTheThresholdAndTheNearerAcceptingTargetReceivesIt)
{
    ImGuiContext gui(70, "Inventory gui");
    auto draw = [&]() {
        Label(gui, 1, 0.0f, 0.0f, "item", ImGuiFlags::kDraggable);
        gui.ImageRect(2, 100.0f, 0.0f, 50.0f, 50.0f, "", 1.0f, 5.0f, ImGuiFlags::kInteractiveImage, "");
        gui.ImageRect(3, 100.0f, 0.0f, 50.0f, 50.0f, "", 1.0f, 1.0f, ImGuiFlags::kInteractiveImage, "");
        // The callback is kept in the widget's record, which exists only once the widget has been
        // drawn.
        gui.Impl().FindWidget(2)->drop_callback = [](ImGuiWidget*) { return ImGuiDropResponse::Accept; };
        gui.Impl().FindWidget(3)->drop_callback = [](ImGuiWidget*) { return ImGuiDropResponse::Accept; };
    };
    NextFrame(gui);
    draw();
    Press(2.0f, 2.0f);
    NextFrame(gui);
    draw();
    // This is 1.5 units from the press and starts no drag; the move to 4.0 makes it 2 units, which
    // does.
    MoveMouse(3.5f, 2.0f);
    NextFrame(gui);
    draw();
    EXPECT_FALSE(gui.IsDragActive());
    MoveMouse(4.0f, 2.0f);
    NextFrame(gui);
    draw();
    EXPECT_TRUE(gui.IsDragActive());
    Release(120.0f, 10.0f);
    NextFrame(gui);
    // NextFrame alone settles the drop, from the records of the last drawing. Both targets cover
    // the same rectangle and accept, and the smaller depth, 1 against 5, is the nearer.
    EXPECT_EQ(gui.Impl().FindWidget(1)->drop_target_id, 3u);
    EXPECT_EQ(gui.Impl().FindWidget(3)->received_id, 1u);

    // A blocking widget in front leaves no target.
    gui.Impl().FindWidget(3)->drop_callback = [](ImGuiWidget*) { return ImGuiDropResponse::Block; };
    // Both start with values the call must change, so the 0 and the true below can only come from
    // it. Widget 2 behind would still accept, but the search ends at the blocking one.
    uint64_t target = 99;
    bool over = false;
    EXPECT_EQ(FindDropTarget(gui.Impl(), {120.0f, 10.0f}, gui.Impl().FindWidget(1), &target, &over), nullptr);
    EXPECT_EQ(target, 0u);
    EXPECT_TRUE(over);
}

TEST_F(ImGuiWidgetsTest, ASliderPlacesItsKnobByItsValueAndStepsTowardsThePointer)
{
    ImGuiContext gui(70, "Options");
    NextFrame(gui);
    float value = 0.5f;
    GetImGuiDrawQueue().clear();
    gui.Slider(8, 0.0f, 0.0f, 108.0f, "", &value, 0.0f, 1.0f, 0.5f, 100.0f, 0, 0.0f, {});
    const float track_x = 2.0f; // an empty label is 2 wide
    const std::vector<ImGuiDrawCommand>& queue = GetImGuiDrawQueue();
    const auto knob =
        std::find_if(queue.begin(), queue.end(), [](const auto& c) { return c.depth == -5.0f; });
    // Checked before the iterator is used, since the knob is found only by its depth.
    ASSERT_NE(knob, queue.end());
    // A value of 0.5 puts the knob 50 units along, so it travels 100 of the slider's 108 units.
    EXPECT_FLOAT_EQ(knob->position.x, (track_x + 50.0f) * 2.0f);

    // Held far right of the knob: one step of 0.05 per frame.
    Press(100.0f, 4.0f);
    NextFrame(gui);
    gui.Slider(8, 0.0f, 0.0f, 108.0f, "", &value, 0.0f, 1.0f, 0.5f, 100.0f, 0, 0.0f, {});
    EXPECT_NEAR(value, 0.55f, 1e-5f);
    // A right click resets it to its default.
    Release(100.0f, 4.0f);
    // Moved away from the default first, and the default passed below is now 0.25, so neither the
    // old value nor a single step of 0.05 could give the expected result.
    value = 0.9f;
    Press(100.0f, 4.0f, 2);
    NextFrame(gui);
    gui.Slider(8, 0.0f, 0.0f, 108.0f, "", &value, 0.0f, 1.0f, 0.25f, 100.0f, 0, 0.0f, {});
    EXPECT_NEAR(value, 0.25f, 1e-5f);
}

} // namespace
