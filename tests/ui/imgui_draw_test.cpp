// The GUI drawn through the real graphics device on Mesa, with our own images.
#include "support/data_set_root.h"
#include "ui/gui_environment.h"
#include "ui/imgui_context.h"
#include "ui/imgui_draw_queue.h"
#include "ui/imgui_text.h"
#include "zoru/gfx_test_support.h"

#include <gtest/gtest.h>

namespace {

constexpr int kWidth = 320;
constexpr int kHeight = 180;

class ImGuiDrawTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        config = zoru_test::SmallConfig();
        config.internal_size_w = kWidth;
        config.internal_size_h = kHeight;
        config.graphics_settings.window_width = window_width;
        config.graphics_settings.window_height = window_height;
        platform->Init(&app, config.graphics_settings, &config);
        graphics = platform->GetGraphics();
        GetGuiEnvironment() = GuiEnvironment{};
        GetGuiEnvironment().read_input = [this]() { return input; };
        input.window_width = static_cast<float>(window_width);
        input.internal_size = {static_cast<float>(kWidth), static_cast<float>(kHeight)};
        input.gamepads[0].connected = true;
    }
    void TearDown() override
    {
        GetGuiEnvironment() = GuiEnvironment{};
        GetImGuiTextCache().clear();
        GetImGuiDrawQueue().clear();
        ClearGuiImages();
    }

    // One frame over black; the pixels read back, rows from the bottom.
    std::vector<uint8_t> DrawFrame(ImGuiContext& gui)
    {
        graphics->SetClearColor(GraphicsColor(0.0f, 0.0f, 0.0f, 1.0f));
        graphics->BeginRendering();
        gui.StartFrame(1);
        input.frame += 1;
        // A dark panel (40, 20)-(80, 40) in GUI units under the focused widget.
        gui.Image(2, 40.0f, 20.0f, 40.0f, 20.0f, "data/ui_gfx/decorations/9piece0.png", 1.0f, 0.0f,
                  ImGuiFlags::kInteractiveImage, "");
        ImGuiDrawQueueFlush(graphics, true);
        std::vector<uint8_t> rgb(static_cast<size_t>(window_width * window_height * 3));
        graphics->ReadScreenPixels(rgb.data(), static_cast<int>(rgb.size()));
        return rgb;
    }
    // Window pixel (x, y) from the top is white.
    static bool White(const std::vector<uint8_t>& rgb, int x, int y)
    {
        const size_t i = static_cast<size_t>(((kHeight - 1 - y) * kWidth + x) * 3);
        return rgb[i] > 200 && rgb[i + 1] > 200 && rgb[i + 2] > 200;
    }

    int window_width = kWidth;
    int window_height = kHeight;
    gfx_test::TempWorkingDir folder;
    DataSetRoot root;
    zoru_test::ScopedPlatform<> platform;
    zoru::AppConfig config;
    gfx_test::IdleApp app;
    zoru::IGraphics* graphics = nullptr;
    GuiPlatformInput input;
};

// The panel's centre is (60, 30) GUI units; the marker, 12 units square at 2 pixels a unit, settles at
// (54, 24), so its white brackets run one unit in from (108, 48)-(132, 72) in window pixels, over the
// panel although the panel was queued later.
TEST_F(ImGuiDrawTest, TheGamepadCursorIsDrawnOverTheFocusedPanel)
{
    ImGuiContext gui(70, "Menu gui");
    DrawFrame(gui);
    gui.SetDefaultFocus(2);
    std::vector<uint8_t> rgb;
    for (int frame = 0; frame < 20; ++frame) {
        rgb = DrawFrame(gui);
    }
    EXPECT_FLOAT_EQ(gui.Impl().cursor_position.x, 54.0f);
    int white_on_panel = 0;
    for (int y = 48; y < 72; ++y) {
        for (int x = 108; x < 132; ++x) {
            white_on_panel += White(rgb, x, y) ? 1 : 0;
        }
    }
    EXPECT_GT(white_on_panel, 40);
    EXPECT_TRUE(White(rgb, 111, 51)) << "a bracket's corner";
    EXPECT_FALSE(White(rgb, 120, 60)) << "the middle stays clear";
}

// Every context draws its texts in its own units: the frame a started menu puts round its text still
// holds the text when a context that has not run a frame yet (scale 1, as the game log's before the
// world's first update) queues a text of its own after it; that one stays where its own units put it.
TEST_F(ImGuiDrawTest, AFramedTextStaysInItsFrameWhateverAnotherContextDrawsAfterIt)
{
    ImGuiContext menu(70, "Menu gui");
    ImGuiContext log(75, "Game log ui");
    graphics->SetClearColor(GraphicsColor(0.0f, 0.0f, 0.0f, 1.0f));
    graphics->BeginRendering();
    menu.StartFrame(1);
    input.frame += 1;
    menu.LayoutBegin(ImGuiLayoutKind::kVertical, 30.0f, 30.0f, 4.0f, 0.0f);
    menu.BeginAutoBox();
    menu.Text(79, 0.0f, 0.0f, "Paused Release notes", 0, 0.0f, 1.0f, ImGuiFontRef{},
              {1.0f, 1.0f, 1.0f, 1.0f});
    menu.LayoutEnd();
    const ImGuiWidgetResult box =
        menu.EndAutoBoxImage(100.0f, 5.0f, 0.0f, "data/ui_gfx/decorations/9piece0_gray.png",
                             "data/ui_gfx/decorations/9piece0_gray.png");
    // Not stepped, as over the start-up screens, the log still draws at its window's 2 pixels a unit.
    log.Text(1, 100.0f, 80.0f, "Seed", 0, 0.0f, 1.0f, ImGuiFontRef{}, {1.0f, 0.0f, 0.0f, 1.0f});
    ImGuiDrawQueueFlush(graphics, true);
    std::vector<uint8_t> rgb(static_cast<size_t>(kWidth * kHeight * 3));
    graphics->ReadScreenPixels(rgb.data(), static_cast<int>(rgb.size()));

    // The box in window pixels, 2 to a unit.
    const int left = static_cast<int>(box.x * 2.0f), top = static_cast<int>(box.y * 2.0f);
    const int right = static_cast<int>((box.x + box.w) * 2.0f),
              bottom = static_cast<int>((box.y + box.h) * 2.0f);
    int white_inside = 0, white_outside = 0, red_where_the_log_puts_it = 0;
    for (int y = 0; y < kHeight; ++y) {
        for (int x = 0; x < kWidth; ++x) {
            const size_t i = static_cast<size_t>(((kHeight - 1 - y) * kWidth + x) * 3);
            if (White(rgb, x, y)) {
                (x >= left && x < right && y >= top && y < bottom ? white_inside : white_outside) += 1;
            } else if (rgb[i] > 200 && rgb[i + 1] < 80 && x >= 200 && y >= 160) {
                red_where_the_log_puts_it += 1;
            }
        }
    }
    EXPECT_GT(white_inside, 50);
    EXPECT_EQ(white_outside, 0);
    EXPECT_GT(red_where_the_log_puts_it, 5);
}

// A window three quarters of the internal size, as 960 x 540 is of 1280 x 720: one GUI unit is one
// window pixel, and a text placed on a half unit (a centred one, say) still shows every stroke of the
// pixel font that it shows on a whole unit.
class SmallWindowDrawTest : public ImGuiDrawTest
{
protected:
    void SetUp() override
    {
        window_width = kWidth * 3 / 4;
        window_height = kHeight * 3 / 4;
        ImGuiDrawTest::SetUp();
    }
    int LitPixelsOfText(ImGuiContext& gui, float x)
    {
        graphics->SetClearColor(GraphicsColor(0.0f, 0.0f, 0.0f, 1.0f));
        graphics->BeginRendering();
        gui.StartFrame(1);
        input.frame += 1;
        gui.Text(5, x, 20.0f, "Paused Release notes", 0, 0.0f, 1.0f, ImGuiFontRef{},
                 {1.0f, 1.0f, 1.0f, 1.0f});
        ImGuiDrawQueueFlush(graphics, true);
        std::vector<uint8_t> rgb(static_cast<size_t>(window_width * window_height * 3));
        graphics->ReadScreenPixels(rgb.data(), static_cast<int>(rgb.size()));
        int lit = 0;
        for (size_t i = 0; i + 2 < rgb.size(); i += 3) {
            lit += rgb[i] > 128 ? 1 : 0;
        }
        return lit;
    }
};

TEST_F(SmallWindowDrawTest, APixelFontTextOnAHalfUnitKeepsEveryStroke)
{
    ImGuiContext gui(70, "Menu gui");
    const int whole = LitPixelsOfText(gui, 20.0f);
    ASSERT_GT(whole, 50);
    EXPECT_EQ(LitPixelsOfText(gui, 20.5f), whole);
}

} // namespace
