// Draws our wang templates: the herringbone template frame of the tile generator, each tile filled with
// rock, a door on every edge whose place follows the edge's colour (so neighbouring tiles always meet
// door to door), corridors from the doors to the tile's middle, soil pockets, random blocks, pools of
// water sunk below the middle of some tiles (fish spawn in them; air lies over their water) and spawn
// pixels. Also writes a few random cave-structure images from fixed seeds.
#include "procedural_utils/caves/cave_image.h"
#include "utils/random/random.h"

#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wunused-function"
#pragma GCC diagnostic ignored "-Wsign-compare"
#pragma GCC diagnostic ignored "-Wmissing-field-initializers"
#define STB_HBWANG_STATIC
#define STB_HERRINGBONE_WANG_TILE_IMPLEMENTATION
#include <stb/stb_herringbone_wang_tile.h>
#pragma GCC diagnostic pop
#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <stb/stb_image_write.h>
#include <string>
#include <vector>

namespace {

struct Rgb
{
    uint8_t r, g, b;
};

constexpr Rgb kOpen{0, 0, 0};
constexpr Rgb kRock{0x5a, 0x50, 0x48};
constexpr Rgb kSoil{0x6b, 0x4a, 0x2a};
constexpr Rgb kRandomBlock{0xc0, 0xff, 0xee};
constexpr Rgb kEnemySpawn{0x00, 0xc8, 0xff}; // FF00C8FF in the wang script table
constexpr Rgb kItemSpawn{0x00, 0xff, 0xc8};  // FF00FFC8
constexpr Rgb kFishSpawn{0x00, 0x96, 0xff};  // FF0096FF
constexpr Rgb kWater{0x2f, 0x5f, 0xd0};

// One tile being drawn into the template.
struct TileCanvas
{
    unsigned char* data;
    int stride;
    int left;
    int top;
    int width;
    int height;
    uint32_t hash;

    void Put(int x, int y, Rgb c) const
    {
        if (x < 0 || y < 0 || x >= width || y >= height) {
            return;
        }
        unsigned char* p = data + (top + y) * stride + (left + x) * 3;
        p[0] = c.r;
        p[1] = c.g;
        p[2] = c.b;
    }
    void Brush(int x, int y, int radius, Rgb c) const
    {
        for (int dy = -radius; dy <= radius; ++dy) {
            for (int dx = -radius; dx <= radius; ++dx) {
                Put(x + dx, y + dy, c);
            }
        }
    }
    uint32_t Next()
    {
        hash = hash * 1664525u + 1013904223u;
        return hash >> 16;
    }
};

// The door's middle along an edge of length len, from its colour.
int DoorCentre(int colour, int len)
{
    return len / 2 + (colour % 2 == 0 ? -2 : 2);
}

void Corridor(TileCanvas& t, int x0, int y0, int x1, int y1)
{
    for (int x = std::min(x0, x1); x <= std::max(x0, x1); ++x) {
        t.Brush(x, y0, 1, kOpen);
    }
    for (int y = std::min(y0, y1); y <= std::max(y0, y1); ++y) {
        t.Brush(x1, y, 1, kOpen);
    }
}

struct Door
{
    int x;
    int y;
};

// A basin of water from the tile's middle down, walled with rock on three sides so that it keeps its
// water; corridors that ran through it end at its walls. The fish spawn in its depth. The basin is wider
// than the corridors that reach it, so rock lies over most of it: two rows of air are left over the
// water, a gap of twenty cells (the world draws a template pixel ten cells wide) in which a swimmer who
// comes up under that rock breathes. The gap reaches over the walls too: where a wall's rock met the gap
// over the water's corner, the world rounded that corner into a lid of rock lying on the water, with the
// air above it out of reach, and a player pushed up under it drowned.
void Pool(TileCanvas& t, int cx, int cy)
{
    const int left = std::max(2, t.width / 4);
    const int right = t.width - 1 - left;
    const int bottom = std::min(t.height - 2, cy + 4);
    for (int y = cy + 1; y <= bottom + 1; ++y) {
        t.Put(left - 1, y, kRock);
        t.Put(right + 1, y, kRock);
    }
    for (int x = left - 1; x <= right + 1; ++x) {
        t.Put(x, bottom + 1, kRock);
    }
    for (int x = left - 1; x <= right + 1; ++x) {
        t.Put(x, cy - 1, kOpen);
        t.Put(x, cy, kOpen);
    }
    for (int y = cy + 1; y <= bottom; ++y) {
        for (int x = left; x <= right; ++x) {
            t.Put(x, y, kWater);
        }
    }
    t.Put(cx, bottom - 1, kFishSpawn);
}

void FillTile(TileCanvas t, const std::vector<Door>& doors)
{
    for (int y = 0; y < t.height; ++y) {
        for (int x = 0; x < t.width; ++x) {
            t.Put(x, y, kRock);
        }
    }
    if (t.Next() % 3 == 0) {
        t.Brush(static_cast<int>(t.Next() % t.width), static_cast<int>(t.Next() % t.height), 2, kSoil);
    }
    const int cx = t.width / 2;
    const int cy = t.height / 2;
    for (const Door& d : doors) {
        Corridor(t, d.x, d.y, cx, cy);
    }
    const uint32_t extra = t.Next() % 8;
    if (extra == 0) {
        t.Brush(cx, cy, 1, kRandomBlock);
    } else if (extra == 1) {
        t.Put(cx, cy, kEnemySpawn);
    } else if (extra == 2) {
        t.Put(cx, cy, kItemSpawn);
    } else if (extra == 3) {
        Pool(t, cx, cy);
    }
}

TileCanvas Canvas(stbhw__process* p, int xpos, int ypos, int w, int h, int a, int b, int c, int d, int e,
                  int f)
{
    const uint32_t seed =
        static_cast<uint32_t>(xpos * 7919 + ypos * 104729 + a + b * 3 + c * 9 + d * 27 + e * 81 + f * 243);
    return {p->data, p->stride, xpos + 1, ypos + 1, w, h, seed};
}

void DrawHTile(stbhw__process* p, int xpos, int ypos, int a, int b, int c, int d, int e, int f)
{
    const int len = p->c->short_side_len;
    TileCanvas t = Canvas(p, xpos, ypos, 2 * len, len, a, b, c, d, e, f);
    FillTile(t, {{DoorCentre(a, len), 0},
                 {len + DoorCentre(b, len), 0},
                 {0, DoorCentre(c, len)},
                 {2 * len - 1, DoorCentre(d, len)},
                 {DoorCentre(e, len), len - 1},
                 {len + DoorCentre(f, len), len - 1}});
}

void DrawVTile(stbhw__process* p, int xpos, int ypos, int a, int b, int c, int d, int e, int f)
{
    const int len = p->c->short_side_len;
    TileCanvas t = Canvas(p, xpos, ypos, len, 2 * len, a, b, c, d, e, f);
    FillTile(t, {{DoorCentre(a, len), 0},
                 {0, DoorCentre(b, len)},
                 {len - 1, DoorCentre(c, len)},
                 {0, len + DoorCentre(d, len)},
                 {len - 1, len + DoorCentre(e, len)},
                 {DoorCentre(f, len), 2 * len - 1}});
}

bool WriteTemplate(const std::string& path)
{
    stbhw_config config = {};
    config.is_corner = 0;
    config.short_side_len = 10;
    for (int& n : config.num_color) {
        n = 2;
    }
    config.num_vary_x = 1;
    config.num_vary_y = 1;
    int w = 0;
    int h = 0;
    stbhw_get_template_size(&config, &w, &h);
    std::vector<unsigned char> data(static_cast<size_t>(w) * h * 3);
    if (!stbhw_make_template(&config, data.data(), w, h, w * 3)) {
        std::fprintf(stderr, "template: %s\n", stbhw_get_last_error());
        return false;
    }
    stbhw__process p = {};
    p.data = data.data();
    p.stride = w * 3;
    p.w = w;
    p.h = h;
    p.c = &config;
    p.process_h_rect = DrawHTile;
    p.process_v_rect = DrawVTile;
    stbhw__process_template(&p);
    return stbi_write_png(path.c_str(), w, h, 3, data.data(), w * 3) != 0;
}

} // namespace

int main(int argc, char** argv)
{
    const std::string data = argc > 1 ? argv[1] : "data";
    std::filesystem::create_directories(data + "/wang_tiles");
    std::filesystem::create_directories(data + "/cave_structures");
    if (!WriteTemplate(data + "/wang_tiles/caves.png")) {
        return 1;
    }
    for (int i = 1; i <= 3; ++i) {
        SetFastRandSeed(1000 + i);
        const std::string path = data + "/cave_structures/hollow_" + std::to_string(i) + ".png";
        if (!worldgen::GenerateRandomCaveImage({16, 16, 40, 32}, path)) {
            return 1;
        }
    }
    return 0;
}
