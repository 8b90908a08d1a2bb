/*
 * Checks how textured rectangles become quads of four corners and how an image file becomes a grid
 * of integers. The rectangle tests read positions, texture coordinates and colour back from the
 * quad the device stored; the map test writes a small PNG through the test platform, loads it and
 * finds the failure message in the captured log.
 */
#include "render/render_utils.h"
#include "render_test_support.h"
#include "support/log_capture.h"
#include "zoru/image_file.h"

#include <cmath>
#include <gtest/gtest.h>

namespace {

TEST(TexturedRect, NothingAtZeroAlphaAndARotationTurnsTheCornersAboutTheCentre)
{
    render_test::RecordingDevice device;
    as_test::FakeTexture texture(8, 4);
    device.DrawTexturedRect(&texture, 10.0f, 20.0f, 8.0f, 4.0f, GraphicsColor(1, 1, 1, 0), 0.0f);
    EXPECT_TRUE(device.one_set_quads.empty());
    // Corner 0 lies (-4, -2) from the centre and a quarter turn makes that (2, -4). The angle is a
    // rounded value, hence the tolerance below.
    device.DrawTexturedRect(&texture, 10.0f, 20.0f, 8.0f, 4.0f, GraphicsColor(1, 1, 1, 1),
                            3.14159265f / 2.0f);
    ASSERT_EQ(device.one_set_quads.size(), 1u);
    const auto& v = device.one_set_quads[0];
    // (x, y) = (10, 20) about the centre (14, 22): (16, 18).
    EXPECT_NEAR(v[0].x, 16.0f, 1e-4);
    EXPECT_NEAR(v[0].y, 18.0f, 1e-4);
    EXPECT_FLOAT_EQ(v[3].s, 1.0f);
    EXPECT_FLOAT_EQ(v[3].t, 1.0f);
}

TEST(TexturedRect, TexelCoordinatesOfTheWholeTextureCoverIt)
{
    render_test::RecordingDevice device;
    as_test::FakeTexture texture(64, 32);
    const zoru::GraphicsVec2 texels[4] = {{0.0f, 0.0f}, {0.0f, 32.0f}, {64.0f, 0.0f}, {64.0f, 32.0f}};
    device.DrawTexturedRectUV(&texture, {0.0f, 0.0f}, {64.0f, 32.0f}, texels, GraphicsColor(1, 1, 1, 1));
    ASSERT_EQ(device.one_set_quads.size(), 1u);
    const auto& v = device.one_set_quads[0];
    // Texels are divided by the texture's size: 32 / 32 and 64 / 64 both give 1.
    EXPECT_FLOAT_EQ(v[1].t, 1.0f);
    EXPECT_FLOAT_EQ(v[2].s, 1.0f);
    EXPECT_FLOAT_EQ(v[3].x, 64.0f);
    EXPECT_EQ(v[0].a, 255);
}

class ImageMapFile : public LogCapture
{
protected:
    as_test::TestPlatform platform;
};

TEST_F(ImageMapFile, ZeroPixelsSkipTheMapperAndAMissingFileGivesAnEmptyMap)
{
    const std::uint8_t pixels[8] = {0, 0, 0, 0, 1, 2, 3, 4};
    const std::vector<std::uint8_t> png = zoru::EncodePng(2, 1, 4, pixels, 8);
    platform.WriteFile("map.png", std::string(png.begin(), png.end()));
    int calls = 0;
    const render::ImageValueMap map = render::GenerateMapFromImage("map.png", [&](std::uint32_t value) {
        ++calls;
        return value + 1;
    });
    ASSERT_EQ(map.GetWidth(), 2);
    // The mapper would have turned 0 into 1, so a 0 here shows it was passed over.
    EXPECT_EQ(map.Get(0, 0), 0u);
    // The pixel's first byte is the lowest of the value: 1, 2, 3, 4 read as 0x04030201.
    EXPECT_EQ(map.Get(1, 0), 0x04030201u + 1u);
    EXPECT_EQ(calls, 1);
    const render::ImageValueMap missing = render::GenerateMapFromImage("none.png");
    EXPECT_EQ(missing.GetWidth(), 0);
    EXPECT_NE(TakeLog().find("GenerateMapFromImage() - Failed to load image: none.png"), std::string::npos);
}

} // namespace
