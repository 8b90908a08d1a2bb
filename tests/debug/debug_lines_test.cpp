// The overlays' line primitives: colour packing, stroke-text measuring, the arrow's head, and lines
// drawn through the real graphics device (a line fading to alpha 0.01 disappears).
#include "debug/debug_lines.h"
#include "debug/debug_settings.h"
#include "debug/physics_debug_view.h"
#include "debug/stroke_font.h"
#include "gameplay_utils/contexts/physics_context.h"
#include "grid/core/grid_chunk_map.h"
#include "grid/world/grid_world.h"
#include "physics/bridge/physics_bridge.h"
#include "physics/cell_bodies/cell_body_world.h"
#include "physics/rigid_bodies/box2d_converts.h"
#include "physics/rigid_bodies/physics_world.h"
#include "support/data_set_materials.h"
#include "zoru/gfx_test_support.h"

#include <gtest/gtest.h>
#include <limits>

namespace {

TEST(DebugLines, PacksEachChannelTruncatedToAByte)
{
    // Alpha sits in the top byte, then blue, green and red in the lowest. 0.5 * 255 = 127.5 is cut
    // to 127 (0x7F), where rounding would give 0x80.
    EXPECT_EQ(PackDebugColor(kuvo::CColorFloat(1.0f, 0.5f, 0.0f, 1.0f)), 0xFF007FFFu);
    EXPECT_EQ(PackDebugColor(kuvo::CColorFloat(0.0f, 0.0f, 1.0f, 0.5f)), 0x7FFF0000u);
}

TEST(DebugLines, StrokeTextMeasuresWithoutADeviceAndSkipsUnknownBytes)
{
    // With a null device the call only measures, and it returns the advance of the whole text. At
    // size 24 one design unit is one pixel, so the result is the glyph's own width.
    EXPECT_FLOAT_EQ(DrawStrokeText(nullptr, "A", {0.0f, 0.0f}, 24.0f, {}), 18.0f);
    // The width scales with the size: two glyphs of 18 units at size 12 give (18 + 18) * 12 / 24 =
    // 18.
    EXPECT_FLOAT_EQ(DrawStrokeText(nullptr, "AB", {0.0f, 0.0f}, 12.0f, {}), 18.0f);
    // The tab and the bytes 0x7F and 0x01 add no width at all, not even a blank cell, so only the
    // A counts.
    EXPECT_FLOAT_EQ(DrawStrokeText(nullptr, "\tA\x7f\x01", {0.0f, 0.0f}, 24.0f, {}), 18.0f);
    EXPECT_FLOAT_EQ(DrawStrokeText(nullptr, "", {0.0f, 0.0f}, 24.0f, {}), 0.0f);
}

// Glyphs are as wide as their strokes and 3 units either side: narrow letters take less room than wide
// ones, and text measures the sum of its glyphs.
TEST(DebugLines, StrokeTextIsProportional)
{
    // The longer texts are plain sums with no kerning: "il" is 6 + 15 = 21, and "Mi M" is 18 + 6 +
    // 12 + 18 = 54, the space taking its own 12.
    const struct
    {
        const char* text;
        float width; // at size 24: design units
    } cases[] = {{"A", 18.0f}, {"M", 18.0f}, {"i", 6.0f},   {"!", 6.0f},    {"1", 12.0f},
                 {"l", 15.0f}, {" ", 12.0f}, {"il", 21.0f}, {"Mi M", 54.0f}};
    for (const auto& c : cases) {
        EXPECT_FLOAT_EQ(DrawStrokeText(nullptr, c.text, {0.0f, 0.0f}, 24.0f, {}), c.width) << c.text;
    }
}

// Every printable character draws strokes 3 units inside its own advance on both sides, and capitals
// stand between 3/24 and 24/24 of the size below the position.
TEST(DebugLines, GlyphsStayInsideTheirCell)
{
    // The visible ASCII characters. The space, 32, stays out because the loop demands at least one
    // stroke of each character.
    for (int c = 33; c <= 126; ++c) {
        // The extremes start inverted, at the ends of the float range, so the first point visited
        // replaces all four.
        float min_x = std::numeric_limits<float>::max();
        float max_x = -min_x;
        float min_y = min_x;
        float max_y = -min_x;
        int segments = 0;
        // The start is away from the origin so that a glyph ignoring its position fails, and size
        // 24 keeps design units equal to pixels.
        WalkStrokeText(std::string(1, static_cast<char>(c)), {100.0f, 50.0f}, 24.0f,
                       [&](const DebugVec2& a, const DebugVec2& b) {
                           for (const DebugVec2& p : {a, b}) {
                               min_x = std::min(min_x, p.x);
                               max_x = std::max(max_x, p.x);
                               min_y = std::min(min_y, p.y);
                               max_y = std::max(max_y, p.y);
                           }
                           ++segments;
                       });
        SCOPED_TRACE(std::string(1, static_cast<char>(c)));
        // This stops the test when nothing was drawn: the extremes would still hold their inverted
        // start values and the checks below would mean nothing.
        ASSERT_GT(segments, 0);
        EXPECT_FLOAT_EQ(min_x, 103.0f);
        // The right side is 100 + advance - 3. For A, with an advance of 18, the strokes span 103
        // to 115.
        EXPECT_FLOAT_EQ(max_x, 97.0f + StrokeGlyphAdvance(c));
        EXPECT_GE(min_y, 50.0f);
        if (c >= 'A' && c <= 'Z') {
            // The top is 50 + 3 and the bottom 50 + 24, as y grows downwards.
            EXPECT_FLOAT_EQ(min_y, 53.0f);
            EXPECT_FLOAT_EQ(max_y, 74.0f);
        }
    }
}

TEST(DebugLines, ArrowHeadStrokesGoBackAtFortyFiveDegrees)
{
    struct Case
    {
        DebugVec2 from, to, left, right;
    };
    // Each stroke end lies 10 back from the tip and 10 to one side. In the first case the tip is
    // (10, 0), so both ends have x = 0 and y = -10 or 10. Left and right turn with the arrow:
    // pointing along +y from (0, 0) to (0, 10), left is at x = 10.
    const Case cases[] = {
        {{0.0f, 0.0f}, {10.0f, 0.0f}, {0.0f, -10.0f}, {0.0f, 10.0f}},
        // A zero-length arrow points along +x.
        {{5.0f, 5.0f}, {5.0f, 5.0f}, {-5.0f, -5.0f}, {-5.0f, 15.0f}},
        {{0.0f, 0.0f}, {0.0f, 10.0f}, {10.0f, 0.0f}, {-10.0f, 0.0f}},
    };
    for (const Case& c : cases) {
        DebugVec2 left;
        DebugVec2 right;
        // The ends come back as absolute points, not as offsets from the tip, so they compare
        // directly with the table.
        DebugArrowHead(c.from, c.to, 10.0f, &left, &right);
        EXPECT_NEAR(left.x, c.left.x, 1e-4f);
        EXPECT_NEAR(left.y, c.left.y, 1e-4f);
        EXPECT_NEAR(right.x, c.right.x, 1e-4f);
        EXPECT_NEAR(right.y, c.right.y, 1e-4f);
    }
}

class DebugLinesDrawTest : public gfx_test::GfxTest
{
protected:
    // The screen after one frame of draw over black.
    std::vector<uint8_t> Frame(const std::function<void()>& draw)
    {
        // Black makes every non-zero channel in the result the work of draw, which the pixel
        // counts below depend on.
        graphics->SetClearColor(GraphicsColor(0.0f, 0.0f, 0.0f, 1.0f));
        graphics->BeginRendering();
        draw();
        // The buffer has room for four bytes a pixel of a 64 by 48 screen. It is then cut to the
        // byte count the read returns, and the callers walk it three bytes at a time.
        std::vector<uint8_t> rgb(static_cast<size_t>(64 * 48 * 4));
        rgb.resize(static_cast<size_t>(graphics->ReadScreenPixels(rgb.data(), static_cast<int>(rgb.size()))));
        return rgb;
    }
    // Pixels lit by one frame of draw over black.
    int LitPixels(const std::function<void()>& draw)
    {
        const std::vector<uint8_t> rgb = Frame(draw);
        int lit = 0;
        // Written as i + 2 < size, the test also holds for an empty result, where size - 2 would
        // wrap round to a huge unsigned number.
        for (size_t i = 0; i + 2 < rgb.size(); i += 3) {
            lit += (rgb[i] | rgb[i + 1] | rgb[i + 2]) != 0 ? 1 : 0;
        }
        return lit;
    }
};

TEST_F(DebugLinesDrawTest, ALineAtAlphaOneHundredthIsNotDrawn)
{
    // Smoothing is a global switch, so it goes back on at the end for the tests that follow. The
    // line's y of 20.5 runs through the centres of one pixel row.
    SetDebugLineSmoothing(false);
    auto line = [&](float alpha) {
        return LitPixels([&] {
            DrawLine(graphics, {2.0f, 20.5f}, {60.0f, 20.5f}, kuvo::CColorFloat(1.0f, 1.0f, 1.0f, alpha));
        });
    };
    // The limit itself counts as invisible. Just above it, 0.011 of white over black is about 2.8
    // of 255, faint but still a lit pixel.
    EXPECT_EQ(line(0.01f), 0);
    EXPECT_GT(line(0.011f), 0);
    // The line is 58 pixels long, so 50 leaves some slack for its ends.
    EXPECT_GE(line(1.0f), 50);
    SetDebugLineSmoothing(true);
}

TEST_F(DebugLinesDrawTest, BoxesStrokeTextAndBatchesReachTheScreen)
{
    const kuvo::CColorFloat white(1.0f, 1.0f, 1.0f, 1.0f);
    EXPECT_GT(LitPixels([&] { DrawBox(graphics, {5.0f, 5.0f}, {30.0f, 30.0f}, white); }), 80);
    EXPECT_GT(LitPixels([&] { DrawFilledBox(graphics, {5.0f, 5.0f}, {15.0f, 15.0f}, white); }), 90);
    EXPECT_GT(LitPixels([&] { DrawStrokeText(graphics, "HI", {2.0f, 2.0f}, 24.0f, white); }), 20);
    LineBatch batch;
    // Filling the batch needs no device; the strokes reach the screen only when the batch is
    // drawn.
    AddStrokeTextToBatch(batch, "HI", {2.0f, 2.0f}, 24.0f, white);
    EXPECT_GT(LitPixels([&] { DrawLineBatch(batch, graphics, 1.0f); }), 20);
    EXPECT_EQ(LitPixels([&] { DrawLineBatch(LineBatch(), graphics, 1.0f); }), 0);
}

// The physics view outlines a body where the camera puts it, and nothing without a world.
TEST_F(DebugLinesDrawTest, ThePhysicsViewOutlinesABodyThroughTheCamera)
{
    SetBox2DConvertsForWorld(512, 512);
    b2World world(b2Vec2(0.0f, 10.0f));
    b2BodyDef def;
    def.position = WorldToBox2D(b2Vec2(10.0f, 8.0f));
    b2Body* body = world.CreateBody(&def);
    b2PolygonShape box;
    box.SetAsBox(0.5f, 0.5f);
    body->CreateFixture(&box, 1.0f);
    DebugCamera camera;
    // The scale puts the body's world position (10, 8) at (20, 16) on the 64 by 48 screen.
    camera.scale = DebugVec2(2.0f, 2.0f);
    int32_t outlined = 0;
    EXPECT_GT(LitPixels([&] { outlined = DrawBodyOutlines(&world, graphics, camera); }), 20);
    EXPECT_EQ(outlined, 1);
    // No screen size is passed here, so the outline is not left out early; it simply falls far
    // outside the screen.
    camera.position = DebugVec2(-1000.0f, 0.0f);
    EXPECT_EQ(LitPixels([&] { DrawBodyOutlines(&world, graphics, camera); }), 0);
    EXPECT_EQ(DrawBodyOutlines(nullptr, graphics, camera), 0);
}

// An object's overlay box: its body's box when it has a body (its segments unread), else the box over
// both ends of its segments; neither, or a body without fixtures, the inverted box.
TEST(DebugObjectBoxes, ABodysBoxElseItsSegmentsElseTheInvertedBox)
{
    const float most = std::numeric_limits<float>::max();
    // Each side of the expected box comes from a different place: min x from the end of the first
    // segment, max y from the start of the second. Reading only one end of each segment would
    // fail.
    const std::vector<DebugSegment> segments = {{DebugVec2(5.0f, -2.0f), DebugVec2(-3.0f, 4.0f)},
                                                {DebugVec2(1.0f, 9.0f), DebugVec2(2.0f, 0.0f)}};
    DebugBounds box = DebugObjectBounds(nullptr, segments);
    EXPECT_EQ(box.min.x, -3.0f);
    EXPECT_EQ(box.min.y, -2.0f);
    EXPECT_EQ(box.max.x, 5.0f);
    EXPECT_EQ(box.max.y, 9.0f);
    // The inverted box has its minimum at the largest float and its maximum at the lowest, so
    // joining any point or box to it yields just that point or box.
    box = DebugObjectBounds(nullptr, {});
    EXPECT_EQ(box.min.x, most);
    EXPECT_EQ(box.min.y, most);
    EXPECT_EQ(box.max.x, -most);
    EXPECT_EQ(box.max.y, -most);

    SetBox2DConvertsForWorld(512, 512);
    b2World world(b2Vec2(0.0f, 10.0f));
    b2BodyDef def;
    def.position = WorldToBox2D(b2Vec2(100.0f, 80.0f));
    b2Body* body = world.CreateBody(&def);
    box = DebugObjectBounds(body, segments);
    EXPECT_EQ(box.min.x, most);
    EXPECT_EQ(box.min.y, most) << "a body without fixtures";
    b2PolygonShape shape;
    // These are half extents, so the shape is twice as wide as it is high. The checks compare
    // width with height and need no conversion scale.
    shape.SetAsBox(0.5f, 0.25f);
    body->CreateFixture(&shape, 1.0f);
    box = DebugObjectBounds(body, segments);
    EXPECT_NEAR((box.min.x + box.max.x) * 0.5f, 100.0f, 0.01f);
    EXPECT_NEAR((box.min.y + box.max.y) * 0.5f, 80.0f, 0.01f);
    EXPECT_GT(box.max.x - box.min.x, box.max.y - box.min.y);
    EXPECT_GT(box.max.y - box.min.y, 0.0f);
}

// With the velocity option, a moving body gets its velocity line; a resting one and a static one none.
TEST_F(DebugLinesDrawTest, ThePhysicsViewDrawsTheVelocityLinesOfMovingBodiesWhenAsked)
{
    SetBox2DConvertsForWorld(512, 512);
    b2World world(b2Vec2(0.0f, 10.0f));
    b2PolygonShape box;
    box.SetAsBox(0.05f, 0.05f);
    b2BodyDef def;
    // The body must be dynamic, since Box2D ignores a velocity set on a static one. The world is
    // never stepped, so gravity neither moves the body nor gives it speed.
    def.type = b2_dynamicBody;
    def.position = WorldToBox2D(b2Vec2(8.0f, 8.0f));
    b2Body* body = world.CreateBody(&def);
    body->CreateFixture(&box, 1.0f);
    DebugCamera camera;
    // The debug draw is shared between tests, and its options[0] switches the velocity lines. The
    // lambda turns it off after each frame so that nothing leaks into the next drawing.
    DebugDraw& draw = GetDebugDraw();
    const auto lit = [&](bool velocities) {
        draw.options[0] = velocities;
        const int pixels = LitPixels([&] { DrawBodyOutlines(&world, graphics, camera); });
        draw.options[0] = false;
        return pixels;
    };
    const int resting = lit(true);
    EXPECT_EQ(resting, lit(false)) << "no motion, no line";
    body->SetLinearVelocity(b2Vec2(200.0f, 0.0f));
    EXPECT_GT(lit(true), lit(false) + 10);
    // Box2D zeroes the velocity of a body that becomes static, so the line goes although the
    // option is on.
    body->SetType(b2_staticBody);
    EXPECT_EQ(lit(true), lit(false));
}

// The box view outlines a body with cells white only while its bridge waits to be marked changed.
TEST_F(DebugLinesDrawTest, TheBoxViewShowsABridgedBodyWhiteOnlyWhileItWaitsToBeMarked)
{
    grid::GridWorld world(nullptr, false, 512, 512, nullptr, &DataSetMaterials());
    world.GetChunkMap()->SetChunk(ChunkCoord(0, 0), new GridChunk(512, 512));
    grid::CellBodyWorld bodies(world);
    grid::IntMap mask(8, 8);
    mask.Fill(1);
    b2Body* body = bodies.CreatePhysicsBody(20, 20, mask, DataSetMaterials().GetType("wood"), true, nullptr);
    ASSERT_NE(body, nullptr);
    grid::PhysicsBridge* bridge = GetPhysicsBridge(body);
    ASSERT_NE(bridge, nullptr);
    bridge->UpdateAABB();
    // The context is global and is about to point at the local bodies. The copy is put back at the
    // end, before they are destroyed, so no dangling pointer stays behind.
    const PhysicsContext previous = GetPhysicsContext();
    GetPhysicsContext().bodies = &bodies;
    DebugSettingsToviksDontTouchAndDontMoveToHeader settings;
    settings.mDrawBox2DAABB = true;
    // Only the green channel is counted, because it tells the colours apart: white has green,
    // while magenta and blue have none.
    const auto green = [&] {
        const std::vector<uint8_t> rgb =
            Frame([&] { DrawPhysicsDebugView(graphics, DebugCamera(), settings, 64, 48); });
        int count = 0;
        for (size_t i = 0; i + 2 < rgb.size(); i += 3) {
            count += rgb[i + 1] > 0 ? 1 : 0;
        }
        return count;
    };
    bridge->mNeedsPlacement = true;
    EXPECT_GT(green(), 20) << "white";
    bridge->mNeedsPlacement = false;
    EXPECT_EQ(green(), 0) << "magenta and the blue cross";
    GetPhysicsContext() = previous;
}

// Given the screen's size, the view leaves out the outlines wholly off it and draws the same picture.
TEST_F(DebugLinesDrawTest, ThePhysicsViewLeavesOutOnlyOutlinesWhollyOffTheScreen)
{
    SetBox2DConvertsForWorld(512, 512);
    b2World world(b2Vec2(0.0f, 10.0f));
    b2PolygonShape box;
    box.SetAsBox(0.5f, 0.5f);
    // On the screen, across its right edge, and well beyond it.
    for (const float x : {10.0f, 31.0f, 200.0f}) {
        b2BodyDef def;
        def.position = WorldToBox2D(b2Vec2(x, 8.0f));
        world.CreateBody(&def)->CreateFixture(&box, 1.0f);
    }
    // At this scale the three bodies are centred at x = 20, 62 and 400 on a screen 64 pixels wide.
    DebugCamera camera;
    camera.scale = DebugVec2(2.0f, 2.0f);
    const DebugVec2 screen(64.0f, 48.0f);
    EXPECT_EQ(Frame([&] { DrawBodyOutlines(&world, graphics, camera, screen); }),
              Frame([&] { DrawBodyOutlines(&world, graphics, camera); }));

    // The second half calls the debug draw directly with a batch, so the strokes are collected
    // there and can be counted instead of judged by pixels.
    LineBatch batch;
    DebugDraw& draw = GetDebugDraw();
    draw.graphics = graphics;
    draw.batch = &batch;
    draw.view = screen;
    const auto segments = [&](float x) {
        // The batch is emptied first so that each count covers one triangle: three edges of two
        // vertices each, or nothing when it is left out.
        batch.vertices.clear();
        const b2Vec2 corners[3] = {WorldToBox2D(b2Vec2(x, 0.0f)), WorldToBox2D(b2Vec2(x + 4.0f, 0.0f)),
                                   WorldToBox2D(b2Vec2(x, 4.0f))};
        draw.DrawPolygon(corners, 3, b2Color(1.0f, 1.0f, 1.0f));
        return batch.vertices.size() / 2;
    };
    EXPECT_EQ(segments(10.0f), 3u);
    EXPECT_EQ(segments(62.0f), 3u) << "crosses the right edge";
    // The triangle is 4 wide. Starting 1 pixel past the edge at 64 it is kept, while starting 3
    // past it, or ending 3 before the left edge (-7 + 4 = -3), it is dropped.
    EXPECT_EQ(segments(65.0f), 3u) << "within the margin a smoothed line reaches";
    EXPECT_EQ(segments(67.0f), 0u);
    EXPECT_EQ(segments(-7.0f), 0u);
    draw.view = DebugVec2(0.0f, 0.0f);
    EXPECT_EQ(segments(67.0f), 3u) << "without a view size nothing is left out";
    // The shared debug draw outlives this local batch, so the pointer is cleared before the batch
    // goes away.
    draw.batch = nullptr;
}

} // namespace
