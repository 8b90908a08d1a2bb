/*
 * Runs the sky background without a real screen: a test platform supplies files, and a recording
 * device keeps the batches and quads it is given. A renderer takes its colour curves, settings and
 * layer images when it is constructed, so the files have to be in place before that. Update then
 * turns a weather into layer colours and offsets in the BackgroundState, and Draw or DrawStars
 * turns that state into draw calls. Star quads, row trimming and colour expansion are free
 * functions and are tried without a renderer.
 */
#include "render/background_renderer.h"
#include "render/render_utils.h"
#include "render_test_support.h"
#include "support/log_capture.h"
#include "zoru/image_file.h"

#include <cmath>
#include <cstdio>
#include <fstream>
#include <gtest/gtest.h>
#include <unistd.h>

namespace {

using render::BackgroundColor;
using render::BackgroundRenderer;
using render::BackgroundState;
using render::BackgroundWeather;

// The tests put PNG bytes under this .bmp name and they load, so the content decides how the image
// is decoded.
constexpr char kColors[] = "data/weather_gfx/parallax_colors.bmp";
constexpr int kInternalWidth = 854;
constexpr int kVirtualWidth = 427;

// The colour image encodes position: red carries the row and green the column, so a layer colour
// tells which pixel it came from. Row numbers have to stay below 256 to fit a byte.
class Background : public LogCapture
{
protected:
    // A colour image of `rows` rows and three columns; pixel (x, y) = (y, 10 x, 100 + x).
    void WriteColors(int rows)
    {
        std::vector<std::uint8_t> rgb;
        for (int y = 0; y < rows; ++y) {
            for (int x = 0; x < 3; ++x) {
                rgb.insert(rgb.end(), {static_cast<std::uint8_t>(y), static_cast<std::uint8_t>(10 * x),
                                       static_cast<std::uint8_t>(100 + x)});
            }
        }
        const std::vector<std::uint8_t> png = zoru::EncodePng(3, rows, 3, rgb.data(), 9);
        platform.WriteFile(kColors, std::string(png.begin(), png.end()));
    }
    static BackgroundColor Pixel(int x, int y)
    {
        return {static_cast<float>(y) / 255.0f, static_cast<float>(10 * x) / 255.0f,
                static_cast<float>(100 + x) / 255.0f, 1.0f};
    }

    as_test::TestPlatform platform;
    render_test::RecordingDevice device;
};

void ExpectColor(const BackgroundColor& actual, const BackgroundColor& expected, int layer)
{
    for (std::size_t c = 0; c < 4; ++c) {
        EXPECT_FLOAT_EQ(actual[c], expected[c]) << "layer " << layer << " channel " << c;
    }
}

TEST_F(Background, EachLayerFollowsItsImageRowOverTheDay)
{
    WriteColors(201);
    BackgroundRenderer renderer(&device, kInternalWidth, kVirtualWidth);
    ASSERT_EQ(renderer.GetCurves().size(), 12u); // rows 0, 20 ... 200 and the front copy
    BackgroundState& state = renderer.GetState();
    BackgroundWeather weather;
    renderer.Update(weather, state);
    for (int layer = 0; layer < 12; ++layer) {
        // Layer 0 uses the front copy of row 0, so a later layer n reads row 20 * (n - 1): layer 1
        // has row 0 again, layer 5 row 80 and layer 11 row 200.
        BackgroundColor expected = Pixel(0, layer == 0 ? 0 : 20 * (layer - 1));
        expected[3] = state.layers[static_cast<std::size_t>(layer)].color[3]; // alphas come from the weather
        ExpectColor(state.layers[static_cast<std::size_t>(layer)].color, expected, layer);
    }
    weather.time_of_day = 0.5f; // exactly the middle column: no blend
    renderer.Update(weather, state);
    ExpectColor(state.layers[5].color, Pixel(1, 80), 5);
    weather.time_of_day = 0.25f; // half way between the first two columns
    renderer.Update(weather, state);
    // Green goes from 0 in the first column to 10 in the second, so half way is 5.
    EXPECT_FLOAT_EQ(state.layers[5].color[1], 5.0f / 255.0f);
}

TEST_F(Background, ShortColourImageStopsTheUpdateAtTheFirstMissingCurve)
{
    WriteColors(100); // rows 0 ... 80: five curves and the front copy
    BackgroundRenderer renderer(&device, kInternalWidth, kVirtualWidth);
    EXPECT_EQ(renderer.GetCurves().size(), 6u);
    BackgroundState& state = renderer.GetState();
    BackgroundWeather weather;
    weather.wind = 1.0f;
    weather.rain = 1.0f;
    renderer.Update(weather, state);
    ExpectColor(state.layers[5].color, Pixel(0, 80), 5);
    // Layer 6 is the first without a curve. Update stops there, so wind and rain are not applied:
    // layer 3 has not drifted and layer 8 stays at 100, where full rain would put it at 40.
    ExpectColor(state.layers[6].color, {0.0f, 0.0f, 0.0f, 1.0f}, 6);
    EXPECT_FLOAT_EQ(state.layers[3].offset_x, 0.0f);
    EXPECT_FLOAT_EQ(state.layers[8].offset_y, 100.0f);
}

TEST_F(Background, UnreadableColourImageIsLoggedAndKeepsTheSkyBlack)
{
    // No colour image has been written, so construction itself logs the failure and still gives a
    // renderer that can be updated.
    BackgroundRenderer renderer(&device, kInternalWidth, kVirtualWidth);
    const std::string log = TakeLog();
    const std::size_t texture_line = log.find(std::string("GetTexture - Couldn't load file: ") + kColors);
    EXPECT_NE(texture_line, std::string::npos);
    EXPECT_LT(texture_line,
              log.find(std::string("GenerateMapFromImage() - Failed to load image: ") + kColors));
    EXPECT_NE(log.find(std::string("Error loading sky colors from file: ") + kColors), std::string::npos);
    EXPECT_NE(log.find(" - Image isn't a bmp. We don't support other formats at the moment"),
              std::string::npos);
    EXPECT_TRUE(renderer.GetCurves().empty());
    BackgroundState& state = renderer.GetState();
    renderer.Update(BackgroundWeather{}, state);
    ExpectColor(state.layers[0].color, {0.0f, 0.0f, 0.0f, 1.0f}, 0);
}

TEST_F(Background, StormFollowsTheRainClampedToOne)
{
    WriteColors(201);
    BackgroundRenderer renderer(&device, kInternalWidth, kVirtualWidth);
    BackgroundState& state = renderer.GetState();
    struct Case
    {
        float rain;
        float alpha;
        float position;
    };
    // Rain is clamped to 0..1; alpha is then 0.6 times rain and the position 130 minus 90 times
    // rain. Rain 0.5 gives 0.3 and 85; 2 counts as 1 and gives 0.6 and 40; -1 counts as 0 and
    // gives 0 and 130.
    const Case cases[] = {{0.5f, 0.3f, 85.0f}, {2.0f, 0.6f, 40.0f}, {-1.0f, 0.0f, 130.0f}};
    for (const Case& c : cases) {
        BackgroundWeather weather;
        weather.rain = c.rain;
        weather.gradient_sky_alpha_target = 0.25f;
        weather.sunset_alpha_target = 0.75f;
        renderer.Update(weather, state);
        for (std::size_t storm = 8; storm <= 10; ++storm) {
            EXPECT_FLOAT_EQ(state.layers[storm].color[3], c.alpha) << "rain " << c.rain;
            EXPECT_FLOAT_EQ(state.layers[storm].offset_y, c.position) << "rain " << c.rain;
        }
        EXPECT_FLOAT_EQ(state.layers[1].color[3], 0.25f);
        EXPECT_FLOAT_EQ(state.layers[2].color[3], 0.75f);
    }
    // An alpha below one 8-bit step is no storm at all.
    renderer.GetSettings().storm_alpha_1 = 0.0039f;
    BackgroundWeather weather;
    weather.rain = 1.0f;
    renderer.Update(weather, state);
    EXPECT_EQ(state.layers[8].color[3], 0.0f);
}

TEST_F(Background, SettingsFileReplacesOnlyTheDefaultsItNames)
{
    WriteColors(201);
    // Written before construction, as the renderer reads its settings there. storm_clouds_pos_y_0
    // is not named in the file and keeps 130.
    platform.WriteFile("data/global/weather_config.xml", "<Weather cloud_coeff=\"0\" storm_alpha_1=\"1\"/>");
    BackgroundRenderer renderer(&device, kInternalWidth, kVirtualWidth);
    EXPECT_FLOAT_EQ(renderer.GetSettings().cloud_coeff, 0.0f);
    EXPECT_FLOAT_EQ(renderer.GetSettings().storm_alpha_1, 1.0f);
    EXPECT_FLOAT_EQ(renderer.GetSettings().storm_clouds_pos_y_0, 130.0f);
    BackgroundState& state = renderer.GetState();
    const float start = state.layers[3].offset_y;
    BackgroundWeather weather;
    weather.clouds_01_target = 90.0f;
    renderer.Update(weather, state);
    EXPECT_FLOAT_EQ(state.layers[3].offset_y, start); // frozen clouds
}

TEST_F(Background, StarsAreOneBatchOfAtMostAllStars)
{
    BackgroundRenderer renderer(&device, kInternalWidth, kVirtualWidth);
    BackgroundState state = renderer.GetState();
    // The count is capped at kMaxBackgroundStars, and each star takes four vertices in one batch
    // of quads.
    state.star_count = 10000;
    renderer.DrawStars(&device, state, 1.0f);
    ASSERT_EQ(device.colour_batches.size(), 1u);
    EXPECT_EQ(device.colour_batches[0].size(), 4u * render::kMaxBackgroundStars);
    EXPECT_EQ(device.colour_batch_params[0].primitive_type, zoru::PRIMITIVE_TYPE::QUADS);
    EXPECT_EQ(device.colour_batch_params[0].blend_mode, zoru::BLEND_MODE::NORMAL);
    // No stars, or a last argument of 0, adds no batch, so the count is still the 1 of the first
    // call.
    state.star_count = 0;
    renderer.DrawStars(&device, state, 1.0f);
    state.star_count = 10;
    renderer.DrawStars(&device, state, 0.0f);
    EXPECT_EQ(device.colour_batches.size(), 1u);
}

TEST(StarQuad, CornerTurnsAboutTheCentreAndAlphaTwinkles)
{
    BackgroundState state;
    state.time = 0.0f;
    render::BackgroundStar star;
    star.x = 0.0f;
    star.y = 0.0f;
    std::vector<zoru::Vertex_PosColor> vertices;
    // At (0, 0) and time 0: depth 0.375, twinkle 0.5 * 0.375 + 0.625 = 0.8125.
    render::AppendStarQuad(vertices, 10.0f, 10.0f, star, 2.0f, {1.0f, 1.0f, 1.0f, 1.0f}, state);
    ASSERT_EQ(vertices.size(), 4u);
    // Vertices 0 and 2 are opposite corners: with the star at the origin and size 2 they lie at
    // (0, 0) and (2, 2).
    EXPECT_FLOAT_EQ(vertices[0].x, 0.0f);
    EXPECT_FLOAT_EQ(vertices[2].x, 2.0f);
    EXPECT_FLOAT_EQ(vertices[2].y, 2.0f);
    // The byte is cut, not rounded: 0.8125 * 255 is 207.19 and gives 207.
    EXPECT_EQ(vertices[0].a, static_cast<std::uint8_t>(0.8125f * 255.0f));
    // A half turn puts the corner on the far side of the centre.
    state.rotation = 3.14159265f;
    // AppendStarQuad adds to the vector, so without this the first quad would still sit at index
    // 0. About the centre (10, 10), the corner (0, 0) then lands on (20, 20), within the error of
    // a float pi.
    vertices.clear();
    render::AppendStarQuad(vertices, 10.0f, 10.0f, star, 2.0f, {1.0f, 1.0f, 1.0f, 1.0f}, state);
    EXPECT_NEAR(vertices[0].x, 20.0f, 1e-4f);
    EXPECT_NEAR(vertices[0].y, 20.0f, 1e-4f);
}

TEST_F(Background, MovingLayersKeepTheirLowerEdgeOnScreenAndStormsTheirTop)
{
    WriteColors(201);
    // Just these two images can be loaded; layers without a texture are not drawn, which leaves
    // exactly two quads to look at.
    device.loadable = {"data/weather_gfx/parallax_mountains_02.png", "data/weather_gfx/storm_clouds_01.png"};
    BackgroundRenderer renderer(&device, kInternalWidth, kVirtualWidth);
    BackgroundState& state = renderer.GetState();
    BackgroundWeather weather;
    weather.rain = 1.0f;
    renderer.Update(weather, state);
    render::BackgroundDrawSetup setup;
    setup.internal_height = 480.0f;
    // Far up the sky the mountains would sit above the screen; their lower edge is held at the screen's.
    state.camera_y = -100000.0f;
    renderer.Draw(&device, state, setup);
    ASSERT_EQ(device.one_set_quads.size(), 2u); // drawn in order: storm 8 last
    const float scale = static_cast<float>(kInternalWidth) / kVirtualWidth;
    // The scale is 854 / 427 = 2, so the quad is 8 pixels high and its top lies at 472 when its
    // lower edge touches 480.
    EXPECT_FLOAT_EQ(device.one_set_quads[0][0].y, 480.0f - 4.0f * scale);
    // Deep down the storm layer would move below its top; it is held at the top of the screen.
    device.one_set_quads.clear();
    state.camera_y = 100000.0f;
    renderer.Draw(&device, state, setup);
    ASSERT_EQ(device.one_set_quads.size(), 2u);
    EXPECT_FLOAT_EQ(device.one_set_quads[1][0].y, 0.0f);
}

// Blending a texel of alpha 0 changes nothing, so a layer's quad covers only the rows that show.
TEST(VisibleRows, TheQuadNarrowsToTheVisibleRowsWithATexelToSpareAndKeepsItsMapping)
{
    struct Case
    {
        int top, end;
        bool drawn;
        float source_y, source_h, target_y, target_h;
    };
    // Source rows 1 to 427 onto 852 pixels from y = -30: two pixels per texel row.
    const Case cases[] = {
        {-1, -1, true, 1.0f, 426.0f, -30.0f, 852.0f}, // rows unknown: all of it
        {100, 150, true, 99.0f, 52.0f, 166.0f, 104.0f},
        {0, 500, true, 1.0f, 426.0f, -30.0f, 852.0f}, // visible beyond the source: clipped to it
        {0, 0, false, 0, 0, 0, 0},                    // nothing visible in the image
        {450, 500, false, 0, 0, 0, 0},                // visible only below the drawn rows
    };
    for (const Case& c : cases) {
        render::BackgroundLayer layer;
        layer.visible_top = c.top;
        layer.visible_end = c.end;
        // Both rectangles are changed in place, so they are built anew for each case. For rows 100
        // to 150 one spare row is added on either side, giving source rows 99 to 151, 52 high. Row
        // 99 lies 98 rows below the source's top, so the target starts at -30 + 2 * 98 = 166 and
        // is 104 high.
        RectF source{3.0f, 1.0f, 427.0f, 426.0f};
        RectF target{0.0f, -30.0f, 854.0f, 852.0f};
        EXPECT_EQ(render::TrimToVisibleRows(layer, source, target), c.drawn) << c.top << ".." << c.end;
        if (c.drawn) {
            EXPECT_FLOAT_EQ(source.y, c.source_y) << c.top << ".." << c.end;
            EXPECT_FLOAT_EQ(source.h, c.source_h) << c.top << ".." << c.end;
            EXPECT_FLOAT_EQ(target.y, c.target_y) << c.top << ".." << c.end;
            EXPECT_FLOAT_EQ(target.h, c.target_h) << c.top << ".." << c.end;
            EXPECT_FLOAT_EQ(source.x, 3.0f);
            EXPECT_FLOAT_EQ(target.w, 854.0f);
        }
    }
}

TEST_F(Background, LayerFilesGiveTheirVisibleRowsAndAnEmptyOneIsNotDrawn)
{
    WriteColors(201);
    // Makes a transparent image of 4 by 20 texels and gives one texel per visible row, in column
    // 2, an alpha of 1. That is the smallest alpha above zero, so one faint texel has to be enough
    // for its row to count.
    const auto write_layer = [this](const std::string& name, int first_visible, int rows_visible) {
        std::vector<std::uint8_t> rgba(4 * 20 * 4, 0);
        for (int y = first_visible; y < first_visible + rows_visible; ++y) {
            rgba[static_cast<std::size_t>(y * 4 + 2) * 4 + 3] = 1;
        }
        const std::vector<std::uint8_t> png = zoru::EncodePng(4, 20, 4, rgba.data(), 16);
        platform.WriteFile(name, std::string(png.begin(), png.end()));
        device.loadable.insert(name);
    };
    write_layer("data/weather_gfx/parallax_clounds_01.png", 6, 3);
    write_layer("data/weather_gfx/parallax_clounds_02.png", 0, 0);
    BackgroundRenderer renderer(&device, kInternalWidth, kVirtualWidth);
    // The end is exclusive: rows 6, 7 and 8 give 6 and 9. The second cloud image has no visible
    // row and ends at 0, which keeps it out of the draw although its texture loads.
    EXPECT_EQ(renderer.GetLayers()[3].visible_top, 6);
    EXPECT_EQ(renderer.GetLayers()[3].visible_end, 9);
    EXPECT_EQ(renderer.GetLayers()[4].visible_end, 0);
    BackgroundWeather weather;
    renderer.Update(weather, renderer.GetState());
    render::BackgroundDrawSetup setup;
    setup.internal_height = 480.0f;
    renderer.Draw(&device, renderer.GetState(), setup);
    EXPECT_EQ(device.one_set_quads.size(), 1u); // the first cloud layer only
}

} // namespace

namespace {

// The red channels of an 8 x 3 image, written to disk and read back.
std::vector<int> ExpandedReds(const std::vector<int>& reds, int spacing, int row_step, int steps)
{
    // The game's file system reads relative to the working folder.
    const std::string stem = "sky_colors_" + std::to_string(::getpid());
    // The process id in the names keeps test processes that run side by side from sharing files.
    const std::string input = stem + "_keys.png";
    const std::string output = stem + "_expanded.png";
    std::vector<std::uint8_t> rgb;
    for (int red : reds) {
        rgb.insert(rgb.end(), {static_cast<std::uint8_t>(red), 7, 9});
    }
    const std::vector<std::uint8_t> png = zoru::EncodePng(8, 3, 3, rgb.data(), 24);
    std::ofstream(input, std::ios::binary)
        .write(reinterpret_cast<const char*>(png.data()), static_cast<std::streamsize>(png.size()));
    // EXPECT and not ASSERT: a function with a result cannot use the fatal form, and the files are
    // still removed after a failure here.
    EXPECT_TRUE(render::ExpandSkyColors(input, output, spacing, row_step, steps));
    const render::ImageValueMap image = render::GenerateMapFromImage(output);
    std::vector<int> out;
    for (int i = 0; i < image.GetWidth() * image.GetHeight(); ++i) {
        const std::uint32_t pixel = image.GetData()[i];
        // Read back red in the low byte, then green 7 and blue 9 in place: no channel is exchanged.
        EXPECT_EQ(pixel >> 8 & 0xffffu, 0x0907u) << "the other channels blend between equal keys";
        EXPECT_EQ(pixel >> 24, 0xffu);
        out.push_back(static_cast<int>(pixel & 0xffu));
    }
    std::remove(input.c_str());
    std::remove(output.c_str());
    return out;
}

} // namespace

TEST(SkyColors, ExpandingBlendsTheStepsBeforeEachKeyAndWrapsTheLastKeyToTheFirst)
{
    // Keys every 4 columns (0 and 200 on row 0, 100 and 40 on row 2); row 1 lies between the rows.
    const std::vector<int> keys = {0,   77, 77, 77, 200, 77, 77, 77, //
                                   33,  33, 33, 33, 33,  33, 33, 33, //
                                   100, 77, 77, 77, 40,  77, 77, 77};
    // With spacing 4 and 2 steps, the two columns before each key are blended, at a quarter and
    // three quarters of the way. On row 0, columns 2 and 3 go from 0 to 200 by 50 and 150; columns
    // 6 and 7 lead from 200 back to the first key by 150 and 50. On row 2, 100 to 40 gives 85 and
    // 55. Columns 1 and 5 lie outside the steps and the row step of 2 skips row 1, so these stay
    // as they were.
    const std::vector<int> expanded = {0,   77, 50, 150, 200, 77, 150, 50, //
                                       33,  33, 33, 33,  33,  33, 33,  33, //
                                       100, 77, 85, 55,  40,  77, 55,  85};
    EXPECT_EQ(ExpandedReds(keys, 4, 2, 2), expanded);
}
