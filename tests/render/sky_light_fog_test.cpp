/*
 * Checks the sky light and fog textures without a graphics device: the updates get a null device
 * and the results are read back texel by texel. Each test fills sparse cell grids, moves a camera
 * and calls Update once per simulated frame. A result depends on the previous frame, both on its
 * texels and on where its window lay, so the order of the updates and the camera positions between
 * them matter as much as the cells.
 */
#include "render/sky_light_fog.h"

#include <gtest/gtest.h>
#include <map>

namespace {

using render::SkyFogSource;
using render::SkyLightFog;

// Small grids with settable cells; everything else reads 0.
struct Grids
{
    SkyFogSource Source()
    {
        SkyFogSource source;
        source.sky_width = 64;
        source.sky_height = 64;
        source.sky = [this](int c, int r) {
            // The lambdas capture this, so the Grids object has to outlive the source. Cells are
            // looked up when Update reads them, and find keeps a read from adding cells to the
            // map.
            const auto found = sky.find({c, r});
            return found == sky.end() ? 0.0f : found->second;
        };
        source.fog_width = 128;
        source.fog_height = 128;
        source.fog = [this](int c, int r) {
            const auto found = fog.find({c, r});
            return found == fog.end() ? std::uint8_t{0} : found->second;
        };
        return source;
    }
    std::map<std::pair<int, int>, float> sky;
    std::map<std::pair<int, int>, std::uint8_t> fog;
};

TEST(SkyLightFog, ATexelMovesFifteenPercentPerFrameTowardItsCell)
{
    Grids grids;
    SkyLightFog textures;
    textures.Create(nullptr, 64);
    const kuvo::math::CVector2<float> camera(100.0f, 100.0f);
    // This update on empty grids puts the window in place with zeros; without it the texels would
    // have no earlier frame at this position to blend from.
    textures.Update(nullptr, grids.Source(), camera);
    // Camera cell (1, 1); texel (16, 16) shows grid cell (1 - 16 + 32 + 16, ...) = (33, 33).
    grids.sky[{33, 33}] = 1.0f;
    grids.fog[{3 - 32 + 64 + 32, 3 - 32 + 64 + 32}] = 255;
    textures.Update(nullptr, grids.Source(), camera);
    // 15 % of 255 is 38.25, cut to 38.
    EXPECT_EQ(textures.SkyTexel(16, 16), 38u);
    EXPECT_EQ(textures.FogTexel(32, 32), 38u);
    // Truncation stops the approach where 15 % of the rest is less than one step: 249 for 255.
    for (int frame = 0; frame < 60; ++frame) {
        textures.Update(nullptr, grids.Source(), camera);
    }
    EXPECT_EQ(textures.SkyTexel(16, 16), 249u);
    // One more frame shows that 249 is a resting point and not just a slow stretch: 15 % of the
    // remaining 6 is 0.9, which truncation drops.
    textures.Update(nullptr, grids.Source(), camera);
    EXPECT_EQ(textures.SkyTexel(16, 16), 249u);
}

TEST(SkyLightFog, BrightCellKeepsItsValueAndDarkCellTakesItsNeighboursAverage)
{
    Grids grids;
    grids.sky[{40, 20}] = 0.8f;
    for (int c : {28, 29, 31, 32}) {
        grids.sky[{c, 20}] = 0.4f;
    }
    SkyLightFog textures;
    textures.Create(nullptr, 64);
    // The camera far away first, so that nothing blends with the first frame's window.
    textures.Update(nullptr, grids.Source(), {100000.0f, 0.0f});
    textures.Update(nullptr, grids.Source(), {0.0f, 0.0f});
    // Camera cell (0, 0): texel (j, i) shows cell (j + 16, i + 16).
    EXPECT_EQ(textures.SkyTexel(24, 4), static_cast<std::uint32_t>(0.8f * 255.0f));
    // Texel 14 shows cell 30, which is unset between the four cells of 0.4. Its own 0 does not
    // pull the average down, or the result would be lower.
    EXPECT_EQ(textures.SkyTexel(14, 4), static_cast<std::uint32_t>(0.4f * 255.0f));
    // Cell (30, 21) lies one row further and stays 0, so the lit cells of row 20 do not spread
    // into it.
    EXPECT_EQ(textures.SkyTexel(14, 5), 0u);
}

TEST(SkyLightFog, SampleDeltaIsTheCameraInsideItsCell)
{
    Grids grids;
    SkyLightFog textures;
    textures.Create(nullptr, 64);
    textures.Update(nullptr, grids.Source(), {-10.0f, 70.0f});
    // Cells are found by rounding down, also for negative positions: -10 is in sky cell -1, 54
    // units from its start at -64, and 22 units into the 32-unit fog cell.
    EXPECT_FLOAT_EQ(textures.GetSkySampleDelta().x, 54.0f);
    EXPECT_FLOAT_EQ(textures.GetSkySampleDelta().y, 6.0f);
    EXPECT_FLOAT_EQ(textures.GetFogSampleDelta().x, 22.0f);
    EXPECT_FLOAT_EQ(textures.GetFogSampleDelta().y, 6.0f);
}

TEST(SkyLightFog, MovingByOneCellShiftsLastFramesTexels)
{
    Grids grids;
    grids.sky[{33, 33}] = 1.0f;
    SkyLightFog textures;
    textures.Create(nullptr, 64);
    textures.Update(nullptr, grids.Source(), {100000.0f, 0.0f});
    textures.Update(nullptr, grids.Source(), {100.0f, 100.0f}); // texel (16, 16): takes 1 at once
    EXPECT_EQ(textures.SkyTexel(16, 16), 255u);
    grids.sky[{33, 33}] = 0.0f;
    textures.Update(nullptr, grids.Source(), {164.0f, 100.0f}); // one cell right: the cell is texel (15, 16)
    // The old 255 moves along with its cell and then fades 15 % towards 0. Without the shift texel
    // (15, 16) would start from 0 and stay there.
    EXPECT_EQ(textures.SkyTexel(15, 16), static_cast<std::uint32_t>(0.85f * 255.0f));
}

} // namespace
