// Draws the textures of our ground, powder and solid materials: one 128 x 128 tile per material that
// repeats seamlessly, since cells sample their texture at their world position wrapped to the tile.
// Each tile keeps close to the material's plain colour on average, so that a material reads the same
// from afar, and gives it a surface of its own up close: grains for powders, strata and cracks for
// rock, courses for brick, grain for wood. Every noise is periodic over the tile. Output is
// deterministic.
//
//   make_material_textures <output folder>

#include "common/pixel_png.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <functional>
#include <string>
#include <vector>

namespace {

constexpr int kTile = 128;

struct Rgb
{
    float r, g, b;
};

Rgb Hex(uint32_t rgb)
{
    return {static_cast<float>((rgb >> 16) & 0xFF), static_cast<float>((rgb >> 8) & 0xFF),
            static_cast<float>(rgb & 0xFF)};
}

Rgb Scale(Rgb c, float f)
{
    return {c.r * f, c.g * f, c.b * f};
}

Rgb Mix(Rgb a, Rgb b, float t)
{
    return {a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t};
}

uint32_t Pack(Rgb c)
{
    const auto channel = [](float v) { return static_cast<int>(std::lround(std::clamp(v, 0.0f, 255.0f))); };
    return Rgba(channel(c.r), channel(c.g), channel(c.b));
}

int Wrap(int v, int n)
{
    const int m = v % n;
    return m < 0 ? m + n : m;
}

uint32_t Hash(int x, int y, uint32_t seed)
{
    uint32_t h =
        static_cast<uint32_t>(x) * 374761393u + static_cast<uint32_t>(y) * 668265263u + seed * 2246822519u;
    h = (h ^ (h >> 13)) * 1274126177u;
    return h ^ (h >> 16);
}

// A value in [0, 1) fixed by the pixel and the seed; positions wrap to the tile.
float Rand(int x, int y, uint32_t seed)
{
    return static_cast<float>(Hash(Wrap(x, kTile), Wrap(y, kTile), seed) & 0xFFFFFF) / 16777216.0f;
}

float Smooth(float t)
{
    return t * t * (3.0f - 2.0f * t);
}

// Value noise on a lattice of `cells` x `cells` over the tile (cells divides the tile), so it tiles.
float ValueNoise(int x, int y, int cells, uint32_t seed)
{
    const float u = static_cast<float>(x) * cells / kTile;
    const float v = static_cast<float>(y) * cells / kTile;
    const int ix = static_cast<int>(std::floor(u));
    const int iy = static_cast<int>(std::floor(v));
    const float fx = Smooth(u - ix);
    const float fy = Smooth(v - iy);
    const auto corner = [&](int cx, int cy) {
        return static_cast<float>(Hash(Wrap(cx, cells), Wrap(cy, cells), seed) & 0xFFFF) / 65535.0f;
    };
    const float top = corner(ix, iy) + (corner(ix + 1, iy) - corner(ix, iy)) * fx;
    const float bottom = corner(ix, iy + 1) + (corner(ix + 1, iy + 1) - corner(ix, iy + 1)) * fx;
    return top + (bottom - top) * fy;
}

// Octaves of value noise, each twice as fine and half as strong; in [0, 1].
float Fbm(int x, int y, int cells, int octaves, uint32_t seed)
{
    float sum = 0.0f;
    float weight = 0.0f;
    float amplitude = 1.0f;
    for (int i = 0; i < octaves && cells <= kTile; ++i) {
        sum += ValueNoise(x, y, cells, seed + static_cast<uint32_t>(i) * 101u) * amplitude;
        weight += amplitude;
        amplitude *= 0.5f;
        cells *= 2;
    }
    return sum / weight;
}

// Distances to the nearest and second nearest of one random point per lattice cell, wrapped.
struct Cells
{
    float nearest = 1e9f;
    float second = 1e9f;
    uint32_t id = 0;
};

Cells Voronoi(int x, int y, int cells, uint32_t seed)
{
    const float size = static_cast<float>(kTile) / cells;
    const int cx = static_cast<int>(x / size);
    const int cy = static_cast<int>(y / size);
    Cells out;
    for (int dy = -1; dy <= 1; ++dy) {
        for (int dx = -1; dx <= 1; ++dx) {
            const int gx = cx + dx;
            const int gy = cy + dy;
            const uint32_t h = Hash(Wrap(gx, cells), Wrap(gy, cells), seed);
            const float px = (gx + static_cast<float>(h & 0xFF) / 255.0f * 0.8f + 0.1f) * size;
            const float py = (gy + static_cast<float>((h >> 8) & 0xFF) / 255.0f * 0.8f + 0.1f) * size;
            const float d = std::hypot(px - static_cast<float>(x), py - static_cast<float>(y));
            if (d < out.nearest) {
                out.second = out.nearest;
                out.nearest = d;
                out.id = h;
            } else if (d < out.second) {
                out.second = d;
            }
        }
    }
    return out;
}

// [SECTION] Powders: loose grains of a few shades, a speck of another colour now and then.

Rgb Grains(int x, int y, Rgb base, float spread, float lumps, uint32_t seed)
{
    const float grain = Rand(x, y, seed) - 0.5f;
    const float lump = Fbm(x, y, 8, 3, seed + 7) - 0.5f;
    return Scale(base, 1.0f + grain * spread + lump * lumps);
}

Rgb Sand(int x, int y)
{
    Rgb c = Grains(x, y, Hex(0xe0c080), 0.22f, 0.12f, 11);
    const float speck = Rand(x, y, 12);
    if (speck > 0.985f) {
        c = Hex(0xf6ecd2);
    } else if (speck < 0.02f) {
        c = Hex(0xa8834e);
    }
    return c;
}

Rgb Soil(int x, int y)
{
    Rgb c = Grains(x, y, Hex(0x6b4a2a), 0.3f, 0.3f, 21);
    const Cells pebble = Voronoi(x, y, 16, 22);
    if (pebble.nearest < 1.6f && (pebble.id & 3) == 0) {
        c = Mix(Hex(0x8a7a66), Hex(0x5e554a), static_cast<float>((pebble.id >> 4) & 0xFF) / 255.0f);
    }
    // Thin pale roots wander through it.
    const float root = std::fabs(Fbm(x, y, 4, 3, 23) - 0.5f);
    if (root < 0.012f) {
        c = Mix(c, Hex(0xa08060), 0.6f);
    }
    return c;
}

// Dung: soft brown clumps with darker, damp patches and a few straws of chewed grass.
Rgb Poo(int x, int y)
{
    Rgb c = Grains(x, y, Hex(0x5c3b1c), 0.35f, 0.25f, 91);
    c = Mix(c, Hex(0x3e2812), Fbm(x, y, 4, 3, 92) * 0.4f);
    if (Rand(x, y, 93) > 0.985f) {
        c = Hex(0x8a7a3a);
    }
    return c;
}

Rgb Snow(int x, int y)
{
    Rgb c = Mix(Hex(0xf4f8ff), Hex(0xd8e4f4), Fbm(x, y, 4, 3, 31) * 0.7f);
    if (Rand(x, y, 32) > 0.99f) {
        c = Hex(0xffffff);
    }
    return c;
}

Rgb CoalDust(int x, int y)
{
    Rgb c = Grains(x, y, Hex(0x2a2420), 0.5f, 0.2f, 41);
    if (Rand(x, y, 42) > 0.99f) {
        c = Hex(0x6a6258);
    }
    return c;
}

Rgb Gunpowder(int x, int y)
{
    Rgb c = Grains(x, y, Hex(0x3a3a30), 0.45f, 0.1f, 51);
    const float speck = Rand(x, y, 52);
    if (speck > 0.98f) {
        c = Hex(0x7a7a66);
    } else if (speck < 0.03f) {
        c = Hex(0x1e1e18);
    }
    return c;
}

// Short fibres lying mostly along the rows.
Rgb Sawdust(int x, int y)
{
    const float fibre = ValueNoise(x, y * 4, 32, 61);
    return Scale(Hex(0xc89a64), 0.85f + fibre * 0.3f + (Rand(x, y, 62) - 0.5f) * 0.12f);
}

// [SECTION] Ground that stays put

Rgb Rock(int x, int y)
{
    // Bands bent by noise, with a grain on top and dark cracks along cell borders.
    const float bend = Fbm(x, y, 4, 3, 71) * 6.0f;
    const float band = std::sin((static_cast<float>(y) / kTile * 6.0f + bend) * 6.2831853f) * 0.5f + 0.5f;
    Rgb c = Scale(Hex(0x5a5048), 0.86f + band * 0.16f + (Fbm(x, y, 16, 3, 72) - 0.5f) * 0.3f);
    const Cells crack = Voronoi(x, y, 4, 73);
    if (crack.second - crack.nearest < 1.2f && Fbm(x, y, 8, 2, 74) > 0.45f) {
        c = Scale(c, 0.62f);
    }
    if (Rand(x, y, 75) > 0.992f) {
        c = Hex(0x8e847a);
    }
    return c;
}

Rgb Brick(int x, int y)
{
    constexpr int kCourse = 8;
    constexpr int kLength = 16;
    const int row = y / kCourse;
    const int shift = (row % 2) * (kLength / 2);
    const bool mortar = y % kCourse == 0 || (x + shift) % kLength == 0;
    if (mortar) {
        return Scale(Hex(0x8a8078), 0.9f + Rand(x, y, 81) * 0.2f);
    }
    const int brick = (x + shift) / kLength + row * 17;
    const float tone = 0.85f + static_cast<float>(Hash(brick, 0, 82) & 0xFF) / 255.0f * 0.25f;
    return Scale(Hex(0xa04a32), tone + (Rand(x, y, 83) - 0.5f) * 0.1f);
}

Rgb Coal(int x, int y)
{
    // Glossy facets: each facet a shade, its upper edge catching the light.
    const Cells facet = Voronoi(x, y, 8, 91);
    const float tone = static_cast<float>(facet.id & 0xFF) / 255.0f;
    Rgb c = Scale(Hex(0x1c1814), 0.8f + tone * 0.5f);
    if (facet.second - facet.nearest < 1.0f) {
        c = Hex(0x3c3630);
    }
    return c;
}

Rgb Grass(int x, int y)
{
    // Blades: columns of their own shade, a little lighter at their tips.
    const float column = Rand(x, 0, 101);
    const float along = ValueNoise(x * 2, y, 16, 102);
    Rgb c = Scale(Hex(0x38a030), 0.8f + column * 0.3f + (along - 0.5f) * 0.2f);
    if (Rand(x, y, 103) > 0.99f) {
        c = Hex(0x78c850);
    }
    return c;
}

Rgb GoldOre(int x, int y)
{
    const float shine = Fbm(x, y, 8, 3, 111);
    Rgb c = Mix(Hex(0xe8b818), Hex(0xfff2a0), std::clamp((shine - 0.45f) * 1.5f, 0.0f, 1.0f));
    if (Rand(x, y, 112) > 0.985f) {
        c = Hex(0xffffe0);
    }
    return c;
}

Rgb Ice(int x, int y, uint32_t base)
{
    Rgb c = Mix(Hex(base), Hex(0xe8f8ff), Fbm(x, y, 4, 3, 121) * 0.45f);
    const Cells crack = Voronoi(x, y, 3, 122);
    if (crack.second - crack.nearest < 0.9f) {
        c = Mix(c, Hex(0xffffff), 0.6f);
    }
    return c;
}

// [SECTION] Solids: the materials of bodies

Rgb Wood(int x, int y)
{
    // Rings seen from the side: wavy lines along the rows, some darker, and a knot here and there.
    const float wave = Fbm(x, y, 4, 2, 131) * 2.5f;
    const float ring = std::sin((static_cast<float>(y) / kTile * 16.0f + wave) * 6.2831853f) * 0.5f + 0.5f;
    Rgb c = Scale(Hex(0x8a5a2e), 0.82f + ring * 0.28f + (Rand(x, y, 132) - 0.5f) * 0.06f);
    const Cells knot = Voronoi(x, y, 2, 133);
    if (knot.nearest < 2.0f) {
        c = Scale(Hex(0x8a5a2e), 0.6f);
    }
    return c;
}

Rgb BrushedMetal(int x, int y, uint32_t base)
{
    const float streak = ValueNoise(x, y * 16, 8, 141) * 0.6f + Rand(0, y, 142) * 0.4f;
    return Scale(Hex(base), 0.85f + streak * 0.3f);
}

Rgb Stone(int x, int y)
{
    // Cobbles: rounded cells of their own shade with dark seams between them.
    const Cells cobble = Voronoi(x, y, 8, 151);
    const float tone = static_cast<float>(cobble.id & 0xFF) / 255.0f;
    Rgb c = Scale(Hex(0x6e665e), 0.85f + tone * 0.3f + (Rand(x, y, 152) - 0.5f) * 0.08f);
    if (cobble.second - cobble.nearest < 1.5f) {
        c = Scale(Hex(0x6e665e), 0.55f);
    }
    return c;
}

struct Texture
{
    const char* file;
    std::function<Rgb(int, int)> draw;
};

} // namespace

int main(int argc, char** argv)
{
    if (argc != 2) {
        std::fprintf(stderr, "usage: make_material_textures <output folder>\n");
        return 1;
    }
    const std::vector<Texture> textures = {
        {"sand.png", Sand},
        {"soil.png", Soil},
        {"snow.png", Snow},
        {"poo.png", Poo},
        {"coal_dust.png", CoalDust},
        {"gunpowder.png", Gunpowder},
        {"sawdust.png", Sawdust},
        {"rock.png", Rock},
        {"brick.png", Brick},
        {"coal.png", Coal},
        {"grass.png", Grass},
        {"gold_ore.png", GoldOre},
        {"ice.png", [](int x, int y) { return Ice(x, y, 0xa8dcf0); }},
        {"wood.png", Wood},
        {"metal.png", [](int x, int y) { return BrushedMetal(x, y, 0x8c98a8); }},
        {"gold.png", [](int x, int y) { return BrushedMetal(x, y, 0xffd700); }},
        {"stone.png", Stone},
    };
    const std::string folder = argv[1];
    for (const Texture& texture : textures) {
        const bool written = WritePixelPng(folder + "/" + texture.file, kTile, kTile,
                                           [&](int x, int y) { return Pack(texture.draw(x, y)); });
        if (!written) {
            return 1;
        }
    }
    return 0;
}
