/*
 * Runs the grid's helper functions on inputs small enough to work out the answers by hand, from
 * counting values and filling regions to noise, text, material colours and image files. Pictures
 * are flattened into vectors by ImageOf, ValuesOf and ReadPixels, so one comparison covers a whole
 * image and shows the values that differ. The material registry and the platform instance are
 * shared by the whole process, so a test that replaces one puts it back before its own object is
 * destroyed. Tests that write pictures delete them again, and some rely on that to show later that
 * no file was written.
 */
#include "grid/cells/cell_data.h"
#include "grid/cells/cell_factory.h"
#include "grid/cells/serialize_material.h"
#include "grid/core/world_utils.h"
#include "grid_test_world.h"
#include "support/log_capture.h"
#include "utils/random/random.h"
#include "zoru/desktop/platform_desktop.h"
#include "zoru/itexture.h"

#include <SDL.h>
#include <cmath>
#include <cstring>
#include <filesystem>
#include <gtest/gtest.h>
#include <memory>
#include <stb/stb_image.h>
#include <vector>

namespace {

// The values are given row by row. There must be no more than width * height of them, because the
// copy doesn't look at the image's size.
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
    // In {3, 5, 5, 3} both values occur twice, but 5 gets to two at the third element and 3 only
    // at the fourth, so 5 wins. Zeros never count, so 0 as an answer means there was nothing else
    // to count.
    const Case cases[] = {{{3, 5, 5, 3}, 5}, {{0, 0}, 0}, {{}, 0}, {{0, 7, 0, 0, 2}, 7}, {{-4, 9, -4}, -4}};
    for (const Case& c : cases) {
        EXPECT_EQ(grid::MostFrequentValue(c.values.data(), static_cast<int32_t>(c.values.size())),
                  c.expected);
    }
}

TEST(WorldUtils, ExtractConnectedRegionMovesOnlyTheFourConnectedPart)
{
    // A region is made of neighbouring pixels that are not zero, whatever their values: the two 1s
    // and the 2 below them belong together, three pixels in all.
    grid::IntImage source = ImageOf(4, 3,
                                    {1, 1, 0, 0, //
                                     0, 2, 0, 0, //
                                     0, 0, 3, 3});
    grid::IntImage target(4, 3);
    // Both calls share this array; the first, which starts on a zero, must leave it fit for the
    // second.
    kuvo::CArray2D<uint8_t> visited(4, 3);
    int32_t count = 0;
    grid::ExtractConnectedRegion(source, {0, 2}, target, count, visited);
    EXPECT_EQ(count, 0) << "start on a zero pixel";
    grid::ExtractConnectedRegion(source, {0, 0}, target, count, visited);
    EXPECT_EQ(count, 3);
    // Pixels keep their position and value in the target and become zero in the source, so
    // repeated calls can take an image apart region by region.
    EXPECT_EQ(ValuesOf(target), std::vector<int32_t>({1, 1, 0, 0, 0, 2, 0, 0, 0, 0, 0, 0}));
    EXPECT_EQ(ValuesOf(source), std::vector<int32_t>({0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 3, 3}))
        << "touching only at a corner, the 3s are a region of their own";
}

TEST(WorldUtils, PaletteIgnoresAlphaAndCachesHits)
{
    // The second and third entries differ in alpha alone and so count as the same colour; the
    // lower index is returned for both.
    grid::ColorPalette palette({0xFF112233, 0xFF445566, 0x00445566});
    EXPECT_EQ(palette.IndexOf(0x00445566), 1);
    EXPECT_EQ(palette.IndexOf(0x80445566), 1);
    EXPECT_EQ(palette.IndexOf(0x00112233), 0);
    // An unknown colour also gives 0, which the caller can't tell from a hit on the first entry.
    EXPECT_EQ(palette.IndexOf(0xFF999999), 0);
}

TEST(WorldUtils, WangColorMapPrefersOverridesThenTheRegistry)
{
    CellFactory factory;
    factory.LoadMaterials(RepoMaterialsFile());
    grid::WangColorMaterialMap map;
    // The map keeps a bare pointer, so the factory is declared first and outlives it.
    map.mCellFactory = &factory;
    const uint32_t water = factory.GetCellData("water")->wang_color;
    // Override keys have no alpha byte; the lookup strips it from the colour it is given, which is
    // why 0xFF123456 finds this entry.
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
    // The weights 0.5, 0.25, 0.125 and 0.0625 add up to 0.9375, and the sum is divided by that, so
    // a constant noise comes back unchanged.
    EXPECT_FLOAT_EQ(grid::FractalNoise4(constant, 3, 10.0f, -4.0f), 3.0f);
    // The factors 0.841471 and 0.540302 are the sine and cosine of one radian. From the point (1,
    // 0) the next one is (sine, cosine) * 2.02, and each later point is computed from the one
    // before it, so the scales multiply up.
    const float x1 = 0.841471f * 1.0f * 2.02f;
    const float y1 = 0.540302f * 1.0f * 2.02f;
    const float x2 = (0.841471f * x1 + 0.540302f * y1) * 2.33f;
    const float y2 = (0.540302f * x1 - 0.841471f * y1) * 2.33f;
    // No y is needed for the last octave, since the noise used here looks at x alone.
    const float x3 = (0.841471f * x2 + 0.540302f * y2) * 2.01f;
    const float expected = (0.5f * 1.0f + 0.25f * x1 + 0.125f * x2 + 0.0625f * x3) / 0.9375f;
    EXPECT_NEAR(grid::FractalNoise4(noise_x, 0, 1.0f, 0.0f), expected, 1e-5f);
}

TEST(WorldUtils, BiasedFractionFollowsBaselineAndSharpness)
{
    kuvo::RandomGenerator generator;
    // A fixed seed gives the same draws on each run, so the tolerances below can't fail by chance.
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
    // An even spread would average 0.5; the accepted range of 0.52 to 0.68 demands a pull towards
    // 0.9, but a weak one.
    EXPECT_NEAR(sum / kDraws, 0.6, 0.08) << "baseline 1 leans only mildly towards the target";
    // Evenly spread draws would lie 0.29 away from 0.3 on average, so an error below 0.05 shows
    // that the peak is at work.
    EXPECT_LT(sharp_error / kDraws, 0.05) << "baseline 0 with a sharp peak stays near the target";
}

TEST(WorldUtils, NumbersAndText)
{
    EXPECT_EQ(grid::ToRomanNumeral(0), "");
    EXPECT_EQ(grid::ToRomanNumeral(4), "IV");
    EXPECT_EQ(grid::ToRomanNumeral(19), "XIX");
    // Numbers outside the supported range give an empty text, the same answer as for 0.
    EXPECT_EQ(grid::ToRomanNumeral(21), "");
    EXPECT_FLOAT_EQ(grid::PointDistance({1, 1}, {4, 5}), 5.0f);
    EXPECT_FLOAT_EQ(grid::PointDistanceSquared({1.0f, 1.0f}, {4.0f, 5.0f}), 25.0f);
    EXPECT_EQ(grid::CharToLowerAt("aBZ", 1), 'b');
    // Index 3 is the end of the text and yields 0 instead of reading on.
    EXPECT_EQ(grid::CharToLowerAt("aBZ", 3), 0);
    // '[' follows directly after 'Z' in ASCII, so it catches a range check that goes one character
    // too far.
    EXPECT_EQ(grid::CharToLowerAt("a[", 1), '[');
    // The first character is the highest bit, not the lowest, and a short text leaves the lower
    // bits at zero. Characters beyond the 64th are ignored.
    EXPECT_EQ(grid::ParseBitString64("1"), uint64_t{1} << 63);
    EXPECT_EQ(grid::ParseBitString64("01"), uint64_t{1} << 62);
    EXPECT_EQ(grid::ParseBitString64(std::string(70, '1')), ~uint64_t{0});
    // Keys 5 and 2 both hold the value 1; the smaller key is returned, whatever the order of the
    // list.
    EXPECT_EQ(grid::FindKeyOfValue({{5, 1}, {2, 1}, {9, 3}}, 1), 2);
    EXPECT_EQ(grid::FindKeyOfValue({{5, 1}}, 4), 0);
    // For these inputs the results equal ten times the coordinate, less the offset, less 0.5: 20 -
    // 100 - 0.5 = -80.5 and 30 + 50 - 0.5 = 79.5.
    const kuvo::math::CVector2<float> world = grid::NoiseMapToWorld(2.0f, 3.0f, 100.0, -50.0);
    EXPECT_FLOAT_EQ(world.x, -80.5f);
    EXPECT_FLOAT_EQ(world.y, 79.5f);
}

using WorldUtilsLog = LogCapture;

TEST_F(WorldUtilsLog, BitRowsAreLoggedEightToALine)
{
    // The highest byte becomes the first line and the lowest the last. 0x81 reads the same from
    // both ends, so it fixes the order of the rows but not that of the bits; the single 1 in the
    // last row does that.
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
    // The table runs from colour to value, so saving has to search it backwards: a pixel of value
    // 1 is written as 0xFF0000FF.
    const std::map<int32_t, int32_t> keys{{static_cast<int32_t>(0xFF0000FFu), 1}, {0x7F00FF00, 2}};
    ASSERT_TRUE(grid::SaveImageAsBmp(file, ImageOf(2, 1, {1, 2}), &keys));
    SDL_Surface* loaded = SDL_LoadBMP(file.c_str());
    ASSERT_NE(loaded, nullptr);
    // The loaded surface may use another pixel layout. In this one a pixel read as a 32-bit number
    // has alpha in its top byte and red in its lowest, so it can be compared with the keys
    // directly, the half-transparent 0x7F included.
    SDL_Surface* pixels = SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_ABGR8888, 0);
    const auto* row = static_cast<const uint32_t*>(pixels->pixels);
    EXPECT_EQ(row[0], 0xFF0000FFu);
    EXPECT_EQ(row[1], 0x7F00FF00u);
    SDL_FreeSurface(pixels);
    SDL_FreeSurface(loaded);
    std::filesystem::remove(file);
}

// [SECTION] Wang colours, segments, textures and inspection images

// Installs our materials as the game's registry for one test.
class WorldUtilsRegistry : public LogCapture
{
protected:
    void SetUp() override
    {
        LogCapture::SetUp();
        factory.LoadMaterials(RepoMaterialsFile());
        grid::SetMaterialRegistry(&factory);
    }
    void TearDown() override
    {
        // The registry points at this fixture's member, so it has to be taken out before the
        // fixture and its factory are destroyed.
        grid::SetMaterialRegistry(nullptr);
        LogCapture::TearDown();
    }

    CellFactory factory;
};

TEST_F(WorldUtilsRegistry, MaterialByWangColorIgnoresAlphaAndFollowsTheInstalledRegistry)
{
    const int32_t water = factory.GetType("water");
    const uint32_t water_color = factory.GetCellData(water)->wang_color;
    EXPECT_EQ(grid::GetMaterialByWangColor(water_color), water);
    // The same colour again (remembered) and with another alpha byte.
    EXPECT_EQ(grid::GetMaterialByWangColor(water_color), water);
    // Alpha 0x12 with the same lower three bytes must still lead to water.
    EXPECT_EQ(grid::GetMaterialByWangColor((water_color & 0xFFFFFFu) | 0x12000000u), water);
    EXPECT_EQ(grid::GetMaterialByWangColor(factory.GetAirColor()), 0);
    EXPECT_EQ(grid::GetMaterialByWangColor(0xFF010203u), -1);
    // A registry swapped in after the lookup is asked, not the remembered answer.
    CellFactory empty;
    // The empty factory knows no colours, so a remembered water would show up here as a wrong hit.
    // Answers may be kept only for the registry they came from.
    grid::SetMaterialRegistry(&empty);
    EXPECT_EQ(grid::GetMaterialByWangColor(water_color), -1);
    // None installed: the empty fallback answers, no material.
    grid::SetMaterialRegistry(nullptr);
    EXPECT_EQ(grid::GetMaterialByWangColor(water_color), -1);
}

TEST(WorldUtils, SegmentDistanceSquaredMeasuresToTheClampedProjection)
{
    struct Case
    {
        grid::IntPoint a, b, p;
        float expected;
    };
    // For the diagonal, (0, 4) projects onto (2, 2), which gives 4 + 4 = 8. The point segment has
    // length zero, so the projection can't simply divide by its squared length; the distance to
    // the point itself is 9 + 16 = 25.
    const Case cases[] = {
        {{0, 0}, {10, 0}, {5, 3}, 9.0f},   // beside the segment
        {{0, 0}, {10, 0}, {-3, 4}, 25.0f}, // before the start
        {{0, 0}, {10, 0}, {13, 4}, 25.0f}, // past the end
        {{2, 2}, {2, 2}, {5, 6}, 25.0f},   // a point segment
        {{0, 0}, {4, 4}, {0, 4}, 8.0f},    // diagonal
        {{-5, 1}, {-5, 9}, {-5, 4}, 0.0f}, // on the segment
    };
    for (const Case& c : cases) {
        EXPECT_NEAR(grid::SegmentDistanceSquared(c.a, c.b, c.p), c.expected, 1e-4f) << c.p.x << "," << c.p.y;
        const auto f = [](grid::IntPoint q) {
            return kuvo::math::CVector2<float>(static_cast<float>(q.x), static_cast<float>(q.y));
        };
        // The overload for float vectors must agree with the one for whole points on the same
        // cases.
        EXPECT_NEAR(grid::SegmentDistanceSquared(f(c.a), f(c.b), f(c.p)), c.expected, 1e-4f)
            << c.p.x << "," << c.p.y;
    }
}

// A texture with kept pixels whose external size is half the data size.
class PixelTexture : public zoru::ITexture
{
public:
    int GetWidth() override { return 1; }
    int GetHeight() override { return 1; }
    int GetDataWidth() override { return 2; }
    int GetDataHeight() override { return 1; }
    std::string GetFilename() override { return ""; }
    // Answers null once the pixels have been deleted, which is how a texture without kept pixels
    // looks to the converter.
    uint8_t* GetRawPixelData() override { return pixels.empty() ? nullptr : pixels.data(); }
    void DeleteRawPixelData() override { pixels.clear(); }

    std::vector<uint8_t> pixels{1, 2, 3, 4, 5, 6, 7, 8};
};

TEST(WorldUtils, TextureToSwappedArrayExchangesFirstAndThirdBytesOfEveryKeptPixel)
{
    PixelTexture texture;
    const std::unique_ptr<grid::IntImage> image = grid::TextureToSwappedArray(texture);
    ASSERT_NE(image, nullptr);
    // Read with the lowest byte first, the bytes 1, 2, 3, 4 are 0x04030201; exchanging the first
    // and third gives 0x04010203. Two values come back because the data width of 2 is used, not
    // the external width of 1.
    EXPECT_EQ(ValuesOf(*image), std::vector<int32_t>({0x04010203, 0x08050607}));
    texture.DeleteRawPixelData();
    EXPECT_EQ(grid::TextureToSwappedArray(texture), nullptr);
}

// Reads a picture as one 32-bit number per pixel, with red in the lowest byte and alpha in the
// highest. A missing file or an unexpected size gives an empty vector, so the caller's comparison
// fails without reading past the pixels.
std::vector<uint32_t> ReadPixels(const std::string& file, int expected_width, int expected_height)
{
    int width = 0;
    int height = 0;
    int channels = 0;
    // Asking for four channels makes the decoder add alpha where the file has none, so the copy
    // below can count on four bytes per pixel.
    stbi_uc* data = stbi_load(file.c_str(), &width, &height, &channels, 4);
    if (!data || width != expected_width || height != expected_height) {
        stbi_image_free(data);
        return {};
    }
    std::vector<uint32_t> pixels(static_cast<size_t>(width) * height);
    std::memcpy(pixels.data(), data, pixels.size() * 4);
    stbi_image_free(data);
    return pixels;
}

TEST_F(WorldUtilsRegistry, NoiseBitmapShowsNoiseMaskAndMaterials)
{
    const std::string name = (std::filesystem::temp_directory_path() / "tolvek_grid_noise.png").string();
    kuvo::CArray2D<float> noise(3, 1);
    noise.GetData()[0] = 0.5f;
    noise.GetData()[1] = 1.0f;
    noise.GetData()[2] = 0.0f;
    kuvo::CArray2D<uint8_t> mask(3, 1);
    mask.GetData()[1] = 1;
    // Two columns: the third pixel lies outside and keeps its noise colour.
    kuvo::CArray2D<uint16_t> materials(2, 1);
    const int32_t rock = factory.GetType("rock");
    // Materials are stored one higher than their type, which leaves 0 free for no material; that
    // one comes out as a fully transparent pixel in the second picture.
    materials.GetData()[0] = static_cast<uint16_t>(rock + 1);

    grid::SaveNoiseBitmap(&noise, &mask, &materials, name);
    // 0.5 becomes 127, or 0x7F, because 127.5 is cut off and not rounded. The masked pixel is
    // drawn in cyan in place of its noise value of 1.
    EXPECT_EQ(ReadPixels(name, 3, 1), std::vector<uint32_t>({0xFF7F7F7Fu, 0xFFFFFF00u, 0xFF000000u}));
    // The material's colour as the picture's red, green and blue (read here red in the lowest byte).
    const uint32_t wang = factory.GetCellData(rock)->wang_color;
    const uint32_t as_read = (wang & 0xFF00FF00u) | (wang >> 16 & 0xFFu) | (wang & 0xFFu) << 16;
    EXPECT_EQ(ReadPixels(name + "_materials", 3, 1), std::vector<uint32_t>({as_read, 0u, 0xFF000000u}));
    std::filesystem::remove(name);
    std::filesystem::remove(name + "_materials");

    // Neither a null nor an empty noise map may write a picture. The earlier file was removed just
    // above, so one found at the end could come only from these two calls.
    grid::SaveNoiseBitmap(nullptr, &mask, &materials, name);
    kuvo::CArray2D<float> no_values;
    grid::SaveNoiseBitmap(&no_values, &mask, &materials, name);
    EXPECT_FALSE(std::filesystem::exists(name));
}

// Lets a test choose the frame number; the rest of the platform behaves as it does on the desktop.
class FramePlatform : public zoru::PlatformLinux
{
public:
    int GetFrameNum() override { return frame; }
    int frame = 0;
};

TEST(WorldUtils, MaskImageIsDumpedOnlyDuringFramesElevenToFourteen)
{
    FramePlatform platform;
    // The previous instance is kept and put back at the end, because the replacement is a local
    // object that ends with the test.
    zoru::IPlatform* previous = zoru::IPlatform::SetInstance(&platform);
    const uint8_t bytes[4] = {0, 3, 1, 0};
    // Both ends of the range are tried together with the frame just outside each of them.
    for (int frame : {10, 11, 14, 15}) {
        platform.frame = frame;
        const std::string file = std::to_string(frame) + ".png";
        // A file left behind by an earlier run would look like a dump in frames 10 and 15.
        std::filesystem::remove(file);
        grid::DumpMaskImageEarly(bytes, 2);
        const bool early = frame >= 11 && frame <= 14;
        ASSERT_EQ(std::filesystem::exists(file), early) << frame;
        if (early) {
            // Zero bytes turn white and others opaque red; 3 and 1 look alike, so the picture
            // shows where the mask is set but not its values.
            EXPECT_EQ(ReadPixels(file, 2, 2),
                      std::vector<uint32_t>({0xFFFFFFFFu, 0xFF0000FFu, 0xFF0000FFu, 0xFFFFFFFFu}));
        }
        std::filesystem::remove(file);
    }
    zoru::IPlatform::SetInstance(previous);
}

} // namespace
