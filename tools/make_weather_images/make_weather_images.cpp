// Writes the sky and parallax background's files under "weather_gfx/" and "global/":
// - the eleven layer images: the sky and the gradient (512 x 512 grey ramps), the sunset line (a soft
//   white band), two cloud layers and three mountain layers (512 x 512, transparent above their shapes)
//   and three storm-cloud layers (512 x 128). Every shape repeats after 512 pixels across, since the
//   layers scroll with a repeating wrap. They are white or grey: the colour curves tint them;
// - "parallax_colors.bmp": 24 columns over the day (left edge the start of the day) and one curve per
//   layer on rows 0, 20, ... 200 (each curve fills the 20 rows from its own);
// - "global/weather_config.xml": the background settings.
// Output is deterministic.
//
//   make_weather_images <data folder>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <stb/stb_image_write.h>
#include <string>
#include <vector>

namespace {

constexpr int kSide = 512;
constexpr int kStormHeight = 128;
constexpr int kColorColumns = 24;
constexpr int kCurveRows = 20;
constexpr int kCurves = 11;
constexpr float kTau = 6.2831853f;

struct Rgb
{
    float r, g, b;
};

class Image
{
public:
    Image(int w, int h) : width(w), height(h), rgba(static_cast<std::size_t>(w) * h * 4, 0) {}
    void Set(int x, int y, float grey, float alpha)
    {
        uint8_t* p = &rgba[(static_cast<std::size_t>(y) * width + x) * 4];
        p[0] = p[1] = p[2] = Byte(grey);
        p[3] = Byte(alpha);
    }
    static uint8_t Byte(float v) { return static_cast<uint8_t>(std::clamp(v, 0.0f, 1.0f) * 255.0f + 0.5f); }

    int width;
    int height;
    std::vector<uint8_t> rgba;
};

bool WritePng(const std::filesystem::path& path, const Image& image)
{
    std::filesystem::create_directories(path.parent_path());
    if (stbi_write_png(path.string().c_str(), image.width, image.height, 4, image.rgba.data(),
                       image.width * 4) == 0) {
        std::fprintf(stderr, "could not write %s\n", path.string().c_str());
        return false;
    }
    return true;
}

// A wave that repeats after kSide pixels: the sum of whole-period sines.
float Wave(int x, const std::array<float, 3>& amplitudes, float phase)
{
    const float t = static_cast<float>(x) / kSide * kTau;
    return amplitudes[0] * std::sin(t * 2.0f + phase) + amplitudes[1] * std::sin(t * 5.0f + phase * 2.0f) +
           amplitudes[2] * std::sin(t * 11.0f + phase * 3.0f);
}

Image Ramp(float top, float bottom, float alpha_top, float alpha_bottom)
{
    Image image(kSide, kSide);
    for (int y = 0; y < kSide; ++y) {
        const float f = static_cast<float>(y) / (kSide - 1);
        for (int x = 0; x < kSide; ++x) {
            image.Set(x, y, top + (bottom - top) * f, alpha_top + (alpha_bottom - alpha_top) * f);
        }
    }
    return image;
}

Image SunsetLine()
{
    Image image(kSide, kSide);
    for (int y = 0; y < kSide; ++y) {
        const float d = (static_cast<float>(y) - 330.0f) / 40.0f;
        for (int x = 0; x < kSide; ++x) {
            image.Set(x, y, 1.0f, std::exp(-d * d) * 0.8f);
        }
    }
    return image;
}

// Puffy clouds between two heights: a band whose thickness follows a repeating wave. The wave swings
// by at most 0.6 either way, so the thickness stays between half and 1.1 times the half height: a
// thickness reaching zero would pinch the band into a point where two puffs meet.
Image Clouds(int height, float top, float bottom, float phase)
{
    Image image(kSide, height);
    const float middle = (top + bottom) * 0.5f;
    const float half = (bottom - top) * 0.5f;
    for (int x = 0; x < kSide; ++x) {
        const float thickness = half * (0.8f + 0.5f * Wave(x, {0.3f, 0.2f, 0.1f}, phase));
        for (int y = 0; y < height; ++y) {
            const float d = std::fabs(static_cast<float>(y) - middle - Wave(x, {6.0f, 3.0f, 0.0f}, phase));
            if (d >= thickness) {
                continue;
            }
            const float inside = 1.0f - d / std::max(thickness, 1.0f);
            image.Set(x, y, 0.85f + 0.15f * inside, std::min(1.0f, inside * 2.0f) * 0.9f);
        }
    }
    return image;
}

Image Mountains(float base, const std::array<float, 3>& amplitudes, float phase)
{
    Image image(kSide, kSide);
    for (int x = 0; x < kSide; ++x) {
        const float ridge = base - Wave(x, amplitudes, phase);
        for (int y = 0; y < kSide; ++y) {
            if (static_cast<float>(y) < ridge) {
                continue;
            }
            // A lighter rim along the ridge, darker further down.
            const float depth = std::min(1.0f, (static_cast<float>(y) - ridge) / 60.0f);
            image.Set(x, y, 1.0f - 0.35f * depth, 1.0f);
        }
    }
    return image;
}

// The colour of each layer over the day: day, dusk, the deep night the intro's stars hang in, first light
// (where the wake-up intro ends its day, at 0.6: the horizon already warm over a still dark land), dawn,
// back to day.
Rgb CurveColor(int curve, float t)
{
    struct Key
    {
        float t;
        Rgb color;
    };
    static const std::array<std::array<Key, 6>, kCurves> kKeys = {{
        {{{0.0f, {0.45f, 0.68f, 0.95f}},
          {0.32f, {0.85f, 0.5f, 0.35f}},
          {0.48f, {0.04f, 0.05f, 0.14f}},
          {0.6f, {0.42f, 0.36f, 0.6f}},
          {0.8f, {0.6f, 0.45f, 0.55f}},
          {1.0f, {0.45f, 0.68f, 0.95f}}}},
        {{{0.0f, {0.75f, 0.88f, 1.0f}},
          {0.32f, {0.95f, 0.65f, 0.4f}},
          {0.48f, {0.08f, 0.08f, 0.2f}},
          {0.6f, {1.0f, 0.6f, 0.42f}},
          {0.8f, {0.8f, 0.6f, 0.6f}},
          {1.0f, {0.75f, 0.88f, 1.0f}}}},
        {{{0.0f, {1.0f, 0.85f, 0.6f}},
          {0.32f, {1.0f, 0.55f, 0.25f}},
          {0.48f, {0.1f, 0.05f, 0.1f}},
          {0.6f, {0.64f, 0.38f, 0.31f}},
          {0.8f, {1.0f, 0.6f, 0.45f}},
          {1.0f, {1.0f, 0.85f, 0.6f}}}},
        {{{0.0f, {1.0f, 1.0f, 1.0f}},
          {0.32f, {1.0f, 0.75f, 0.6f}},
          {0.48f, {0.2f, 0.2f, 0.3f}},
          {0.6f, {0.62f, 0.53f, 0.6f}},
          {0.8f, {0.9f, 0.75f, 0.8f}},
          {1.0f, {1.0f, 1.0f, 1.0f}}}},
        {{{0.0f, {0.95f, 0.95f, 1.0f}},
          {0.32f, {0.95f, 0.7f, 0.55f}},
          {0.48f, {0.15f, 0.15f, 0.25f}},
          {0.6f, {0.57f, 0.48f, 0.55f}},
          {0.8f, {0.85f, 0.7f, 0.75f}},
          {1.0f, {0.95f, 0.95f, 1.0f}}}},
        {{{0.0f, {0.2f, 0.35f, 0.25f}},
          {0.32f, {0.25f, 0.2f, 0.2f}},
          {0.48f, {0.02f, 0.03f, 0.06f}},
          {0.6f, {0.128f, 0.12f, 0.156f}},
          {0.8f, {0.2f, 0.18f, 0.22f}},
          {1.0f, {0.2f, 0.35f, 0.25f}}}},
        {{{0.0f, {0.3f, 0.45f, 0.35f}},
          {0.32f, {0.35f, 0.28f, 0.27f}},
          {0.48f, {0.03f, 0.04f, 0.08f}},
          {0.6f, {0.18f, 0.166f, 0.212f}},
          {0.8f, {0.28f, 0.25f, 0.3f}},
          {1.0f, {0.3f, 0.45f, 0.35f}}}},
        {{{0.0f, {0.5f, 0.6f, 0.75f}},
          {0.32f, {0.55f, 0.4f, 0.45f}},
          {0.48f, {0.06f, 0.07f, 0.14f}},
          {0.6f, {0.294f, 0.268f, 0.356f}},
          {0.8f, {0.45f, 0.4f, 0.5f}},
          {1.0f, {0.5f, 0.6f, 0.75f}}}},
        {{{0.0f, {0.35f, 0.35f, 0.4f}},
          {0.32f, {0.35f, 0.28f, 0.3f}},
          {0.48f, {0.08f, 0.08f, 0.1f}},
          {0.6f, {0.212f, 0.2f, 0.232f}},
          {0.8f, {0.3f, 0.28f, 0.32f}},
          {1.0f, {0.35f, 0.35f, 0.4f}}}},
        {{{0.0f, {0.45f, 0.45f, 0.5f}},
          {0.32f, {0.42f, 0.35f, 0.36f}},
          {0.48f, {0.1f, 0.1f, 0.12f}},
          {0.6f, {0.268f, 0.25f, 0.288f}},
          {0.8f, {0.38f, 0.35f, 0.4f}},
          {1.0f, {0.45f, 0.45f, 0.5f}}}},
        // The stars: only the red channel counts, as the star layer's strength.
        {{{0.0f, {0.0f, 0.0f, 0.0f}},
          {0.32f, {0.0f, 0.0f, 0.0f}},
          {0.48f, {1.0f, 1.0f, 1.0f}},
          {0.6f, {0.5f, 0.5f, 0.5f}},
          {0.8f, {0.0f, 0.0f, 0.0f}},
          {1.0f, {0.0f, 0.0f, 0.0f}}}},
    }};
    const auto& keys = kKeys[static_cast<std::size_t>(curve)];
    for (std::size_t k = 0; k + 1 < keys.size(); ++k) {
        if (t <= keys[k + 1].t) {
            const float f = (t - keys[k].t) / (keys[k + 1].t - keys[k].t);
            const Rgb& a = keys[k].color;
            const Rgb& b = keys[k + 1].color;
            return {a.r + (b.r - a.r) * f, a.g + (b.g - a.g) * f, a.b + (b.b - a.b) * f};
        }
    }
    return keys.back().color;
}

bool WriteColors(const std::filesystem::path& path)
{
    const int height = (kCurves - 1) * kCurveRows + 1;
    std::vector<uint8_t> rgb(static_cast<std::size_t>(kColorColumns) * height * 3);
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < kColorColumns; ++x) {
            const Rgb c = CurveColor(y / kCurveRows, static_cast<float>(x) / (kColorColumns - 1));
            uint8_t* p = &rgb[(static_cast<std::size_t>(y) * kColorColumns + x) * 3];
            p[0] = Image::Byte(c.r);
            p[1] = Image::Byte(c.g);
            p[2] = Image::Byte(c.b);
        }
    }
    std::filesystem::create_directories(path.parent_path());
    return stbi_write_bmp(path.string().c_str(), kColorColumns, height, 3, rgb.data()) != 0;
}

bool WriteSettings(const std::filesystem::path& path)
{
    std::filesystem::create_directories(path.parent_path());
    std::ofstream out(path);
    out << "<ConfigParallaxBackground\n"
           "  debug=\"0\"\n  init_randomize=\"1\"\n"
           "  storm_clouds_pos_y_0=\"130\"\n  storm_clouds_pos_y_1=\"40\"\n"
           "  storm_alpha_0=\"0\"\n  storm_alpha_1=\"0.6\"\n"
           "  parallax_offset_y=\"50\"\n"
           "  mountains_01_offset_y=\"-20\"\n  mountains_02_offset_y=\"10\"\n"
           "  clouds_01_offset_y_min=\"-10\"\n  clouds_01_offset_y_max=\"20\"\n"
           "  clouds_02_offset_y_min=\"0\"\n  clouds_02_offset_y_max=\"40\"\n"
           "  gradient_sky_alpha=\"0\"\n  sunset_alpha=\"1\"\n"
           "  cloud_coeff=\"0.0016666667\" >\n</ConfigParallaxBackground>\n";
    return static_cast<bool>(out);
}

} // namespace

int main(int argc, char** argv)
{
    if (argc != 2) {
        std::fprintf(stderr, "usage: make_weather_images <data folder>\n");
        return 1;
    }
    const std::filesystem::path gfx = std::filesystem::path(argv[1]) / "weather_gfx";
    bool ok = WritePng(gfx / "weather_background.png", Ramp(0.8f, 1.0f, 1.0f, 1.0f));
    ok = WritePng(gfx / "parallax_background.png", Ramp(1.0f, 1.0f, 0.0f, 0.8f)) && ok;
    ok = WritePng(gfx / "parallax_sunset_line.png", SunsetLine()) && ok;
    // The cloud files are named "clounds" because the game reads them under that name.
    ok = WritePng(gfx / "parallax_clounds_01.png", Clouds(kSide, 70.0f, 150.0f, 0.3f)) && ok;
    ok = WritePng(gfx / "parallax_clounds_02.png", Clouds(kSide, 150.0f, 260.0f, 1.7f)) && ok;
    ok = WritePng(gfx / "parallax_mountains_layer_01.png", Mountains(380.0f, {30.0f, 14.0f, 5.0f}, 0.9f)) &&
         ok;
    ok = WritePng(gfx / "parallax_mountains_layer_02.png", Mountains(400.0f, {22.0f, 10.0f, 4.0f}, 2.4f)) &&
         ok;
    ok = WritePng(gfx / "parallax_mountains_02.png", Mountains(340.0f, {45.0f, 20.0f, 6.0f}, 4.1f)) && ok;
    ok = WritePng(gfx / "storm_clouds_01.png", Clouds(kStormHeight, 10.0f, 110.0f, 0.5f)) && ok;
    ok = WritePng(gfx / "storm_clouds_02.png", Clouds(kStormHeight, 20.0f, 100.0f, 2.2f)) && ok;
    ok = WritePng(gfx / "storm_clouds_03.png", Clouds(kStormHeight, 30.0f, 120.0f, 3.9f)) && ok;
    ok = WriteColors(gfx / "parallax_colors.bmp") && ok;
    ok = WriteSettings(std::filesystem::path(argv[1]) / "global" / "weather_config.xml") && ok;
    return ok ? 0 : 1;
}
