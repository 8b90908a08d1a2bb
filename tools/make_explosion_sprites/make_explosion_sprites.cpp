// Draws the explosions' fireballs and the smoke puffs of their smoke bursts:
// - explosion_<size>.png and .xml for the sizes 8, 12, 16, 32, 64 and 128 (the fireball's width in
//   pixels): eight frames side by side of a ragged ball that flashes white-yellow, swells through orange
//   to a dark red rim and breaks up into grey smoke; the sprite file plays them once, centred;
// - smoke_02 and smoke_03 (.png and .xml): a soft grey puff of 8 and of 12 pixels;
// - muzzle_flash_spark.png and muzzle_flash_fire.png (9 x 7): the flash at a wand's tip as a shot
//   leaves, a short cone opening along +x with a white-hot core, pale blue or orange;
// - explosion_016_electric.png and .xml (16 x 16): the crackle where an electric shot ends, forked
//   blue-white rays from a white core, shown centred for a few frames.
// The ragged edge comes from a fixed hash, so the output never changes.
//
//   make_explosion_sprites <output folder>

#include "common/pixel_png.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <string>
#include <vector>

namespace {

constexpr int kFrames = 8;
constexpr float kFrameWait = 0.04f; // seconds per frame

int Hash(int x, int y, int salt)
{
    uint32_t h = static_cast<uint32_t>(x) * 374761393u + static_cast<uint32_t>(y) * 668265263u +
                 static_cast<uint32_t>(salt) * 2246822519u;
    h = (h ^ (h >> 13)) * 1274126177u;
    return static_cast<int>((h ^ (h >> 16)) & 0xFF);
}

// A value noise in 0..1 over cells of `cell` pixels, smooth between the cell corners.
float Noise(float x, float y, float cell, int salt)
{
    const float fx = x / cell;
    const float fy = y / cell;
    const int ix = static_cast<int>(std::floor(fx));
    const int iy = static_cast<int>(std::floor(fy));
    const float tx = fx - static_cast<float>(ix);
    const float ty = fy - static_cast<float>(iy);
    const auto corner = [salt](int cx, int cy) { return static_cast<float>(Hash(cx, cy, salt)) / 255.0f; };
    const float top = corner(ix, iy) * (1.0f - tx) + corner(ix + 1, iy) * tx;
    const float bottom = corner(ix, iy + 1) * (1.0f - tx) + corner(ix + 1, iy + 1) * tx;
    return top * (1.0f - ty) + bottom * ty;
}

int Mix(int a, int b, float t)
{
    return static_cast<int>(static_cast<float>(a) + (static_cast<float>(b) - static_cast<float>(a)) * t);
}

// Heat 1 (white-yellow core) .. 0 (dark red rim); smoke 0 (fire) .. 1 (grey).
uint32_t FireColor(float heat, float smoke, float alpha)
{
    int r = 0;
    int g = 0;
    int b = 0;
    if (heat > 0.66f) {
        const float t = (heat - 0.66f) / 0.34f;
        r = 255;
        g = Mix(200, 250, t);
        b = Mix(60, 210, t);
    } else if (heat > 0.33f) {
        const float t = (heat - 0.33f) / 0.33f;
        r = Mix(230, 255, t);
        g = Mix(110, 200, t);
        b = Mix(20, 60, t);
    } else {
        const float t = heat / 0.33f;
        r = Mix(120, 230, t);
        g = Mix(30, 110, t);
        b = Mix(16, 20, t);
    }
    const int grey = Mix(70, 110, heat);
    r = Mix(r, grey, smoke);
    g = Mix(g, grey, smoke);
    b = Mix(b, grey + 6, smoke);
    return Rgba(r, g, b, std::clamp(static_cast<int>(alpha * 255.0f), 0, 255));
}

// One pixel of frame f of a fireball of the size (the frame's side).
uint32_t FireballPixel(int size, int f, int x, int y)
{
    const float half = static_cast<float>(size) * 0.5f;
    const float dx = (static_cast<float>(x) + 0.5f - half) / half;
    const float dy = (static_cast<float>(y) + 0.5f - half) / half;
    const float d = std::sqrt(dx * dx + dy * dy);
    const float age = static_cast<float>(f) / static_cast<float>(kFrames - 1);
    const float grow = 0.45f + 0.55f * std::sqrt(age);
    const float cell = std::max(2.0f, static_cast<float>(size) / 6.0f);
    const float ragged = Noise(static_cast<float>(x), static_cast<float>(y), cell, size * 31 + 7);
    const float edge = grow * (0.78f + 0.22f * ragged);
    if (d > edge) {
        return 0;
    }
    // Holes open in the ball as it breaks up.
    const float breakup = Noise(static_cast<float>(x), static_cast<float>(y), cell * 0.7f, size * 13 + f);
    if (age > 0.5f && breakup < (age - 0.5f) * 1.3f) {
        return 0;
    }
    const float inner = 1.0f - d / edge;
    const float heat = std::clamp(inner * 1.4f * (1.0f - age * 0.9f) + 0.15f * (1.0f - age), 0.0f, 1.0f);
    const float smoke = std::clamp((age - 0.3f) * 1.6f + (1.0f - inner) * 0.3f, 0.0f, 1.0f);
    const float alpha = std::clamp((1.0f - age * 0.75f) * (0.6f + 0.4f * inner) + 0.2f, 0.0f, 1.0f);
    return FireColor(heat, smoke, alpha);
}

uint32_t SmokePixel(int size, int x, int y)
{
    const float half = static_cast<float>(size) * 0.5f;
    const float dx = (static_cast<float>(x) + 0.5f - half) / half;
    const float dy = (static_cast<float>(y) + 0.5f - half) / half;
    const float d = std::sqrt(dx * dx + dy * dy);
    const float lump = Noise(static_cast<float>(x), static_cast<float>(y), 3.0f, size);
    const float edge = 0.75f + 0.25f * lump;
    if (d > edge) {
        return 0;
    }
    const float inner = 1.0f - d / edge;
    const int grey = Mix(96, 150, lump);
    return Rgba(grey, grey, grey + 8, static_cast<int>(200.0f * std::min(1.0f, inner * 1.8f)));
}

bool WriteText(const std::string& path, const std::string& text)
{
    std::FILE* file = std::fopen(path.c_str(), "w");
    if (!file) {
        std::fprintf(stderr, "could not write %s\n", path.c_str());
        return false;
    }
    std::fputs(text.c_str(), file);
    std::fclose(file);
    return true;
}

std::string SizeName(int size)
{
    char name[16];
    std::snprintf(name, sizeof(name), "%03d", size);
    return name;
}

bool WriteFireball(const std::string& folder, int size)
{
    const std::string stem = "explosion_" + SizeName(size);
    const bool image =
        WritePixelPng(folder + "/" + stem + ".png", size * kFrames, size,
                      [size](int x, int y) { return FireballPixel(size, x / size, x % size, y); });
    char text[512];
    std::snprintf(
        text, sizeof(text),
        "<!-- Written by make_explosion_sprites: a fireball %d pixels wide, played once. -->\n"
        "<Sprite filename=\"data/particles/%s.png\" offset_x=\"%d\" offset_y=\"%d\" "
        "default_animation=\"explode\">\n"
        "  <RectAnimation name=\"explode\" pos_x=\"0\" pos_y=\"0\" frame_count=\"%d\" frame_width=\"%d\" "
        "frame_height=\"%d\" frames_per_row=\"%d\" frame_wait=\"%.2f\" loop=\"0\" />\n"
        "</Sprite>\n",
        size, stem.c_str(), size / 2, size / 2, kFrames, size, size, kFrames, kFrameWait);
    return image && WriteText(folder + "/" + stem + ".xml", text);
}

bool WriteSmoke(const std::string& folder, int number, int size)
{
    const std::string stem = "smoke_0" + std::to_string(number);
    const bool image = WritePixelPng(folder + "/" + stem + ".png", size, size,
                                     [size](int x, int y) { return SmokePixel(size, x, y); });
    char text[256];
    std::snprintf(text, sizeof(text),
                  "<!-- Written by make_explosion_sprites: a smoke puff of an explosion's smoke burst. -->\n"
                  "<Sprite filename=\"data/particles/%s.png\" offset_x=\"%d\" offset_y=\"%d\" />\n",
                  stem.c_str(), size / 2, size / 2);
    return image && WriteText(folder + "/" + stem + ".xml", text);
}

// The muzzle flash: a cone from the left middle opening to the right, hottest at its root and along its
// axis; the edge is ragged by the hash.
uint32_t MuzzlePixel(int x, int y, bool fire)
{
    constexpr int kW = 9;
    constexpr int kH = 7;
    const float along = static_cast<float>(x) / (kW - 1);
    const float half = 0.8f + along * 2.6f;
    const float off = std::fabs(static_cast<float>(y) - (kH - 1) * 0.5f);
    if (off > half || along > 0.95f - (Hash(x, y, 7) % 3) * 0.08f) {
        return 0u;
    }
    const float heat = (1.0f - along) * (1.0f - off / (half + 1.0f));
    if (heat > 0.45f) {
        return Rgba(255, 252, 236);
    }
    if (fire) {
        return heat > 0.2f ? Rgba(255, 196, 72, 230) : Rgba(232, 96, 24, 170);
    }
    return heat > 0.2f ? Rgba(190, 230, 255, 230) : Rgba(110, 170, 255, 170);
}

// The electric spark: five jagged rays out of the centre, each step turned a little by the hash; white
// near the core, pale blue further out.
std::vector<uint32_t> SparkPixels()
{
    constexpr int kSide = 16;
    constexpr int kRays = 5;
    constexpr int kSteps = 7;
    std::vector<uint32_t> pixels(kSide * kSide, 0u);
    const auto put = [&pixels](int x, int y, uint32_t colour) {
        if (x >= 0 && y >= 0 && x < kSide && y < kSide && pixels[x + y * kSide] == 0u) {
            pixels[x + y * kSide] = colour;
        }
    };
    for (int ray = 0; ray < kRays; ++ray) {
        float angle = 6.2831853f * (static_cast<float>(ray) + Hash(ray, 1, 21) / 512.0f) / kRays;
        float x = kSide * 0.5f;
        float y = kSide * 0.5f;
        for (int step = 0; step < kSteps; ++step) {
            angle += (static_cast<float>(Hash(ray, step, 23)) / 255.0f - 0.5f) * 1.2f;
            x += std::cos(angle);
            y += std::sin(angle);
            put(static_cast<int>(x), static_cast<int>(y),
                step < 2 ? Rgba(255, 255, 255) : Rgba(150, 200, 255, 255 - step * 22));
        }
    }
    for (int y = 7; y <= 8; ++y) {
        for (int x = 7; x <= 8; ++x) {
            pixels[x + y * kSide] = Rgba(255, 255, 255);
        }
    }
    return pixels;
}

bool WriteElectricSpark(const std::string& folder)
{
    const std::vector<uint32_t> pixels = SparkPixels();
    const bool image = WritePixelPng(folder + "/explosion_016_electric.png", 16, 16,
                                     [&pixels](int x, int y) { return pixels[x + y * 16]; });
    return image && WriteText(folder + "/explosion_016_electric.xml",
                              "<!-- Written by make_explosion_sprites: the crackle where an electric shot "
                              "ends. -->\n"
                              "<Sprite filename=\"data/particles/explosion_016_electric.png\" offset_x=\"8\" "
                              "offset_y=\"8\" />\n");
}

} // namespace

int main(int argc, char** argv)
{
    if (argc != 2) {
        std::fprintf(stderr, "usage: make_explosion_sprites <output folder>\n");
        return 1;
    }
    const std::string folder = argv[1];
    bool ok = true;
    for (int size : {8, 12, 16, 32, 64, 128}) {
        ok = WriteFireball(folder, size) && ok;
    }
    ok = WriteSmoke(folder, 2, 8) && ok;
    ok = WriteSmoke(folder, 3, 12) && ok;
    ok = WritePixelPng(folder + "/muzzle_flash_spark.png", 9, 7,
                       [](int x, int y) { return MuzzlePixel(x, y, false); }) &&
         ok;
    ok = WritePixelPng(folder + "/muzzle_flash_fire.png", 9, 7,
                       [](int x, int y) { return MuzzlePixel(x, y, true); }) &&
         ok;
    ok = WriteElectricSpark(folder) && ok;
    return ok ? 0 : 1;
}
