// The pixel test application ("-t TestJoystick"): its own debug layer is updated and drawn over the
// scene, and the pointer erasing a crate's anchor pixel leaves the crate standing (the stand-alone
// update keeps the largest piece instead of emptying the sprite).
#include "debug/debug_lines.h"
#include "debug/layer/debug_layer.h"
#include "debug/layer/debug_overlay.h"
#include "debug/profiler/overlay_drawing.h"
#include "debug/tools/joystick_test.h"
#include "physics/cell_bodies/pixel_sprite.h"
#include "support/data_set_root.h"
#include "utils/jobs/job_queue.h"
#include "zoru/gfx_test_support.h"

#include <gtest/gtest.h>
#include <vector>

namespace {

// What the rings hand to the device.
class LineRecordingGraphics final : public zoru::IGraphics
{
public:
    void DrawVertices(const zoru::Vertex_PosColor* vertices, int num_vertices,
                      const zoru::DrawParams& params) override
    {
        drawn.assign(vertices, vertices + num_vertices);
        last = params;
    }
    void BindTexture(zoru::ITexture* /*texture*/) override {}
    std::vector<zoru::Vertex_PosColor> drawn;
    zoru::DrawParams last;
};

struct CountingOverlay : IDebugOverlay
{
    void DrawOverlay(zoru::IGraphics* /*graphics*/) override { ++draws; }
    int draws = 0;
};

class JoystickAppTest : public gfx_test::GfxTest
{
protected:
    void SetUp() override
    {
        GfxTest::SetUp();
        DataSetRoot root;
        joystick.Init();
    }
    void TearDown() override { joystick.Exit(); }

    TestJoystick joystick;
};

TEST_F(JoystickAppTest, ItsDebugLayerIsUpdatedAndDrawnOverTheScene)
{
    ASSERT_NE(joystick.GetDebugLayer(), nullptr);
    CountingOverlay overlay;
    joystick.GetDebugLayer()->AddOverlay(&overlay);
    joystick.Update(1.0f / 60.0f);
    joystick.Draw(graphics);
    EXPECT_EQ(overlay.draws, 1);
    joystick.GetDebugLayer()->RemoveOverlay(&overlay);
}

// Anything run here that adds a job finds the game's two queues, as in the game.
TEST_F(JoystickAppTest, ItsStartMakesTheGamesJobQueues)
{
    ASSERT_NE(GetJobPool(), nullptr);
    ASSERT_NE(GetSecondaryJobPool(), nullptr);
    EXPECT_NE(GetJobPool(), GetSecondaryJobPool());
}

TEST_F(JoystickAppTest, ErasingACratesAnchorKeepsTheRestOfTheCrate)
{
    ASSERT_FALSE(joystick.GetSprites().empty());
    PixelSprite* crate = joystick.GetSprites().front();
    ASSERT_NE(crate->image_data, nullptr);
    ASSERT_NE(PixelSpritePixelAt(*crate, crate->xform.position.x, crate->xform.position.y), nullptr);
    joystick.MouseMove({crate->xform.position.x, crate->xform.position.y});
    joystick.Draw(graphics);
    EXPECT_TRUE(crate->mOwnsImage) << "the pointer erased nothing";
    EXPECT_FALSE(crate->mEmptied);
    int set = 0;
    for (int i = 0; i < crate->image_data->GetWidth() * crate->image_data->GetHeight(); ++i) {
        set += crate->image_data->GetData()[i] != 0 ? 1 : 0;
    }
    EXPECT_GT(set, 100);
}

// Before the first mouse event the eraser stands at the top-left corner.
TEST_F(JoystickAppTest, BeforeTheMouseMovesTheEraserStandsAtTheTopLeftCorner)
{
    PixelSprite* crate = joystick.GetSprites().front();
    ASSERT_NE(PixelSpritePixelAt(*crate, crate->xform.position.x, crate->xform.position.y), nullptr);
    crate->SetPosition(0.0f, 0.0f);
    joystick.Draw(graphics);
    EXPECT_TRUE(crate->mOwnsImage) << "the pointer erased nothing at the corner";
}

// Every tested sprite shows its rectangle in red, touched by the test radius or not.
TEST_F(JoystickAppTest, EveryTestedSpriteIsOutlinedInRed)
{
    const auto red_pixels = [&] {
        graphics->SetClearColor(GraphicsColor(0.0f, 0.0f, 0.0f, 1.0f));
        graphics->BeginRendering();
        joystick.Draw(graphics);
        std::vector<uint8_t> rgb(static_cast<size_t>(64 * 48 * 3));
        graphics->ReadScreenPixels(rgb.data(), static_cast<int>(rgb.size()));
        int red = 0;
        for (size_t i = 0; i + 2 < rgb.size(); i += 3) {
            red += rgb[i] > 100 && rgb[i + 1] < 40 && rgb[i + 2] < 40 ? 1 : 0;
        }
        return red;
    };
    for (PixelSprite* sprite : joystick.GetSprites()) {
        sprite->SetPosition(-5000.0f, -5000.0f);
    }
    joystick.MouseMove({-3000.0f, -3000.0f});
    const int none = red_pixels();
    PixelSprite* crate = joystick.GetSprites().front();
    crate->SetScale(0.5f, 0.5f);
    crate->SetPosition(32.0f, 24.0f);
    EXPECT_GT(red_pixels(), none + 10) << "far from the test point, still outlined";
}

// The rings are open strips of 17 points (the first again at the end) drawn with the debug lines'
// current smoothing and width.
TEST(JoystickAppRings, TheRingsAreDrawnAsTheDebugLinesAre)
{
    LineRecordingGraphics device;
    for (const bool smooth : {true, false}) {
        SetDebugLineSmoothing(smooth);
        SetDebugLineWidth(smooth ? 1.0f : 3.0f);
        DrawCircleOutline(&device, 10.0f, 20.0f, 8.0f, {1, 1, 1, 1});
        ASSERT_EQ(device.drawn.size(), 17u);
        EXPECT_FLOAT_EQ(device.drawn.front().x, 18.0f);
        EXPECT_EQ(device.drawn.back().x, device.drawn.front().x);
        EXPECT_EQ(device.drawn.back().y, device.drawn.front().y);
        EXPECT_EQ(device.last.primitive_type, zoru::PRIMITIVE_TYPE::LINE_STRIP);
        EXPECT_EQ(device.last.flags & 2, smooth ? 2 : 0) << smooth;
        EXPECT_EQ(device.last.line_width, smooth ? 1.0f : 3.0f);
    }
    SetDebugLineSmoothing(true);
    SetDebugLineWidth(1.0f);
}

// A given transform moves every vertex of the ring, the closing one too: a circle of radius 8 at
// (10, 20) under scale 2, a quarter turn and a shift of (100, 50).
TEST(JoystickAppRings, ATransformCarriesEveryVertexOfTheRing)
{
    LineRecordingGraphics device;
    kuvo::math::CXForm<float> transform;
    transform.position = kuvo::math::CVector2<float>(100.0f, 50.0f);
    transform.rotation =
        kuvo::math::CMat22(kuvo::math::CVector2<float>(0.0f, 1.0f), kuvo::math::CVector2<float>(-1.0f, 0.0f));
    transform.scale = kuvo::math::CVector2<float>(2.0f, 2.0f);
    DrawCircleOutline(&device, 10.0f, 20.0f, 8.0f, {1, 1, 1, 1}, &transform);
    ASSERT_EQ(device.drawn.size(), 17u);
    const struct
    {
        size_t vertex;
        float x, y;
    } cases[] = {{0, 100.0f - 40.0f, 50.0f + 36.0f}, {4, 100.0f - 56.0f, 50.0f + 20.0f}, {16, 60.0f, 86.0f}};
    for (const auto& c : cases) {
        EXPECT_NEAR(device.drawn[c.vertex].x, c.x, 1e-3f) << c.vertex;
        EXPECT_NEAR(device.drawn[c.vertex].y, c.y, 1e-3f) << c.vertex;
    }
}

} // namespace
