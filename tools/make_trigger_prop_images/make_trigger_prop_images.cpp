// Draws the pictures of the hills' scripted props and of the building tool, into the entities folder:
//   props/pressure_plate.png  16 x 8: two 16 x 4 frames, the plate up (a raised stone slab with a
//                             bronze rim) above the plate down (pressed flat into its frame);
//   props/plate_gate.png      8 x 36: the material image of a narrow brick wall, all brick;
//   props/tripwire.png        16 x 3: a taut grey cord between two pegs;
//   props/altar.png           24 x 14: a stepped altar of pale stone, a green gem set in its front;
//   props/sacrifice_stone.png 8 x 7: a rounded blue-grey stone with a pale rune;
//   items/building_tool.png   10 x 10: a hammer with a wooden handle;
//   items/building_plank.png  12 x 3: the plank the tool stamps, wood grain along it.
// Transparent pixels are not part of a body. Output is deterministic.
//
//   make_trigger_prop_images <entities folder>

#include "common/pixel_png.h"

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>

namespace {

// A small fixed hash: the speckles look random but never change.
int Hash(int x, int y)
{
    uint32_t h = static_cast<uint32_t>(x) * 374761393u + static_cast<uint32_t>(y) * 668265263u;
    h = (h ^ (h >> 13)) * 1274126177u;
    return static_cast<int>((h ^ (h >> 16)) & 0xFF);
}

uint32_t Stone(int x, int y, int r, int g, int b)
{
    const int shade = Hash(x, y) < 60 ? -14 : (Hash(x, y) % 3) * 5;
    return Rgba(r + shade, g + shade, b + shade);
}

// Up: a slab two rows high on a one-row frame; down: the slab sunk, only its top row shows.
uint32_t PlatePixel(int x, int y)
{
    const bool down = y >= 4;
    const int row = y % 4;
    if (row == 3) {
        return Rgba(150, 110, 50);
    }
    if (down) {
        return row == 2 ? Stone(x, y, 110, 106, 100) : 0;
    }
    if (row == 0 && (x == 0 || x == 15)) {
        return 0;
    }
    return row == 0 ? Rgba(196, 150, 70) : Stone(x, y, 126, 120, 112);
}

// The gate is a pixel scene: every pixel is the brick material's colour.
uint32_t GatePixel(int /*x*/, int /*y*/)
{
    return Rgba(0xa0, 0x4a, 0x32);
}

uint32_t TripwirePixel(int x, int y)
{
    if (x < 2 || x > 13) {
        return Rgba(92, 64, 36);
    }
    return y == 1 ? Rgba(176, 176, 170) : 0;
}

// Three steps of stone, widest at the bottom, and a gem in the middle of the front.
uint32_t AltarPixel(int x, int y)
{
    const int inset = y < 4 ? 4 : (y < 8 ? 2 : 0);
    if (x < inset || x >= 24 - inset) {
        return 0;
    }
    if ((x == 11 || x == 12) && (y == 5 || y == 6)) {
        return Rgba(90, 230, 110);
    }
    if (y == 0 || y == 4 || y == 8) {
        return Rgba(214, 208, 190);
    }
    return Stone(x, y, 176, 170, 156);
}

uint32_t SacrificeStonePixel(int x, int y)
{
    const float dx = (x - 3.5f) / 4.0f;
    const float dy = (y - 3.0f) / 3.5f;
    if (dx * dx + dy * dy > 1.0f) {
        return 0;
    }
    if ((x == 3 && y >= 2 && y <= 4) || (y == 3 && (x == 2 || x == 4))) {
        return Rgba(200, 220, 255);
    }
    return Stone(x, y, 84, 96, 122);
}

uint32_t BuildingToolPixel(int x, int y)
{
    if (y <= 3 && x >= 1 && x <= 8) {
        return y == 0 ? Rgba(170, 176, 184) : Rgba(110, 116, 126);
    }
    if (y > 3 && (x == 4 || x == 5)) {
        return y == 9 ? Rgba(70, 44, 24) : Rgba(140, 92, 48);
    }
    return 0;
}

uint32_t PlankPixel(int x, int y)
{
    if (y == 2) {
        return Rgba(120, 78, 40);
    }
    const int grain = (Hash(x / 3, y) % 3) * 8;
    return Rgba(176 + grain, 124 + grain, 70 + grain / 2);
}

} // namespace

int main(int argc, char** argv)
{
    if (argc != 2) {
        std::fprintf(stderr, "usage: make_trigger_prop_images <entities folder>\n");
        return 1;
    }
    const std::string props = std::string(argv[1]) + "/props";
    const std::string items = std::string(argv[1]) + "/items";
    const bool ok = WritePixelPng(props + "/pressure_plate.png", 16, 8, PlatePixel) &&
                    WritePixelPng(props + "/plate_gate.png", 8, 36, GatePixel) &&
                    WritePixelPng(props + "/tripwire.png", 16, 3, TripwirePixel) &&
                    WritePixelPng(props + "/altar.png", 24, 14, AltarPixel) &&
                    WritePixelPng(props + "/sacrifice_stone.png", 8, 7, SacrificeStonePixel) &&
                    WritePixelPng(items + "/building_tool.png", 10, 10, BuildingToolPixel) &&
                    WritePixelPng(items + "/building_plank.png", 12, 3, PlankPixel);
    return ok ? 0 : 1;
}
