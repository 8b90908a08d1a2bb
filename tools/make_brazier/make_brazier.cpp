// Draws the brazier prop: brazier.png, a sheet of 10 x 14 frames (row 0: "stand", four frames of a low
// fire; row 1: "attack", four frames of a flare-up), and brazier_sprite.xml naming its rect animations
// and their events; brazier_flame.png and brazier_flame_colors.png, the image animation of its fire
// emitter (blue = emission weight, green = frame, 0 to 3; the colours image gives each point's
// colour); and ember.png, the 3 x 3 sprite of its embers. Output is deterministic.
//
//   make_brazier <output folder>

#include "common/pixel_png.h"

#include <cstdint>
#include <cstdio>
#include <functional>
#include <string>
#include <vector>

namespace {

constexpr int kFrameW = 10;
constexpr int kFrameH = 14;
constexpr int kFrames = 4;
constexpr int kFlameW = 9;
constexpr int kFlameH = 12;

// The iron bowl on its stem, the same in every frame.
uint32_t BowlPixel(int x, int y)
{
    if (y >= 8 && y <= 9 && x >= 1 && x <= 8) {
        return Rgba(70, 62, 58);
    }
    if (y >= 10 && x >= 4 && x <= 5) {
        return Rgba(56, 50, 46);
    }
    if (y == 13 && x >= 2 && x <= 7) {
        return Rgba(56, 50, 46);
    }
    return 0;
}

// A flame whose height follows the frame; `flare` makes it taller and brighter.
uint32_t FlamePixel(int x, int y, int frame, bool flare)
{
    const int height = (flare ? 5 + frame * 1 : 3 + (frame % 2)) + (x % 2);
    const int top = 8 - height;
    if (x < 2 || x > 7 || y < top || y >= 8) {
        return 0;
    }
    const int heat = (y - top) * 255 / height;
    return Rgba(255, 120 + heat / 2, flare ? 40 + heat / 4 : 20);
}

uint32_t SheetPixel(int x, int y)
{
    const int frame = x / kFrameW;
    const int row = y / kFrameH;
    const int fx = x % kFrameW;
    const int fy = y % kFrameH;
    const uint32_t bowl = BowlPixel(fx, fy);
    return bowl ? bowl : FlamePixel(fx, fy, frame, row == 1);
}

// Frame f of the flame rises f rows higher; the centre column weighs most.
uint32_t FlameFramesPixel(int x, int y)
{
    const int dx = x - kFlameW / 2;
    for (int frame = 0; frame < kFrames; ++frame) {
        const int row = kFlameH - 2 - frame * 3;
        if ((y == row || y == row - 1) && dx >= -2 + frame / 2 && dx <= 2 - frame / 2) {
            const int weight = 255 - (dx < 0 ? -dx : dx) * 60 - frame * 20;
            return Rgba(0, frame, weight);
        }
    }
    return Rgba(0, 0, 0);
}

uint32_t FlameColorsPixel(int /*x*/, int y)
{
    const int heat = y * 255 / kFlameH;
    return Rgba(255, 80 + heat / 2, heat / 6);
}

uint32_t EmberPixel(int x, int y)
{
    if (x == 1 && y == 1) {
        return Rgba(255, 230, 160);
    }
    return (x == 1 || y == 1) ? Rgba(255, 140, 40, 160) : 0;
}

// "stand" loops; "attack" plays once and its file names "stand" to follow. A crackle at frame 1 is heard
// within 100 units of the camera, a hiss at frame 0 within the default distance, and "burnt_out" is
// sent when the flare has ended.
bool WriteSpriteFile(const std::string& folder)
{
    const std::string path = folder + "/brazier_sprite.xml";
    FILE* file = std::fopen(path.c_str(), "w");
    if (!file) {
        std::fprintf(stderr, "could not write %s\n", path.c_str());
        return false;
    }
    std::fprintf(
        file,
        "<!-- Written by make_brazier: the brazier's rows in brazier.png, the stem's foot at the "
        "frame's bottom centre. -->\n"
        "<Sprite filename=\"data/entities/props/brazier.png\" offset_x=\"5\" offset_y=\"14\" "
        "default_animation=\"stand\">\n"
        "  <RectAnimation name=\"stand\" pos_x=\"0\" pos_y=\"0\" frame_count=\"4\" frame_width=\"10\" "
        "frame_height=\"14\" frames_per_row=\"4\" frame_wait=\"0.15\" loop=\"1\" />\n"
        "  <RectAnimation name=\"attack\" pos_x=\"0\" pos_y=\"14\" frame_count=\"4\" frame_width=\"10\" "
        "frame_height=\"14\" frames_per_row=\"4\" frame_wait=\"0.1\" loop=\"0\">\n"
        "    <Event frame=\"0\" name=\"hiss\" />\n"
        "    <Event frame=\"1\" name=\"crackle\" max_distance=\"100\" />\n"
        "    <Event frame=\"3\" name=\"burnt_out\" on_finished=\"1\" />\n"
        "  </RectAnimation>\n"
        "</Sprite>\n");
    return std::fclose(file) == 0;
}

} // namespace

int main(int argc, char** argv)
{
    if (argc != 2) {
        std::fprintf(stderr, "usage: make_brazier <output folder>\n");
        return 1;
    }
    const std::string folder = argv[1];
    const bool ok = WritePixelPng(folder + "/brazier.png", kFrameW * kFrames, kFrameH * 2, SheetPixel) &&
                    WritePixelPng(folder + "/brazier_flame.png", kFlameW, kFlameH, FlameFramesPixel) &&
                    WritePixelPng(folder + "/brazier_flame_colors.png", kFlameW, kFlameH, FlameColorsPixel) &&
                    WritePixelPng(folder + "/ember.png", 3, 3, EmberPixel) && WriteSpriteFile(folder);
    return ok ? 0 : 1;
}
