#include "grid/cells/cellfactory.h"
#include "grid/world_utils.h"
#include "grid_log_capture.h"
#include "grid_test_world.h"
#include "utils/random/random.h"

#include <SDL.h>
#include <cmath>
#include <filesystem>
#include <gtest/gtest.h>
#include <vector>

namespace {

grid::IntImage ImageOf(int width, int height, const std::vector<int32_t>& values)
{
    grid::IntImage image(width, height);
    std::copy(values.begin(), values.end(), image.GetData());
    return image;
}

std::vector<int32_t> ValuesOf(const grid::IntImage& image)
{
    return std::vector<int32_t>(image.GetData(), image.GetData() + image.GetWidth() * image.GetHeight());
}

TEST(WorldUtils, MostFrequentValueSkipsZerosAndKeepsTheFirstToReachTheTop)
{
    struct Case
    {
        std::vector<int16_t> values;
        int16_t expected;
    };
    const Case cases[] = {{{3, 5, 5, 3}, 5}, {{0, 0}, 0}, {{}, 0}, {{0, 7, 0, 0, 2}, 7}, {{-4, 9, -4}, -4}};
    for (const Case& c : cases) {
        EXPECT_EQ(grid::MostFrequentValue(c.values.data(), static_cast<int32_t>(c.values.size())),
                  c.expected);
    }
}

TEST(WorldUtils, ExtractConnectedRegionMovesOnlyTheFourConnectedPart)
{
    grid::IntImage source = ImageOf(4, 3,
                                    {1, 1, 0, 0, //
                                     0, 2, 0, 0, //
                                     0, 0, 3, 3});
    grid::IntImage target(4, 3);
    kuvo::CArray2D<uint8_t> visited(4, 3);
    int32_t count = 0;
    grid::ExtractConnectedRegion(source, {0, 2}, target, count, visited);
    EXPECT_EQ(count, 0) << "start on a zero pixel";
    grid::ExtractConnectedRegion(source, {0, 0}, target, count, visited);
    EXPECT_EQ(count, 3);
    EXPECT_EQ(ValuesOf(target), std::vector<int32_t>({1, 1, 0, 0, 0, 2, 0, 0, 0, 0, 0, 0}));
    EXPECT_EQ(ValuesOf(source), std::vector<int32_t>({0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 3, 3}))
        << "touching only at a corner, the 3s are a region of their own";
}

TEST(WorldUtils, PaletteIgnoresAlphaAndCachesHits)
{
    grid::ColorPalette palette({0xFF112233, 0xFF445566, 0x00445566});
    EXPECT_EQ(palette.IndexOf(0x00445566), 1);
    EXPECT_EQ(palette.IndexOf(0x80445566), 1);
    EXPECT_EQ(palette.IndexOf(0x00112233), 0);
    EXPECT_EQ(palette.IndexOf(0xFF999999), 0);
}

TEST(WorldUtils, WangColorMapPrefersOverridesThenTheRegistry)
{
    CellFactory factory;
    factory.LoadMaterials(RepoMaterialsFile());
    grid::WangColorMaterialMap map;
    map.mCellFactory = &factory;
    const uint32_t water = factory.GetCellData("water")->wang_color;
    map.mOverrides[0x123456] = 42;
    EXPECT_EQ(map.GetMaterial(0xFF123456), 42);
    EXPECT_EQ(map.GetMaterial(water | 0xFF000000u), factory.GetType("water"));
    EXPECT_EQ(map.GetMaterial(0x00010203), -1);
}

TEST(WorldUtils, FractalNoiseSumsFourRotatedOctaves)
{
    // A noise equal to x reveals the points: octave points are rotated by one radian and scaled.
    const auto noise_x = [](int32_t, float x, float) { return x; };
    const auto constant = [](int32_t kind, float, float) { return static_cast<float>(kind); };
    EXPECT_FLOAT_EQ(grid::FractalNoise4(constant, 3, 10.0f, -4.0f), 3.0f);
    const float x1 = 0.841471f * 1.0f * 2.02f;
    const float y1 = 0.540302f * 1.0f * 2.02f;
    const float x2 = (0.841471f * x1 + 0.540302f * y1) * 2.33f;
    const float y2 = (0.540302f * x1 - 0.841471f * y1) * 2.33f;
    const float x3 = (0.841471f * x2 + 0.540302f * y2) * 2.01f;
    const float expected = (0.5f * 1.0f + 0.25f * x1 + 0.125f * x2 + 0.0625f * x3) / 0.9375f;
    EXPECT_NEAR(grid::FractalNoise4(noise_x, 0, 1.0f, 0.0f), expected, 1e-5f);
}

TEST(WorldUtils, BiasedFractionFollowsBaselineAndSharpness)
{
    kuvo::RandomGenerator generator;
    generator.SetSeed(1234.0);
    double sum = 0.0;
    double sharp_error = 0.0;
    constexpr int kDraws = 4000;
    for (int i = 0; i < kDraws; ++i) {
        const float uniform = grid::RandomBiasedFraction(0.9f, 1.0f, 1.0f, generator);
        ASSERT_GE(uniform, 0.0f);
        ASSERT_LT(uniform, 1.0f);
        sum += uniform;
        sharp_error += std::fabs(grid::RandomBiasedFraction(0.3f, 400.0f, 0.0f, generator) - 0.3f);
    }
    EXPECT_NEAR(sum / kDraws, 0.6, 0.08) << "baseline 1 leans only mildly towards the target";
    EXPECT_LT(sharp_error / kDraws, 0.05) << "baseline 0 with a sharp peak stays near the target";
}

TEST(WorldUtils, NumbersAndText)
{
    EXPECT_EQ(grid::ToRomanNumeral(0), "");
    EXPECT_EQ(grid::ToRomanNumeral(4), "IV");
    EXPECT_EQ(grid::ToRomanNumeral(19), "XIX");
    EXPECT_EQ(grid::ToRomanNumeral(21), "");
    EXPECT_FLOAT_EQ(grid::PointDistance({1, 1}, {4, 5}), 5.0f);
    EXPECT_FLOAT_EQ(grid::PointDistanceSquared({1.0f, 1.0f}, {4.0f, 5.0f}), 25.0f);
    EXPECT_EQ(grid::CharToLowerAt("aBZ", 1), 'b');
    EXPECT_EQ(grid::CharToLowerAt("aBZ", 3), 0);
    EXPECT_EQ(grid::CharToLowerAt("a[", 1), '[');
    EXPECT_EQ(grid::ParseBitString64("1"), uint64_t{1} << 63);
    EXPECT_EQ(grid::ParseBitString64("01"), uint64_t{1} << 62);
    EXPECT_EQ(grid::ParseBitString64(std::string(70, '1')), ~uint64_t{0});
    EXPECT_EQ(grid::FindKeyOfValue({{5, 1}, {2, 1}, {9, 3}}, 1), 2);
    EXPECT_EQ(grid::FindKeyOfValue({{5, 1}}, 4), 0);
    const kuvo::math::CVector2<float> world = grid::NoiseMapToWorld(2.0f, 3.0f, 100.0, -50.0);
    EXPECT_FLOAT_EQ(world.x, -80.5f);
    EXPECT_FLOAT_EQ(world.y, 79.5f);
}

using WorldUtilsLog = LogCapture;

TEST_F(WorldUtilsLog, BitRowsAreLoggedEightToALine)
{
    grid::LogBitRows64((uint64_t{0x81} << 56) | 1u);
    std::string expected = "10000001\n";
    for (int row = 0; row < 6; ++row) {
        expected += "00000000\n";
    }
    expected += "00000001\n\n";
    EXPECT_NE(TakeLog().find(expected), std::string::npos);
}

TEST(WorldUtils, BmpKeepsValuesAndMapsThemToKeys)
{
    const std::string file = (std::filesystem::temp_directory_path() / "tolvek_grid_image.bmp").string();
    const std::map<int32_t, int32_t> keys{{static_cast<int32_t>(0xFF0000FFu), 1}, {0x7F00FF00, 2}};
    ASSERT_TRUE(grid::SaveImageAsBmp(file, ImageOf(2, 1, {1, 2}), &keys));
    SDL_Surface* loaded = SDL_LoadBMP(file.c_str());
    ASSERT_NE(loaded, nullptr);
    SDL_Surface* pixels = SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_ABGR8888, 0);
    const auto* row = static_cast<const uint32_t*>(pixels->pixels);
    EXPECT_EQ(row[0], 0xFF0000FFu);
    EXPECT_EQ(row[1], 0x7F00FF00u);
    SDL_FreeSurface(pixels);
    SDL_FreeSurface(loaded);
    std::filesystem::remove(file);
}

} // namespace
