// Draws the sprites that grow out of powder cells of a material naming them ("vegetation_sprite").
// Output is deterministic.
//
// - mushroom.png: six growth frames of 7 x 8 side by side, a mushroom rising from a bump to a pale
//   stalk under a spotted cap; mushroom.xml plays them as "vegetation_growth", the stalk's foot at the
//   frame's bottom centre, so that the plant stands on its cell.
//
//   make_vegetation_sprites <output folder>

#include "common/pixel_png.h"

#include <cstdio>
#include <string>

namespace {

constexpr int kFrameW = 7;
constexpr int kFrameH = 8;
constexpr int kFrames = 6;

const uint32_t kStalk = Rgba(226, 214, 190);
const uint32_t kCap = Rgba(170, 62, 200);
const uint32_t kCapShade = Rgba(120, 40, 150);
const uint32_t kSpot = Rgba(245, 235, 250);

// Frame f: the stalk is f + 1 rows high (at most 4), the cap sits on it and widens from 1 to 3 cells
// to either side of the centre.
uint32_t MushroomPixel(int x, int y)
{
    const int frame = x / kFrameW;
    const int dx = x % kFrameW - kFrameW / 2;
    const int from_ground = kFrameH - 1 - y;
    const int stalk = frame + 1 < 4 ? frame + 1 : 4;
    const int half = frame < 2 ? 1 : frame < 4 ? 2 : 3;
    const int cap_rows = frame < 3 ? 1 : 2;
    if (from_ground < stalk) {
        return dx == 0 ? kStalk : 0;
    }
    const int row = from_ground - stalk;
    if (row >= cap_rows) {
        return 0;
    }
    const int width = row == 0 ? half : half - 1;
    if (dx < -width || dx > width) {
        return 0;
    }
    if (row == 0 && (dx == -half || dx == half)) {
        return kCapShade;
    }
    return (frame == kFrames - 1 && (dx + row) % 2 == 0 && dx != 0) ? kSpot : kCap;
}

bool WriteSpriteFile(const std::string& folder)
{
    const std::string path = folder + "/mushroom.xml";
    FILE* file = std::fopen(path.c_str(), "w");
    if (!file) {
        std::fprintf(stderr, "could not write %s\n", path.c_str());
        return false;
    }
    std::fprintf(file,
                 "<!-- Written by make_vegetation_sprites: a mushroom on its powder cell, grown with the "
                 "cell's age. -->\n"
                 "<Sprite filename=\"data/vegetation/mushroom.png\" offset_x=\"%d\" offset_y=\"%d\" "
                 "default_animation=\"vegetation_growth\">\n"
                 "  <RectAnimation name=\"vegetation_growth\" pos_x=\"0\" pos_y=\"0\" frame_count=\"%d\" "
                 "frame_width=\"%d\" frame_height=\"%d\" frames_per_row=\"%d\" frame_wait=\"0.5\" "
                 "loop=\"0\" />\n"
                 "</Sprite>\n",
                 kFrameW / 2, kFrameH, kFrames, kFrameW, kFrameH, kFrames);
    return std::fclose(file) == 0;
}

} // namespace

int main(int argc, char** argv)
{
    if (argc != 2) {
        std::fprintf(stderr, "usage: make_vegetation_sprites <output folder>\n");
        return 1;
    }
    const std::string folder = argv[1];
    const bool ok = WritePixelPng(folder + "/mushroom.png", kFrameW * kFrames, kFrameH, MushroomPixel) &&
                    WriteSpriteFile(folder);
    return ok ? 0 : 1;
}
