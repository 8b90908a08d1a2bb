// The sprite UV map generator on small hand-made sheets: a pixel on a point maps to the point's
// reference position, the anchor is the origin without a pure green point, a UV beyond the reference
// frame still ends at 255, black cuts remove the UV there and below, and the points' problems are logged.

#include "render/sprite_uv_maps.h"
#include "support/log_capture.h"

#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace {

using render::UVImage;

constexpr uint32_t kSkin = 0xFF4080C0u;
constexpr uint32_t kRed = 0xFF0000FFu;
constexpr uint32_t kBlue = 0xFFFF0000u;
constexpr uint32_t kGreen = 0xFF00FF00u;
constexpr uint32_t kBlack = 0xFF000000u;

// One row of frames of w x h, frame i at (i * w, y).
as::RectAnimation Row(const std::string& name, int y, int w, int h, int frames)
{
    as::RectAnimation a;
    a.name = name;
    a.pos_y = y;
    a.frame_width = w;
    a.frame_height = h;
    a.frame_count = frames;
    a.frames_per_row = frames;
    return a;
}

UVImage Opaque(int w, int h)
{
    UVImage image(w, h);
    image.Fill(kSkin);
    return image;
}

// The scaled UV the map stores for a reference position in a w0 x h0 frame.
uint32_t Stored(int u, int v, int w0, int h0)
{
    const auto scale = [](int value, int size) {
        return static_cast<uint32_t>(static_cast<float>(value) / static_cast<float>(size) * 255.0f + 0.5f);
    };
    return scale(u, w0) | scale(v, h0) << 8 | 0xFF000000u;
}

class SpriteUVMaps : public LogCapture
{
};

TEST_F(SpriteUVMaps, APixelOnAPointMapsToItsReferencePositionWhateverTheOthersDo)
{
    // "stand", two 8 x 10 frames: the red point moves from (2, 3) to (6, 7), the blue one stays, the
    // anchor moves too.
    const std::vector<as::RectAnimation> animations{Row("stand", 0, 8, 10, 2)};
    const UVImage sheet = Opaque(16, 10);
    UVImage source(sheet.GetWidth(), sheet.GetHeight());
    source[2][3] = kRed;
    source[5][5] = kBlue;
    source[4][8] = kGreen;
    source[8 + 6][7] = kRed;
    source[8 + 5][5] = kBlue;
    source[8 + 1][1] = kGreen;
    const UVImage map = render::BuildSpriteUVMap(animations, "stand", sheet, source, "points");
    EXPECT_EQ(map.Get(8 + 6, 7), Stored(2, 3, 8, 10));
    EXPECT_EQ(map.Get(8 + 5, 5), Stored(5, 5, 8, 10));
    EXPECT_EQ(map.Get(8 + 1, 1), Stored(4, 8, 8, 10));
    EXPECT_EQ(map.Get(2, 3), Stored(2, 3, 8, 10)) << "the reference frame maps onto itself";
    EXPECT_EQ(TakeLog().find("ERROR"), std::string::npos);
}

TEST_F(SpriteUVMaps, WithoutAPureGreenPointTheAnchorIsTheOrigin)
{
    // One point, at (4, 0) in the reference frame and at (6, 0) in the next: a pixel halfway along
    // the line from the frame's origin to the point shows half of the point's reference position.
    const std::vector<as::RectAnimation> animations{Row("stand", 0, 8, 8, 2)};
    const UVImage sheet = Opaque(16, 8);
    UVImage source(sheet.GetWidth(), sheet.GetHeight());
    source[4][0] = kRed;
    source[8 + 6][0] = kRed;
    const UVImage map = render::BuildSpriteUVMap(animations, "stand", sheet, source, "no anchor");
    EXPECT_EQ(map.Get(8 + 3, 0), Stored(2, 0, 8, 8));
}

TEST_F(SpriteUVMaps, AUVBeyondTheReferenceFrameEndsAt255AndBlackCutsItAndTheOneBelow)
{
    // A 4 x 4 "stand" with the anchor at its origin, and a 16 x 4 frame of another animation whose far
    // pixels lie well beyond the reference frame.
    const std::vector<as::RectAnimation> animations{Row("stand", 0, 4, 4, 1), Row("reach", 4, 16, 4, 1)};
    const UVImage sheet = Opaque(16, 8);
    UVImage source(sheet.GetWidth(), sheet.GetHeight());
    source[0][0] = kGreen;
    source[0][4] = kGreen;
    source[3][6] = kBlack;
    const UVImage map = render::BuildSpriteUVMap(animations, "stand", sheet, source, "reach");
    EXPECT_EQ(map.Get(15, 4) & 0xFFu, 255u);
    EXPECT_EQ(map.Get(2, 4), Stored(2, 0, 4, 4));
    EXPECT_EQ(map.Get(3, 6), 0u);
    EXPECT_EQ(map.Get(3, 7), 0u) << "the pixel below a cut";
    EXPECT_NE(map.Get(3, 5), 0u);
    const std::string log = TakeLog();
    EXPECT_NE(log.find("at 3 6\n"), std::string::npos);
    EXPECT_NE(log.find("at 3 7\n"), std::string::npos);
}

TEST_F(SpriteUVMaps, DuplicateAndMissingPointsAreLoggedAndTheRunGoesOn)
{
    const std::vector<as::RectAnimation> animations{Row("stand", 0, 4, 4, 2)};
    const UVImage sheet = Opaque(8, 4);
    UVImage source(sheet.GetWidth(), sheet.GetHeight());
    source[0][0] = kRed;
    source[3][3] = kRed;
    const UVImage map = render::BuildSpriteUVMap(animations, "stand", sheet, source, "dupes");
    const std::string log = TakeLog();
    EXPECT_NE(log.find("Multiple UV sources with equal color '255,0,0,255' found in frame 0 of 'stand' in "
                       "'dupes' at (3, 3)"),
              std::string::npos);
    EXPECT_NE(log.find("not all uv sources found in frame 1 of 'stand' in 'dupes'"), std::string::npos);
    EXPECT_NE(map.Get(4 + 1, 1), 0u) << "the points are used where they were last";

    render::BuildSpriteUVMap({Row("walk", 0, 4, 4, 1)}, "walk", sheet, source, "walker");
    EXPECT_NE(TakeLog().find("Required animation stand not found for 'walker'"), std::string::npos);
}

} // namespace
