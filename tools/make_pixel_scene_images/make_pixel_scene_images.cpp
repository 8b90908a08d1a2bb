// Draws the data set's pixel scenes and vegetation pictures. Output is deterministic.
//
// Pixel scenes (biome_impl/pixel_scenes/): each material colour is a material's wang colour, fully
// transparent pixels are left to the world (or cleared, with clean_area_before), 0xEE00EE pins the
// solid around it to the world, and 0x00FFC8 asks the biome script for items.
// - shrine.png (64 x 40): a rock room with a sand floor; its transparent inside is the air pocket, an
//   item spawn pixel on the floor; shrine_visual.png tints the walls, shrine_background.png is drawn
//   behind it.
// - bridge.png (96 x 24): a wooden plank (a body) pinned by two joint pixels over two rock pillars.
// - shaft.png, camp.png, gas_pocket.png, gantry.png with gantry_background.png, torch_niche.png,
//   start_banks.png: the places around the start (start_scenes.cpp).
// - first_cavern.png (450 x 190): the hall the shaft's foot opens into (first_cavern.cpp).
// Vegetation (vegetation/): tree_1.png, tree_2.png (trees), bush_1.png (a low mound of real
// grass pixels),
// flower.png (four growth frames of 5 x 8) and vine.png (three growth frames of 3 x 10).
//
// With a second folder it also writes there the scenario runs' own scenes: fish_pool.png (40 x 34), a rock
// basin of water, 30 x 24 inside, open at the top; water_tank.png (40 x 64), a closed rock box whose
// water, 34 x 20, starts in its upper part with air below.
//
//   make_pixel_scene_images <data folder> [<scenario data folder>]

#include "common/pixel_png.h"
#include "make_pixel_scene_images/first_cavern.h"
#include "make_pixel_scene_images/scene_colours.h"
#include "make_pixel_scene_images/start_scenes.h"

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

namespace {

// The wang colours of the materials only these pictures use (data/materials.xml).
const uint32_t kWood = Rgba(0x8a, 0x5a, 0x2e);
const uint32_t kJoint = Rgba(0xee, 0x00, 0xee);

// A small fixed hash: patterns look random but never change.
int Hash(int x, int y)
{
    uint32_t h = static_cast<uint32_t>(x) * 374761393u + static_cast<uint32_t>(y) * 668265263u;
    h = (h ^ (h >> 13)) * 1274126177u;
    return static_cast<int>((h ^ (h >> 16)) & 0xFF);
}

bool InShrineWall(int x, int y)
{
    return x < 4 || x >= 60 || y < 4;
}

uint32_t ShrinePixel(int x, int y)
{
    if (y >= 34) {
        return kSand;
    }
    if (InShrineWall(x, y)) {
        return kRock;
    }
    return x == 32 && y == 33 ? kSpawnItems : 0;
}

uint32_t ShrineVisualPixel(int x, int y)
{
    if (y >= 34 || !InShrineWall(x, y)) {
        return 0;
    }
    const int shade = Hash(x, y) % 24;
    const bool brick_line = y % 5 == 0 || (x + (y / 5) * 3) % 8 == 0;
    return brick_line ? Rgba(60, 54, 50) : Rgba(120 + shade, 108 + shade, 96 + shade);
}

uint32_t ShrineBackgroundPixel(int x, int y)
{
    const int shade = Hash(x / 4, y / 4) % 16;
    return Rgba(40 + shade, 34 + shade, 44 + shade);
}

uint32_t BridgePixel(int x, int y)
{
    if ((x == 2 || x == 93) && y == 11) {
        return kJoint;
    }
    if (y >= 10 && y < 14) {
        return kWood;
    }
    if (y >= 14 && (x < 6 || x >= 90)) {
        return kRock;
    }
    return 0;
}

// A tree: a trunk from the bottom centre and a round crown.
uint32_t TreePixel(int x, int y, int w, int h)
{
    const int centre = w / 2;
    const int crown = h * 2 / 5;
    if (y >= crown && x >= centre - 1 && x <= centre + 1) {
        return Rgba(96 + Hash(x, y) % 16, 64, 36);
    }
    const float dx = (static_cast<float>(x) - static_cast<float>(centre)) / (static_cast<float>(w) * 0.5f);
    const float dy =
        (static_cast<float>(y) - static_cast<float>(crown) * 0.6f) / (static_cast<float>(crown) * 0.75f);
    if (dx * dx + dy * dy > 1.0f) {
        return 0;
    }
    const int shade = Hash(x, y) % 40;
    return Rgba(40 + shade / 2, 110 + shade, 40 + shade / 3);
}

// A low mound, each column one pixel higher than the next towards the middle: a walker steps over it
// rather than meeting a wall of grass.
uint32_t BushPixel(int x, int y)
{
    const int height = std::min(std::min(x + 1, 9 - x), 5);
    if (y < 7 - height) {
        return 0;
    }
    return Rgba(50, 120 + Hash(x, y) % 30, 46);
}

// Growth frames side by side: frame f shows the plant grown to (f + 1) / frames of its height.
uint32_t GrowthFrame(int x, int y, int frame_w, int frame_h, int frames, bool hanging, uint32_t stem,
                     uint32_t bloom)
{
    const int frame = x / frame_w;
    const int fx = x % frame_w;
    const int height = frame_h * (frame + 1) / frames;
    const int from_root = hanging ? y : frame_h - 1 - y;
    if (from_root >= height || frame >= frames) {
        return 0;
    }
    const bool top = from_root >= height - 2 && frame == frames - 1;
    if (top) {
        return bloom;
    }
    return fx == frame_w / 2 || (from_root % 3 == 1 && (fx + from_root) % 2 == 0) ? stem : 0;
}

// The scenario pool: rock walls three pixels thick and water up to six pixels below their top.
uint32_t FishPoolPixel(int x, int y)
{
    constexpr int kW = 40;
    constexpr int kH = 34;
    constexpr int kWall = 3;
    if (x < kWall || x >= kW - kWall || y >= kH - kWall) {
        return kRock;
    }
    return y < 6 ? 0u : Rgba(0x2f, 0x5f, 0xd0);
}

uint32_t WaterTankPixel(int x, int y)
{
    constexpr int kW = 40;
    constexpr int kH = 64;
    constexpr int kWall = 3;
    if (x < kWall || x >= kW - kWall || y < kWall || y >= kH - kWall) {
        return kRock;
    }
    return y < kWall + 20 ? Rgba(0x2f, 0x5f, 0xd0) : 0u;
}

} // namespace

int main(int argc, char** argv)
{
    if (argc != 2 && argc != 3) {
        std::fprintf(stderr, "usage: make_pixel_scene_images <data folder> [<scenario data folder>]\n");
        return 1;
    }
    const std::string scenes = std::string(argv[1]) + "/biome_impl/pixel_scenes/";
    const std::string plants = std::string(argv[1]) + "/vegetation/";
    const uint32_t stem = Rgba(52, 130, 48);
    bool ok = WritePixelPng(scenes + "shrine.png", 64, 40, ShrinePixel);
    ok = WritePixelPng(scenes + "shrine_visual.png", 64, 40, ShrineVisualPixel) && ok;
    ok = WritePixelPng(scenes + "shrine_background.png", 64, 40, ShrineBackgroundPixel) && ok;
    ok = WritePixelPng(scenes + "bridge.png", 96, 24, BridgePixel) && ok;
    ok = WriteStartScenes(scenes) && ok;
    ok = WriteFirstCavern(scenes) && ok;
    ok = WritePixelPng(plants + "tree_1.png", 15, 30, [](int x, int y) { return TreePixel(x, y, 15, 30); }) &&
         ok;
    ok = WritePixelPng(plants + "tree_2.png", 21, 36, [](int x, int y) { return TreePixel(x, y, 21, 36); }) &&
         ok;
    ok = WritePixelPng(plants + "bush_1.png", 9, 7, BushPixel) && ok;
    ok = WritePixelPng(
             plants + "flower.png", 20, 8,
             [stem](int x, int y) { return GrowthFrame(x, y, 5, 8, 4, false, stem, Rgba(230, 80, 120)); }) &&
         ok;
    ok = WritePixelPng(
             plants + "vine.png", 9, 10,
             [stem](int x, int y) { return GrowthFrame(x, y, 3, 10, 3, true, stem, Rgba(200, 220, 90)); }) &&
         ok;
    if (argc == 3) {
        ok = WritePixelPng(std::string(argv[2]) + "/fish_pool.png", 40, 34, FishPoolPixel) && ok;
        ok = WritePixelPng(std::string(argv[2]) + "/water_tank.png", 40, 64, WaterTankPixel) && ok;
    }
    return ok ? 0 : 1;
}
