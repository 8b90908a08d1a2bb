// The game log drawn through the real graphics device on Mesa: its pixels at the lower left of the
// screen while a line lives, none after; in a window smaller than the internal screen, drawn before its
// first frame step as whole as after it.
#include "game_utils/actionscript/render_state.h"
#include "support/data_set_root.h"
#include "ui/game_log.h"
#include "ui/gui_environment.h"
#include "ui/imgui_draw_queue.h"
#include "ui/imgui_text.h"
#include "zoru/gfx_test_support.h"

#include <cstdlib>
#include <gtest/gtest.h>

namespace {

constexpr int kLogScreenWidth = 320;
constexpr int kLogScreenHeight = 180;

struct LitPixels
{
    int lower_left = 0;
    int elsewhere = 0;
};

class GameLogDrawTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        config = zoru_test::SmallConfig();
        config.internal_size_w = kLogScreenWidth;
        config.internal_size_h = kLogScreenHeight;
        config.graphics_settings.window_width = kLogScreenWidth;
        config.graphics_settings.window_height = kLogScreenHeight;
        platform->Init(&app, config.graphics_settings, &config);
        graphics = platform->GetGraphics();
        GetGuiEnvironment() = GuiEnvironment{};
    }
    void TearDown() override
    {
        GetGuiEnvironment() = GuiEnvironment{};
        GetImGuiTextCache().clear();
        ClearGuiImages();
    }

    // One frame of the log over black; counts the pixels it lit (rows read from the bottom).
    LitPixels DrawFrame(GameLog& log, int32_t game_frame)
    {
        std::vector<uint8_t> rgb = DrawPixels(log, game_frame);
        LitPixels lit;
        for (int y = 0; y < kLogScreenHeight; ++y) {
            for (int x = 0; x < kLogScreenWidth; ++x) {
                const size_t i = static_cast<size_t>((y * kLogScreenWidth + x) * 3);
                if (rgb[i] + rgb[i + 1] + rgb[i + 2] < 60) {
                    continue;
                }
                const bool lower_left = x < kLogScreenWidth * 3 / 4 && y < kLogScreenHeight / 4;
                (lower_left ? lit.lower_left : lit.elsewhere) += 1;
            }
        }
        return lit;
    }
    std::vector<uint8_t> DrawPixels(GameLog& log, int32_t game_frame)
    {
        GetGuiEnvironment().game_frame = game_frame;
        graphics->SetClearColor(GraphicsColor(0.0f, 0.0f, 0.0f, 1.0f));
        graphics->BeginRendering();
        log.Update(0.0f);
        RenderState state;
        log.Draw(graphics, 0, state);
        ImGuiDrawQueueFlush(graphics, true);
        std::vector<uint8_t> rgb(static_cast<size_t>(kLogScreenWidth * kLogScreenHeight * 3));
        graphics->ReadScreenPixels(rgb.data(), static_cast<int>(rgb.size()));
        return rgb;
    }

    gfx_test::TempWorkingDir folder;
    DataSetRoot root;
    zoru_test::ScopedPlatform<> platform;
    zoru::AppConfig config;
    gfx_test::IdleApp app;
    zoru::IGraphics* graphics = nullptr;
};

TEST_F(GameLogDrawTest, ALineShowsAtTheLowerLeftUntilItsLifetimeEnds)
{
    GameLog log;
    GetGuiEnvironment().game_frame = 100;
    log.AddLine("A crate broke apart", GameLogKind::kWhite);
    for (int32_t frame : {100, 339}) {
        const LitPixels lit = DrawFrame(log, frame);
        EXPECT_GT(lit.lower_left, 20) << "frame " << frame;
        EXPECT_EQ(lit.elsewhere, 0) << "frame " << frame;
    }
    const LitPixels gone = DrawFrame(log, 400);
    EXPECT_EQ(gone.lower_left + gone.elsewhere, 0);
}

// The debug log puts each line on a dark grey box, as wide as its text in the stroke font, while the
// tunable asks for it; lines of the filtered-out levels get none.
TEST_F(GameLogDrawTest, TheDebugLogPutsItsShownLinesOnDarkBoxes)
{
    GameLog log;
    log.mode = 0;
    log.SetPosition(20.0f, 40.0f); // from the top
    GetGuiEnvironment().game_frame = 100;
    GetGuiEnvironment().debug_log_level = 1;
    log.AddLine("shown", GameLogKind::kBlue);
    log.AddLine("filtered out", GameLogKind::kWhite);
    auto grey_rows = [&](bool solid) {
        GetGuiEnvironment().debug_log_solid_background = solid;
        const std::vector<uint8_t> rgb = DrawPixels(log, 100);
        std::vector<int> rows; // from the top, rows holding a box pixel
        for (int y = 0; y < kLogScreenHeight; ++y) {
            for (int x = 0; x < kLogScreenWidth; ++x) {
                const size_t i = static_cast<size_t>(((kLogScreenHeight - 1 - y) * kLogScreenWidth + x) * 3);
                if (std::abs(rgb[i] - 46) <= 2 && rgb[i + 1] == rgb[i] && rgb[i + 2] == rgb[i]) {
                    EXPECT_GE(x, 14) << y;
                    rows.push_back(y);
                    break;
                }
            }
        }
        return rows;
    };
    const std::vector<int> rows = grey_rows(true);
    ASSERT_FALSE(rows.empty());
    EXPECT_EQ(rows.front(), 34);
    EXPECT_EQ(rows.back(), 60);
    EXPECT_EQ(rows.size(), 27u) << "one box: the filtered line has none";
    EXPECT_TRUE(grey_rows(false).empty());
}

// A 960 x 540 window showing the 1280 x 720 internal screen, three window pixels to four internal ones.
class GameLogShrunkWindowTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        config = zoru_test::SmallConfig();
        config.internal_size_w = 1280;
        config.internal_size_h = 720;
        config.graphics_settings.window_width = kWidth;
        config.graphics_settings.window_height = kHeight;
        platform->Init(&app, config.graphics_settings, &config);
        graphics = platform->GetGraphics();
        GetGuiEnvironment() = GuiEnvironment{};
    }
    void TearDown() override
    {
        GetGuiEnvironment() = GuiEnvironment{};
        GetImGuiTextCache().clear();
        ClearGuiImages();
    }
    std::vector<uint8_t> DrawPixels(GameLog& log)
    {
        graphics->SetClearColor(GraphicsColor(0.0f, 0.0f, 0.0f, 1.0f));
        graphics->BeginRendering();
        RenderState state;
        log.Draw(graphics, 0, state);
        ImGuiDrawQueueFlush(graphics, true);
        std::vector<uint8_t> rgb(static_cast<size_t>(kWidth * kHeight * 3));
        graphics->ReadScreenPixels(rgb.data(), static_cast<int>(rgb.size()));
        return rgb;
    }
    static int Lit(const std::vector<uint8_t>& rgb)
    {
        int lit = 0;
        for (size_t i = 0; i + 2 < rgb.size(); i += 3) {
            lit += rgb[i] + rgb[i + 1] + rgb[i + 2] >= 60 ? 1 : 0;
        }
        return lit;
    }

    static constexpr int kWidth = 960;
    static constexpr int kHeight = 540;
    gfx_test::TempWorkingDir folder;
    DataSetRoot root;
    zoru_test::ScopedPlatform<> platform;
    zoru::AppConfig config;
    gfx_test::IdleApp app;
    zoru::IGraphics* graphics = nullptr;
};

// Over the start-up screens the log draws without its frame step (the header lines: the build, the seed).
// Drawn at one internal pixel a font pixel, the window's three pixels to four dropped its one-pixel
// strokes ("tc p ck up"); it must draw as it does once stepped, a font pixel a window pixel.
TEST_F(GameLogShrunkWindowTest, ALineDrawnBeforeTheFirstFrameStepKeepsItsStrokes)
{
    GameLog log;
    GetGuiEnvironment().game_frame = 100;
    log.AddLine("to pick up", GameLogKind::kWhite);
    const std::vector<uint8_t> unstepped = DrawPixels(log);
    log.Update(0.0f);
    const std::vector<uint8_t> stepped = DrawPixels(log);
    EXPECT_GT(Lit(stepped), 40);
    EXPECT_EQ(Lit(unstepped), Lit(stepped));
    EXPECT_TRUE(unstepped == stepped) << "the unstepped line lies elsewhere or at another size";
}

} // namespace
