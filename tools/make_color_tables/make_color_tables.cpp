// Draws the colour tables that burning cells, fire glow and lava take their colours from:
//   colors_fire.png       fire, one row per fire_colors_index, hot (column 0) to cooling (last column)
//   colors_fire_glow.png  the glow around fire: the same rows, softer and fading to black
//   colors_lava.bmp       lava, one row per fire_colors_index; the game picks a column at random
// The fire columns run from hot to cool because fire cells look the colour up by their age.
// Output is deterministic, so rerunning the tool leaves the files unchanged.
//
//   make_color_tables <output folder>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <stb/stb_image_write.h>
#include <string>
#include <vector>

namespace {

constexpr int kFireWidth = 64;
constexpr int kLavaWidth = 32;

struct Rgb
{
    float r;
    float g;
    float b;
};

struct Stop
{
    float at;
    Rgb color;
};

Rgb Mix(const Rgb& a, const Rgb& b, float f)
{
    return {a.r + (b.r - a.r) * f, a.g + (b.g - a.g) * f, a.b + (b.b - a.b) * f};
}

// The colour at t (0..1) along stops sorted by position.
Rgb Gradient(const std::vector<Stop>& stops, float t)
{
    if (t <= stops.front().at) {
        return stops.front().color;
    }
    for (size_t i = 1; i < stops.size(); ++i) {
        if (t <= stops[i].at) {
            const float f = (t - stops[i - 1].at) / (stops[i].at - stops[i - 1].at);
            return Mix(stops[i - 1].color, stops[i].color, f);
        }
    }
    return stops.back().color;
}

uint8_t ToByte(float v)
{
    return static_cast<uint8_t>(std::clamp(std::lround(v * 255.0f), 0L, 255L));
}

// Rows: 0 ordinary fire, 1 hot fire (stays bright longer), 2 smouldering embers.
const std::vector<std::vector<Stop>>& FireRows()
{
    static const std::vector<std::vector<Stop>> rows = {
        {{0.0f, {1.00f, 0.97f, 0.86f}},
         {0.15f, {1.00f, 0.90f, 0.45f}},
         {0.40f, {1.00f, 0.62f, 0.12f}},
         {0.70f, {0.86f, 0.30f, 0.05f}},
         {1.0f, {0.42f, 0.06f, 0.02f}}},
        {{0.0f, {1.00f, 1.00f, 0.95f}},
         {0.35f, {1.00f, 0.95f, 0.60f}},
         {0.65f, {1.00f, 0.72f, 0.20f}},
         {0.85f, {0.95f, 0.42f, 0.08f}},
         {1.0f, {0.60f, 0.12f, 0.03f}}},
        {{0.0f, {1.00f, 0.78f, 0.35f}},
         {0.30f, {0.95f, 0.48f, 0.10f}},
         {0.65f, {0.70f, 0.18f, 0.04f}},
         {1.0f, {0.30f, 0.04f, 0.02f}}},
    };
    return rows;
}

// Rows: 0 ordinary lava, 1 hot lava, 2 cooling lava with dark crust.
const std::vector<std::vector<Stop>>& LavaRows()
{
    static const std::vector<std::vector<Stop>> rows = {
        {{0.0f, {0.55f, 0.08f, 0.02f}}, {0.5f, {0.90f, 0.28f, 0.04f}}, {1.0f, {1.00f, 0.55f, 0.10f}}},
        {{0.0f, {0.85f, 0.25f, 0.04f}}, {0.5f, {1.00f, 0.50f, 0.08f}}, {1.0f, {1.00f, 0.80f, 0.30f}}},
        {{0.0f, {0.22f, 0.05f, 0.03f}}, {0.5f, {0.50f, 0.09f, 0.03f}}, {1.0f, {0.85f, 0.30f, 0.05f}}},
    };
    return rows;
}

// A fixed-seed generator: the same bytes on every run.
uint32_t NextRandom(uint32_t& state)
{
    state = state * 1664525u + 1013904223u;
    return state >> 8;
}

bool WriteFire(const std::string& file, float brightness, bool fade_out)
{
    const auto& rows = FireRows();
    const int height = static_cast<int>(rows.size());
    std::vector<uint8_t> pixels;
    for (const auto& row : rows) {
        for (int x = 0; x < kFireWidth; ++x) {
            const float t = static_cast<float>(x) / (kFireWidth - 1);
            const float fade = fade_out ? 1.0f - t * t : 1.0f;
            const Rgb c = Gradient(row, t);
            pixels.push_back(ToByte(c.r * brightness * fade));
            pixels.push_back(ToByte(c.g * brightness * fade));
            pixels.push_back(ToByte(c.b * brightness * fade));
            pixels.push_back(255);
        }
    }
    return stbi_write_png(file.c_str(), kFireWidth, height, 4, pixels.data(), kFireWidth * 4) != 0;
}

// Lava columns are shuffled shades of the row's gradient, so a random column gives a lively mix.
bool WriteLava(const std::string& file)
{
    const auto& rows = LavaRows();
    const int height = static_cast<int>(rows.size());
    uint32_t state = 0x1A7Au;
    std::vector<uint8_t> pixels;
    for (const auto& row : rows) {
        for (int x = 0; x < kLavaWidth; ++x) {
            const float t = static_cast<float>(NextRandom(state) % 1000) / 999.0f;
            const float flicker = 0.92f + 0.08f * static_cast<float>(NextRandom(state) % 100) / 99.0f;
            const Rgb c = Gradient(row, t);
            pixels.push_back(ToByte(c.r * flicker));
            pixels.push_back(ToByte(c.g * flicker));
            pixels.push_back(ToByte(c.b * flicker));
        }
    }
    return stbi_write_bmp(file.c_str(), kLavaWidth, height, 3, pixels.data()) != 0;
}

} // namespace

int main(int argc, char** argv)
{
    if (argc != 2) {
        std::fprintf(stderr, "usage: make_color_tables <output folder>\n");
        return 1;
    }
    const std::string folder = argv[1];
    const std::string fire = folder + "/colors_fire.png";
    const std::string glow = folder + "/colors_fire_glow.png";
    const std::string lava = folder + "/colors_lava.bmp";
    const bool written = WriteFire(fire, 1.0f, false) && WriteFire(glow, 0.75f, true) && WriteLava(lava);
    if (!written) {
        std::fprintf(stderr, "make_color_tables: couldn't write the tables into %s\n", folder.c_str());
        return 1;
    }
    std::printf("wrote %s, %s, %s\n", fire.c_str(), glow.c_str(), lava.c_str());
    return 0;
}
