/*
 * Steps a GUI context by hand and checks widget records, hovering and clicks, fades, scaling,
 * fonts, the text cache and the draw queue. Mouse events are sent between frame steps: NextFrame
 * takes in those that came before it, and the widget calls after it report the result. A click
 * therefore needs a press, a step, a release and another step before the widget is called again.
 * The environment, text cache and draw queue are shared by all contexts, and the fixture resets
 * them around each test.
 */
#include "gui_test_support.h"
#include "utils/logger/logger.h"

#include <array>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <unistd.h>

namespace {

using ImGuiContextTest = gui_test::GuiFixture;

TEST_F(ImGuiContextTest, ARecordMissingOneFrameIsGoneAtTheFollowingFrameStep)
{
    ImGuiContext gui(70, "Menu gui");
    NextFrame(gui); // N
    Label(gui, 5, 0.0f, 0.0f, "a");
    NextFrame(gui); // N+1: not called
    // The record outlives one missed frame, so a widget skipped once keeps its state; the next
    // step drops it. FindWidget only looks, whereas GetWidgetRecord below creates what it does not
    // find.
    EXPECT_NE(gui.Impl().FindWidget(5), nullptr);
    NextFrame(gui); // N+2
    EXPECT_EQ(gui.Impl().FindWidget(5), nullptr);
    bool created = false;
    gui.GetWidgetRecord(5, &created);
    EXPECT_TRUE(created);
}

TEST_F(ImGuiContextTest, AKeptAliveRecordSurvivesUntilTheFourthFrameStep)
{
    ImGuiContext gui(70, "Menu gui");
    NextFrame(gui); // N
    Label(gui, 5, 0.0f, 0.0f, "a");
    // Keeping the record alive buys two more steps: called in frame N, it is still there at N+3
    // and gone at N+4, where a plain one goes at N+2.
    gui.KeepWidgetAlive(5);
    for (int i = 1; i <= 3; ++i) {
        NextFrame(gui);
        EXPECT_NE(gui.Impl().FindWidget(5), nullptr) << "frame N+" << i;
    }
    NextFrame(gui);
    EXPECT_EQ(gui.Impl().FindWidget(5), nullptr);
}

// Every lookup of a record moves its sums to their copy and starts them at 0, in the same frame too.
TEST_F(ImGuiContextTest, EveryLookupMovesTheSumsToTheirCopy)
{
    using Pairs = std::array<std::array<float, 2>, 8>;
    ImGuiContext gui(70, "Menu gui");
    NextFrame(gui);
    // The reference is used across later lookups and a frame step, so a record must stay at the
    // same address while it lives.
    ImGuiWidget& record = gui.GetWidgetRecord(5, nullptr);
    record.frame_values[0] = {1.5f, 2.0f};
    record.frame_values[7] = {-3.0f, 4.25f};
    gui.GetWidgetRecord(5, nullptr);
    EXPECT_EQ(record.frame_values, Pairs{});
    EXPECT_EQ(record.previous_frame_values[0], (std::array<float, 2>{1.5f, 2.0f}));
    EXPECT_EQ(record.previous_frame_values[7], (std::array<float, 2>{-3.0f, 4.25f}));
    record.frame_values[1] = {5.0f, 6.0f};
    // The step itself moves no sums. If it did, the lookup after it would copy zeros over the 5
    // and 6 expected below.
    NextFrame(gui);
    gui.GetWidgetRecord(5, nullptr);
    EXPECT_EQ(record.frame_values, Pairs{});
    EXPECT_EQ(record.previous_frame_values[1], (std::array<float, 2>{5.0f, 6.0f}));
    // The whole copy is replaced, not merged: slot 0 held 1.5 and 2 after the earlier lookup and
    // goes back to 0.
    EXPECT_EQ(record.previous_frame_values[0], (std::array<float, 2>{0.0f, 0.0f})) << "copied afresh";
}

TEST_F(ImGuiContextTest, OfTwoWidgetsUnderTheMouseOnlyTheFirstIsHoveredAndClicked)
{
    ImGuiContext gui(70, "Menu gui");
    NextFrame(gui);
    // Both labels cover the same spot, so the order of the calls alone decides which one gets the
    // mouse.
    Label(gui, 1001, 10.0f, 10.0f, "first");
    Label(gui, 1002, 10.0f, 10.0f, "second");
    Press(11.0f, 11.0f);
    // The labels are not called in this middle frame. Their records survive one missed frame, so
    // the release still finds the widget that was pressed.
    NextFrame(gui);
    Release(11.0f, 11.0f);
    NextFrame(gui);
    const ImGuiWidgetResult first = Label(gui, 1001, 10.0f, 10.0f, "first");
    const ImGuiWidgetResult second = Label(gui, 1002, 10.0f, 10.0f, "second");
    EXPECT_TRUE(first.hovered);
    EXPECT_TRUE(first.clicked);
    EXPECT_FALSE(second.hovered);
    EXPECT_FALSE(second.clicked);
    EXPECT_EQ(gui.Impl().FindWidget(1001)->last_activated_frame, gui.Impl().frame);
}

TEST_F(ImGuiContextTest, NotClickableWidgetsAreNeverHoveredUnlessHoverOnly)
{
    ImGuiContext gui(70, "Menu gui");
    MoveMouse(11.0f, 11.0f);
    NextFrame(gui);
    // The step starts each frame with the hover free; the first widget able to take it does so,
    // and the plain one below must leave it free.
    EXPECT_FALSE(gui.Impl().hover_taken);
    const ImGuiWidgetResult plain = Label(gui, 1, 10.0f, 10.0f, "x", ImGuiFlags::kNotClickable);
    EXPECT_FALSE(gui.Impl().hover_taken);
    // No button is pressed in this test, so the click comes from kAlwaysClicked alone.
    const ImGuiWidgetResult always =
        Label(gui, 2, 10.0f, 10.0f, "x", ImGuiFlags::kNotClickable | ImGuiFlags::kAlwaysClicked);
    const ImGuiWidgetResult hover_only =
        Label(gui, 3, 10.0f, 10.0f, "x", ImGuiFlags::kNotClickable | ImGuiFlags::kHoverOnly);
    EXPECT_FALSE(plain.clicked);
    EXPECT_TRUE(always.clicked);
    // Widget 3 lies under the same mouse position as 1 and 2 and is called last, so it is hovered
    // only because neither of them took the hover.
    EXPECT_TRUE(gui.Impl().FindWidget(3)->hovered);
    EXPECT_TRUE(hover_only.hovered);
}

// With 0x4 alone a click on the widget is no click; with 0x4 and 0x8 it is, and a press on it still
// asks for no drag.
TEST_F(ImGuiContextTest, AHoverOnlyWidgetReportsAClickButNeverRequestsADrag)
{
    ImGuiContext gui(70, "Menu gui");
    // kDraggable is included so that the missing drag is due to the hover-only pair and not to a
    // widget that could not be dragged anyway.
    const uint32_t hover_only = ImGuiFlags::kNotClickable | ImGuiFlags::kHoverOnly | ImGuiFlags::kDraggable;
    NextFrame(gui);
    Label(gui, 1, 10.0f, 10.0f, "x", ImGuiFlags::kNotClickable);
    Label(gui, 2, 40.0f, 10.0f, "x", hover_only);
    Press(41.0f, 11.0f);
    NextFrame(gui);
    Label(gui, 2, 40.0f, 10.0f, "x", hover_only);
    // Checked while the button is still down and after the widget's call, since a drag would be
    // armed by then.
    EXPECT_FALSE(gui.Impl().drag_armed);
    Release(41.0f, 11.0f);
    NextFrame(gui);
    EXPECT_TRUE(Label(gui, 2, 40.0f, 10.0f, "x", hover_only).clicked);
    EXPECT_EQ(gui.Impl().FindWidget(2)->last_activated_frame, gui.Impl().frame);
    Press(11.0f, 11.0f);
    NextFrame(gui);
    Label(gui, 1, 10.0f, 10.0f, "x", ImGuiFlags::kNotClickable);
    Release(11.0f, 11.0f);
    NextFrame(gui);
    EXPECT_FALSE(Label(gui, 1, 10.0f, 10.0f, "x", ImGuiFlags::kNotClickable).clicked);
}

// The pop-in unfolds to 1 - 0.9^n of the width, centred on the final rectangle, and snaps on call 46.
TEST_F(ImGuiContextTest, PopInWidensByTheScaleInSpeedAndSnapsOnTheFortySixthCall)
{
    ImGuiContext gui(70, "Menu gui");
    for (int n = 1; n <= 46; ++n) {
        NextFrame(gui);
        const ImGuiWidgetResult result = Label(gui, 9, 10.0f, 10.0f, "abcd", ImGuiFlags::kPopIn);
        // Each call closes a tenth of the remaining gap: 0.1 of the width on call 1, 0.19 on call
        // 2, 0.271 on call 3.
        const float expected = n < 46 ? 1.0f - std::pow(0.9f, static_cast<float>(n)) : 1.0f;
        ASSERT_NEAR(result.drawn_w / result.w, expected, 1e-4f) << "call " << n;
        ASSERT_NEAR(result.drawn_x + result.drawn_w * 0.5f, result.x + result.w * 0.5f, 1e-4f);
    }
    // Shows why the snap is not earlier: after 45 calls the share is about 0.9913, still under
    // 0.992, and the 46th would bring it to about 0.9921.
    EXPECT_LT(1.0f - std::pow(0.9f, 45.0f), 0.992f);
}

TEST_F(ImGuiContextTest, TwoQuickPressesMakeADoubleClickWhoseReleaseIsNoClick)
{
    ImGuiContext gui(70, "Menu gui");
    NextFrame(gui);
    Label(gui, 4, 10.0f, 10.0f, "open");
    Press(11.0f, 11.0f);
    NextFrame(gui);
    Release(11.0f, 11.0f);
    NextFrame(gui);
    EXPECT_TRUE(Label(gui, 4, 10.0f, 10.0f, "open").clicked);
    for (int i = 0; i < 16; ++i) { // 0.3 s in all
        NextFrame(gui);
        Label(gui, 4, 10.0f, 10.0f, "open");
    }
    // Eighteen steps, 0.3 s, after the first press and at the same position. Press also sends a
    // mouse move, but one to an unchanged position does not break the pair.
    Press(11.0f, 11.0f);
    NextFrame(gui);
    const ImGuiWidgetResult second = Label(gui, 4, 10.0f, 10.0f, "open");
    // The double click is reported on the second press, without waiting for its release, which
    // then counts as no click.
    EXPECT_TRUE(second.double_clicked);
    EXPECT_FALSE(second.clicked);
    Release(11.0f, 11.0f);
    NextFrame(gui);
    EXPECT_FALSE(Label(gui, 4, 10.0f, 10.0f, "open").clicked);
}

TEST_F(ImGuiContextTest, AMouseMoveBetweenThePressesMakesTwoClicks)
{
    ImGuiContext gui(70, "Menu gui");
    NextFrame(gui);
    Label(gui, 4, 10.0f, 10.0f, "open");
    int clicks = 0;
    // The presses are only 7 steps, about 0.12 s, apart, well inside the 0.3 s that still made a
    // double click above. The one-unit move is what separates them.
    for (float x : {11.0f, 12.0f}) {
        Press(x, 11.0f);
        NextFrame(gui);
        EXPECT_FALSE(Label(gui, 4, 10.0f, 10.0f, "open").double_clicked);
        Release(x, 11.0f);
        NextFrame(gui);
        clicks += Label(gui, 4, 10.0f, 10.0f, "open").clicked ? 1 : 0;
        for (int i = 0; i < 5; ++i) {
            NextFrame(gui);
            Label(gui, 4, 10.0f, 10.0f, "open");
        }
    }
    EXPECT_EQ(clicks, 2);
}

// One row of settings with the scales expected from them; the internal width stays at 1280.
struct ScaleCase
{
    float window_width;
    bool snap;
    bool half;
    float scale;
    float text_scale;
};

TEST_F(ImGuiContextTest, TheScaleSnapsToWholeWindowPixels)
{
    // A unit is 2 internal pixels, or 1 at half size. At 1600 that makes 2 * 1.25 = 2.5 window
    // pixels a unit, cut down to 2, so the scale is 2 / 1.25 = 1.6 and the text scale 1 / 2. At
    // 1920 it is exactly 3, so the scale stays 2 and the text scale is 1 / 3.
    const ScaleCase cases[] = {
        {1920.0f, true, false, 2.0f, 1.0f / 3.0f},
        {1600.0f, true, false, 1.6f, 0.5f},
        {1280.0f, false, true, 1.0f, 1.0f},
        // Less than one window pixel per unit: nothing to snap to, texts keep scale 1.
        {400.0f, true, false, 0.001f, 1.0f},
    };
    for (const ScaleCase& c : cases) {
        GetGuiEnvironment().snap_to_nearest_integer_scale = c.snap;
        GetGuiEnvironment().gui_half_size = c.half;
        ImGuiContext gui(70, "Menu gui");
        input.window_width = c.window_width;
        NextFrame(gui);
        EXPECT_NEAR(gui.Impl().scale, c.scale, 1e-5f) << c.window_width;
        EXPECT_NEAR(gui.Impl().text_scale, c.text_scale, 1e-5f) << c.window_width;
        // Mouse positions are divided by the scale. At 400 the 0.625 pixels a unit cut down to 0,
        // and the floor of 0.001 keeps the division finite.
        EXPECT_TRUE(std::isfinite(input.mouse.x / gui.Impl().scale));
    }
}

TEST_F(ImGuiContextTest, FadeAndPulseAlphaStayInRange)
{
    ImGuiWidget record;
    float alpha = GetWidgetFadeAlpha(record, ImGuiFlags::kFadeIn, true);
    int calls = 1;
    // The first call, which passes true, counts as one of the 20. The limit of 100 ends the loop
    // if the fade never reaches 1.
    while (alpha < 1.0f && calls < 100) {
        alpha = GetWidgetFadeAlpha(record, ImGuiFlags::kFadeIn, false);
        calls += 1;
    }
    EXPECT_EQ(calls, 20);
    for (float t = 0.0f; t < 3.0f; t += 0.05f) {
        GetGuiEnvironment().game_time = t;
        // Set again on each pass because the call may change it. At so low a fade, a pulse
        // swinging too far down would show as a negative alpha.
        record.fade = 0.1f;
        EXPECT_GE(GetWidgetFadeAlpha(record, ImGuiFlags::kPulse, false), 0.0f);
    }
    record.fade = 1.0f;
    EXPECT_FLOAT_EQ(GetWidgetFadeAlpha(record, ImGuiFlags::kHalfAlpha, false), 0.5f);
}

TEST_F(ImGuiContextTest, TheFlushDrawsLargerDepthsFirstAndEmptiesTheQueue)
{
    ImGuiContext gui(70, "Menu gui");
    NextFrame(gui);
    Label(gui, 1, 0.0f, 0.0f, "front");
    // Label queues at depth 0, so a depth of 5 needs Button itself.
    gui.Button(2, 0.0f, 20.0f, "back", 0, 5.0f, 1.0f, ImGuiFontRef{}, {});
    std::vector<ImGuiDrawCommand>& queue = GetImGuiDrawQueue();
    ASSERT_EQ(queue.size(), 2u);
    std::stable_sort(queue.begin(), queue.end(),
                     [](const auto& a, const auto& b) { return a.depth > b.depth; });
    EXPECT_EQ(queue.front().depth, 5.0f);
    // The queue and the vertex list are emptied even when there are no graphics to draw with.
    ImGuiDrawQueueFlush(nullptr, false);
    EXPECT_TRUE(GetImGuiDrawQueue().empty());
    EXPECT_TRUE(GetImGuiVertexList().empty());
}

TEST_F(ImGuiContextTest, GeneratedFontNamesTakeTheNearestSize)
{
    const struct
    {
        float factor;
        const char* name;
    } cases[] = {{0.5f, "data/fonts/generated/sans_24.xml"},
                 {0.45f, "data/fonts/generated/sans_20.xml"},
                 {0.375f, "data/fonts/generated/sans_16.xml"}, // 18, halfway: the smaller
                 {3.0f, "data/fonts/generated/sans_48.xml"}};
    // The factor multiplies the 48 in the name: 0.45 gives 21.6, nearer to 20 than to 24, and 3
    // gives 144, which ends at 48.
    for (const auto& c : cases) {
        EXPECT_EQ(GeneratedFontName("data/fonts/generated/sans_48.xml", c.factor), c.name) << c.factor;
    }
    // A name outside the generated set comes back unchanged, whatever the factor.
    EXPECT_EQ(GeneratedFontName("data/fonts/font_pixel.xml", 0.5f), "data/fonts/font_pixel.xml");
}

// A smooth default font is chosen by the window's width alone and drawn at the text scale, which undoes
// the snapped pixels per unit: at 1920 x 1080 over 1280 x 720 (3 window pixels a unit) the 36 size is
// drawn one window pixel a font pixel. Choosing by the text scale as well would shrink the text twice.
TEST_F(ImGuiContextTest, ASmoothDefaultFontIsChosenByTheWindowWidth)
{
    GetGuiEnvironment().font_default = "data/fonts/generated/sans_48.xml";
    GetGuiEnvironment().fonts_pixel_font = false;
    ImGuiContext gui(70, "Menu gui");
    // Must be set before the step, which works out the scales from it.
    input.window_width = 1920.0f;
    NextFrame(gui);
    const ImGuiCachedText& text = gui.Impl().MeasureText("text", ImGuiFontRef{}, 1.0f);
    EXPECT_NEAR(text.text_scale, 1.0f / 3.0f, 1e-6f);
    // The cache is keyed by font file, so the entry's name shows which size was chosen.
    EXPECT_EQ(GetImGuiTextCache().count("data/fonts/generated/sans_36.xml"), 1u);
    // 36 * 1/3 * 2 * 1.5 = 36: the text scale cancels the 3 window pixels a unit.
    EXPECT_NEAR(36.0f * text.text_scale * gui.Impl().scale * 1920.0f / 1280.0f, 36.0f, 1e-3f);
}

// Smooth fonts draw through the text shader; pixel fonts, the default ones among them, through none.
TEST_F(ImGuiContextTest, OnlyTextsInSmoothFontsTakeTheTextShader)
{
    // A made-up address that is only compared and never followed, so no real shader is needed.
    auto* shader = reinterpret_cast<zoru::IShader*>(0x40);
    GetGuiEnvironment().text_shader = [shader]() { return shader; };
    ImGuiContext gui(70, "Menu gui");
    NextFrame(gui);
    const struct
    {
        ImGuiFontRef font;
        zoru::IShader* expected;
    } cases[] = {{{"data/fonts/generated/sans_24.xml", false}, shader},
                 {{"data/fonts/font_pixel.xml", true}, nullptr},
                 {{}, nullptr}}; // the default font is a pixel font
    for (const auto& c : cases) {
        EXPECT_EQ(gui.Impl().MeasureText("text", c.font, 1.0f).sprite->shader, c.expected) << c.font.file;
    }
}

TEST_F(ImGuiContextTest, TextsAreMeasuredOncePerFontAndMultiLineSizesAddSpacing)
{
    ImGuiContext gui(70, "Menu gui");
    NextFrame(gui);
    ImGuiCachedText& a = gui.Impl().MeasureText("same", ImGuiFontRef{}, 1.0f);
    ImGuiCachedText& b = gui.Impl().MeasureText("same", ImGuiFontRef{}, 1.0f);
    // The same address means the second call found the cached text and did not lay it out again.
    EXPECT_EQ(&a, &b);
    const GuiVec2 size = gui.GetTextDimensions("a\nbb", 1.0f, ImGuiFontRef{}, 2.0f);
    EXPECT_FLOAT_EQ(size.x, gui.GetTextDimensions("bb", 1.0f, ImGuiFontRef{}, 0.0f).x);
    // Two lines of 8 and a spacing of 2 come to 20, while the width is that of the longer line
    // alone.
    EXPECT_FLOAT_EQ(size.y, 8.0f + 8.0f + 4.0f);
}

// Only the generated fonts (".bin") go, with their texts and a line in the log; the pixel font and its
// texts stay, and a request is spent by one flush.
TEST_F(ImGuiContextTest, ARequestedFontReleaseDropsOnlyTheGeneratedFonts)
{
    // The process id keeps test runs going on at the same time out of each other's log.
    const std::filesystem::path log_file = std::filesystem::temp_directory_path() /
                                           ("tolvek_font_release_" + std::to_string(::getpid()) + ".txt");
    const std::string old_log = Logger::GetFileName();
    Logger::SetFileName(log_file.string());
    ImGuiContext gui(70, "Menu gui");
    NextFrame(gui);
    const ImGuiFontRef generated{"data/fonts/generated/sans_24.bin", false};
    const ImGuiFontRef pixel{"data/fonts/font_pixel.xml", true};
    gui.Impl().MeasureText("smooth", generated, 1.0f);
    gui.Impl().MeasureText("pixel", pixel, 1.0f);
    ImGuiDrawQueueFlush(nullptr, true);
    // The outer map has one entry per font file and the inner one an entry per text, so 2 means
    // that both fonts are still held.
    EXPECT_EQ(GetImGuiTextCache().size(), 2u) << "nothing released without a request";

    ImGuiRequestFontRelease();
    ImGuiDrawQueueFlush(nullptr, true);
    EXPECT_EQ(GetImGuiTextCache().count(generated.file), 0u);
    // Asserted first because the [] below would itself add an empty entry for a missing font.
    ASSERT_EQ(GetImGuiTextCache().count(pixel.file), 1u);
    EXPECT_EQ(GetImGuiTextCache()[pixel.file].count("pixel"), 1u);
    // Measuring again brings the released font back into the cache, so the flush after it can show
    // that the request does not linger.
    gui.Impl().MeasureText("smooth", generated, 1.0f);
    ImGuiDrawQueueFlush(nullptr, true);
    EXPECT_EQ(GetImGuiTextCache().count(generated.file), 1u) << "the request was spent";

    // The logger gets its old file back before this one is read and deleted.
    Logger::SetFileName(old_log);
    std::stringstream logged;
    logged << std::ifstream(log_file).rdbuf();
    std::filesystem::remove(log_file);
    EXPECT_NE(logged.str().find("ImGui - releasing font 'data/fonts/generated/sans_24.bin'\n"),
              std::string::npos);
    EXPECT_EQ(logged.str().find("font_pixel"), std::string::npos);
}

} // namespace
