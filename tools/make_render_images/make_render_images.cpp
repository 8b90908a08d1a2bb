// Writes the images the renderer samples:
// - "shaders/noise_perlin.png": 256 x 256 grey fractal Perlin noise that tiles in both directions
//   (three octaves, each wrapping at the image's edge);
// - "weather_gfx/clut_day.png", "clut_dusk.png", "clut_night.png", "clut_dawn.png": 4 x 4 images of
//   one colour each, the sky light's colour at the start of that phase of the day (only the first
//   pixel is read). Night's start is the darkest light of the day, but also where the wake-up intro
//   leaves the sky, at first light: dim and blue, not black;
// - "particles/particle_glow.png": 32 x 32 white with an alpha that falls off with the square of the
//   distance from the centre;
// - "temp/light_mask_inv_pow22_smoothed_center.png": 128 x 128 opaque grey, the brightness of a light
//   at each point of its disc: (1 - distance / radius) to the power 2.2, with the centre's peak softened
//   so that a light has no bright dot; black outside the disc.
// Output is deterministic.
//
//   make_render_images <data folder>

#define STB_PERLIN_IMPLEMENTATION
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <stb/stb_image_write.h>
#include <stb/stb_perlin.h>
#include <string>
#include <vector>

namespace {

constexpr int kNoiseSide = 256;
constexpr int kClutSide = 4;
constexpr int kGlowSide = 32;
constexpr int kLightMaskSide = 128;

struct Phase
{
    const char* name;
    uint8_t r, g, b;
};

constexpr Phase kPhases[] = {
    {"clut_day.png", 255, 250, 240},
    {"clut_dusk.png", 242, 158, 107},
    {"clut_night.png", 96, 98, 150},
    {"clut_dawn.png", 217, 173, 153},
};

bool Write(const std::filesystem::path& path, int w, int h, const std::vector<uint8_t>& rgba)
{
    std::filesystem::create_directories(path.parent_path());
    if (stbi_write_png(path.string().c_str(), w, h, 4, rgba.data(), w * 4) == 0) {
        std::fprintf(stderr, "could not write %s\n", path.string().c_str());
        return false;
    }
    return true;
}

std::vector<uint8_t> PerlinNoise()
{
    std::vector<uint8_t> rgba(static_cast<std::size_t>(kNoiseSide) * kNoiseSide * 4);
    for (int y = 0; y < kNoiseSide; ++y) {
        for (int x = 0; x < kNoiseSide; ++x) {
            float sum = 0.0f;
            float amplitude = 0.5f;
            for (int wrap = 8; wrap <= 32; wrap *= 2) {
                const float scale = static_cast<float>(wrap) / kNoiseSide;
                sum += amplitude * stb_perlin_noise3(x * scale, y * scale, 0.0f, wrap, wrap, 0);
                amplitude *= 0.5f;
            }
            const auto v = static_cast<uint8_t>(std::clamp((sum * 0.5f + 0.5f) * 255.0f, 0.0f, 255.0f));
            uint8_t* p = &rgba[(static_cast<std::size_t>(y) * kNoiseSide + x) * 4];
            p[0] = p[1] = p[2] = v;
            p[3] = 255;
        }
    }
    return rgba;
}

std::vector<uint8_t> Glow()
{
    std::vector<uint8_t> rgba(static_cast<std::size_t>(kGlowSide) * kGlowSide * 4);
    const float centre = (kGlowSide - 1) / 2.0f;
    for (int y = 0; y < kGlowSide; ++y) {
        for (int x = 0; x < kGlowSide; ++x) {
            const float d = std::hypot(x - centre, y - centre) / (kGlowSide / 2.0f);
            const float a = std::max(0.0f, 1.0f - d);
            uint8_t* p = &rgba[(static_cast<std::size_t>(y) * kGlowSide + x) * 4];
            p[0] = p[1] = p[2] = 255;
            p[3] = static_cast<uint8_t>(a * a * 255.0f);
        }
    }
    return rgba;
}

std::vector<uint8_t> LightMask()
{
    std::vector<uint8_t> rgba(static_cast<std::size_t>(kLightMaskSide) * kLightMaskSide * 4);
    const float centre = (kLightMaskSide - 1) / 2.0f;
    for (int y = 0; y < kLightMaskSide; ++y) {
        for (int x = 0; x < kLightMaskSide; ++x) {
            const float d = std::hypot(x - centre, y - centre) / (kLightMaskSide / 2.0f);
            const float falloff = std::pow(std::max(0.0f, 1.0f - d), 2.2f);
            // The peak is flattened inside a tenth of the radius.
            const float v = std::min(falloff, std::pow(0.9f, 2.2f));
            uint8_t* p = &rgba[(static_cast<std::size_t>(y) * kLightMaskSide + x) * 4];
            p[0] = p[1] = p[2] =
                static_cast<uint8_t>(std::clamp(v / std::pow(0.9f, 2.2f), 0.0f, 1.0f) * 255.0f);
            p[3] = 255;
        }
    }
    return rgba;
}

} // namespace

int main(int argc, char** argv)
{
    if (argc != 2) {
        std::fprintf(stderr, "usage: make_render_images <data folder>\n");
        return 1;
    }
    const std::filesystem::path data = argv[1];
    bool ok = Write(data / "shaders/noise_perlin.png", kNoiseSide, kNoiseSide, PerlinNoise());
    for (const Phase& phase : kPhases) {
        std::vector<uint8_t> rgba;
        for (int i = 0; i < kClutSide * kClutSide; ++i) {
            rgba.insert(rgba.end(), {phase.r, phase.g, phase.b, 255});
        }
        ok = Write(data / "weather_gfx" / phase.name, kClutSide, kClutSide, rgba) && ok;
    }
    ok = Write(data / "particles/particle_glow.png", kGlowSide, kGlowSide, Glow()) && ok;
    ok = Write(data / "temp/light_mask_inv_pow22_smoothed_center.png", kLightMaskSide, kLightMaskSide,
               LightMask()) &&
         ok;
    return ok ? 0 : 1;
}
