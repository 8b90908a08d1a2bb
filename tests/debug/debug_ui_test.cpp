// The debug UI's own logic: paint strokes along a fast mouse move and the overlay that shows them, the
// debug-text queue's expiry by the platform's frames, and the sprite circle hit test.
#include "debug/debug_settings.h"
#include "debug/layer/config_slider_factory.h"
#include "debug/layer/debug_ui.h"
#include "debug/sprite_hit_test.h"
#include "game_utils/actionscript/sprite.h"
#include "persistence/magic_numbers.h"
#include "zoru/gfx_test_support.h"
#include "zoru/iplatform.h"

#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace {

TEST(PaintStroke, AFortyPixelMoveStampsFortyTimes)
{
    DebugPaintOverlay overlay;
    overlay.Resize(200, 100);
    // A 1 × 1 brush counts one write per stamp.
    EXPECT_EQ(PaintStroke(overlay, {10.5f, 50.5f}, {50.5f, 50.5f}, 1.0f, 1.0f, 3), 40);
    for (int x = 10; x < 50; ++x) {
        EXPECT_EQ(overlay.At(x, 50), 3) << x;
    }
    EXPECT_EQ(overlay.At(50, 50), -1);
    // No move still stamps once; a 5 × 5 brush writes 25 cells a stamp.
    EXPECT_EQ(PaintStroke(overlay, {100.0f, 50.0f}, {100.0f, 50.0f}, 5.0f, 5.0f, 4), 25);
}

TEST(PaintStroke, BrushPartsOutsideTheOverlayAreDropped)
{
    DebugPaintOverlay overlay;
    overlay.Resize(10, 10);
    EXPECT_EQ(PaintStroke(overlay, {0.0f, 0.0f}, {0.0f, 0.0f}, 4.0f, 4.0f, 1), 4);
    EXPECT_EQ(PaintStroke(overlay, {-50.0f, -50.0f}, {-50.0f, -50.0f}, 4.0f, 4.0f, 1), 0);
}

// A platform that only counts frames, which the test moves on.
class TextFramePlatform : public zoru::IPlatform
{
public:
    void StartMainLoop() override {}
    zoru::IGraphics* GetGraphics() override { return nullptr; }
    void* GetAuxiliaryDevice() override { return nullptr; }
    zoru::FileSystem* GetFileSystem() override { return nullptr; }
    zoru::Mouse* GetMouse() override { return nullptr; }
    std::string GetKeyName(int) override { return ""; }
    int GetFrameNum() override { return frame; }

    int frame = 0;
};

class DebugTextQueueTest : public ::testing::Test
{
protected:
    void SetUp() override { mPrevious = zoru::IPlatform::SetInstance(&mPlatform); }
    void TearDown() override { zoru::IPlatform::SetInstance(mPrevious); }
    // The game's frame stands still, as while paused: the texts count the platform's frames.
    static DebugUIHost Host()
    {
        DebugUIHost host;
        host.frame_number = [] { return 7; };
        return host;
    }

    TextFramePlatform mPlatform;
    zoru::IPlatform* mPrevious = nullptr;
    int32_t& frame = mPlatform.frame;
};

TEST_F(DebugTextQueueTest, EntriesLeaveAfterTheirLastFrameAndPermanentOnesStay)
{
    frame = 100;
    DebugUI ui(Host());
    const kuvo::CColorFloat red(1.0f, 0.0f, 0.0f, 1.0f);
    ui.AddDebugText({10.0f, 20.0f}, "", red, 0, -5, 5.0f);
    ui.AddDebugText({10.0f, 20.0f}, "once", red, 0, 0, 5.0f);
    ui.AddDebugText({10.0f, 20.0f}, "two", red, 1, 1, 5.0f);
    // Off screen: not drawn, still expires.
    ui.AddDebugText({-11.0f, 20.0f}, "left", red, 0, 0, 5.0f);
    EXPECT_EQ(ui.GetDebugTexts().front().expiry_frame, -1);
    EXPECT_FLOAT_EQ(ui.GetDebugTexts().front().extent.x, 5.0f);
    EXPECT_EQ(ui.GetDebugTexts()[2].expiry_frame, 101);
    ui.DrawDebugTexts(nullptr, DebugCamera(), frame, 100.0f, 100.0f);
    EXPECT_EQ(ui.GetDebugTexts().size(), 2u);
    ++frame;
    ui.DrawDebugTexts(nullptr, DebugCamera(), frame, 100.0f, 100.0f);
    ASSERT_EQ(ui.GetDebugTexts().size(), 1u);
    EXPECT_EQ(ui.GetDebugTexts().front().expiry_frame, -1);
    // An entry whose frame went by unseen is removed too.
    DebugTextEntry late;
    late.expiry_frame = 50;
    ui.AddDebugEntry(late);
    ui.DrawDebugTexts(nullptr, DebugCamera(), frame, 100.0f, 100.0f);
    EXPECT_EQ(ui.GetDebugTexts().size(), 1u);
}

class PaintOverlayDrawTest : public gfx_test::GfxTest
{
protected:
    void TearDown() override { GetDebugSettingsToviks()->mDebugEnabled = false; }
    // Lit pixels of one drawn frame of the debug UI.
    int LitPixels(DebugUI& ui)
    {
        graphics->SetClearColor(GraphicsColor(0.0f, 0.0f, 0.0f, 1.0f));
        graphics->BeginRendering();
        ui.Draw(graphics);
        std::vector<uint8_t> rgb(static_cast<size_t>(64 * 48 * 3));
        graphics->ReadScreenPixels(rgb.data(), static_cast<int>(rgb.size()));
        int lit = 0;
        for (size_t i = 0; i + 2 < rgb.size(); i += 3) {
            lit += (rgb[i] | rgb[i + 1] | rgb[i + 2]) != 0 ? 1 : 0;
        }
        return lit;
    }
};

// While the mouse paints, each painted cell shows white and counts once more; air shows nothing.
TEST_F(PaintOverlayDrawTest, PaintedCellsShowWhiteAndAirShowsNothing)
{
    GetDebugSettingsToviks()->mDebugEnabled = true;
    DebugUI ui{DebugUIHost()};
    constexpr uint32_t kLeftButton = 1;
    ui.OnMouseDown({-100.0f, -100.0f}, kLeftButton);
    ASSERT_TRUE(ui.IsMouseHeld());
    DebugPaintOverlay& overlay = ui.GetPaintOverlay();
    overlay.Resize(64, 48);
    overlay.At(10, 10) = 3;
    overlay.At(20, 30) = 5;
    overlay.At(40, 5) = 0;
    const int32_t before = ui.GetPaintedCount();
    EXPECT_EQ(LitPixels(ui), 2);
    EXPECT_EQ(ui.GetPaintedCount(), before + 2);
}

class PauseBoxTest : public gfx_test::GfxTest
{
protected:
    void SetUp() override
    {
        GfxTest::SetUp();
        InstallConfigSlidersFactory();
    }
    void TearDown() override
    {
        GetDebugSettings()->mPauseSimulation = false;
        DEBUG_PAUSE_SIMULATION = false;
    }
};

// The pause box of a settings panel stops the simulation (the tunable), and without a panel the box
// follows the tunable.
TEST_F(PauseBoxTest, ThePauseBoxAndThePauseTunableFollowEachOther)
{
    DebugSettings* settings = GetDebugSettings();
    DebugUI ui{DebugUIHost()};
    ui.GetDebugLayer()->OpenConfigPanel(settings);
    settings->mPauseSimulation = true;
    ui.Update(1.0f / 60.0f);
    EXPECT_TRUE(DEBUG_PAUSE_SIMULATION);
    settings->mPauseSimulation = false;
    ui.Update(1.0f / 60.0f);
    EXPECT_FALSE(DEBUG_PAUSE_SIMULATION);

    ui.GetDebugLayer()->SetPanel(nullptr);
    DEBUG_PAUSE_SIMULATION = true;
    ui.Update(1.0f / 60.0f);
    EXPECT_TRUE(settings->mPauseSimulation);
    DEBUG_PAUSE_SIMULATION = false;
    ui.Update(1.0f / 60.0f);
    EXPECT_FALSE(settings->mPauseSimulation);
}

struct HitCase
{
    float width, height, pivot_x, pivot_y, rotation;
    float px, py, radius;
    bool touches;
};

TEST(SpriteHitTest, CirclesTouchThroughCornersEdgesOrTheInside)
{
    const HitCase cases[] = {
        // 40 to the left of a 10 × 10 sprite's edge, level with its centre: the edge at 40 < 40.2.
        {10, 10, 0, 0, 0.0f, -40.0f, 5.0f, 40.2f, true},
        {10, 10, 0, 0, 0.0f, -40.0f, 5.0f, 40.0f, false},
        // At the centre with radius 1: only the point-in-polygon step.
        {10, 10, 0, 0, 0.0f, 5.0f, 5.0f, 1.0f, true},
        // 20 × 10 turned 90° about its centre: 9 above is inside, 11 above is not.
        {20, 10, 10, 5, 1.5707964f, 0.0f, -9.0f, 0.5f, true},
        {20, 10, 10, 5, 1.5707964f, 0.0f, -11.0f, 0.5f, false},
        {0, 10, 0, 0, 0.0f, 0.0f, 0.0f, 100.0f, false},
    };
    for (const HitCase& c : cases) {
        as::Sprite sprite;
        sprite.texture_size = {c.width, c.height};
        sprite.centre_offset = {c.pivot_x, c.pivot_y};
        sprite.SetRotation(c.rotation);
        EXPECT_EQ(SpriteTouchesCircle(sprite, {c.px, c.py}, c.radius), c.touches)
            << c.width << "x" << c.height << " at " << c.px << "," << c.py << " r " << c.radius;
    }
}

TEST(SpriteHitTest, PointInPolygonUsesTheEvenOddRule)
{
    const std::vector<kuvo::math::CVector2<float>> square = {{0, 0}, {10, 0}, {10, 10}, {0, 10}};
    EXPECT_TRUE(PointInPolygon({5, 5}, square));
    EXPECT_FALSE(PointInPolygon({15, 5}, square));
    EXPECT_FALSE(PointInPolygon({5, 5}, std::vector<kuvo::math::CVector2<float>>{}));
}

} // namespace
