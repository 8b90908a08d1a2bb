// Draws the props' pictures: crate.png (a 20 x 20 wooden crate with planks and a brace, its corner
// pixels cut), rock.png (an 18 x 14 lumpy stone with darker speckles) and box.png (a 12 x 12 metal box
// with rivets), wall_torch.png (a 5 x 12 wooden stick in an iron bracket, its tip charred),
// ruins_ghost.png (an 11 x 14 pale hooded shape, fading towards its ragged hem), throwing_knife.png (a
// 9 x 3 knife, its blade pointing right along the body's angle) and rope_link.png (a 4 x 2 piece of
// twisted rope, one per link of a hanging rope), explosive_barrel.png (a 10 x 10 red keg with
// hoops and a warning band), blasting_crate.png (the crate, darker, with a red band), generator.png
// (a 14 x 16 iron housing on feet, two copper coils and a pale blue window of sparks) and
// teleport_pad.png (a 14 x 4 stone slab with a glowing cyan inlay) and workbench.png (a 20 x 10 wand
// maker's bench: a plank top on two trestles, a vice and a few loose cards on it) and target_board.png
// (a 15 x 21 round practice target of planks on a post, painted in red and pale rings, a nail at its
// middle). Transparent pixels
// are not part of the body. Output is deterministic.
//
//   make_prop_images <output folder>

#include "common/pixel_png.h"

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <string>
#include <vector>

namespace {

uint32_t CratePixel(int x, int y)
{
    constexpr int kSide = 20;
    if ((x == 0 || x == kSide - 1) && (y == 0 || y == kSide - 1)) {
        return 0;
    }
    if (x < 2 || y < 2 || x >= kSide - 2 || y >= kSide - 2) {
        return Rgba(92, 58, 30);
    }
    if (x - y >= -1 && x - y <= 1) {
        return Rgba(110, 70, 36);
    }
    if ((y - 2) % 4 == 3) {
        return Rgba(120, 80, 44);
    }
    const int shade = ((x + y) % 3 == 0) ? 12 : 0;
    return Rgba(168 + shade, 116 + shade, 62 + shade / 2);
}

// A small fixed hash: the speckles look random but never change.
int Hash(int x, int y)
{
    uint32_t h = static_cast<uint32_t>(x) * 374761393u + static_cast<uint32_t>(y) * 668265263u;
    h = (h ^ (h >> 13)) * 1274126177u;
    return static_cast<int>((h ^ (h >> 16)) & 0xFF);
}

uint32_t RockPixel(int x, int y)
{
    // An ellipse with a bite out of its upper right.
    const float dx = (x - 8.5f) / 9.0f;
    const float dy = (y - 6.5f) / 7.0f;
    const float bx = (x - 15.0f) / 4.0f;
    const float by = (y - 1.0f) / 3.0f;
    if (dx * dx + dy * dy > 1.0f || bx * bx + by * by < 1.0f) {
        return 0;
    }
    const int h = Hash(x, y);
    if (h < 40) {
        return Rgba(70, 64, 58);
    }
    const int shade = (h % 3) * 8;
    return Rgba(112 + shade, 104 + shade, 96 + shade);
}

uint32_t BoxPixel(int x, int y)
{
    constexpr int kSide = 12;
    const bool edge = x == 0 || y == 0 || x == kSide - 1 || y == kSide - 1;
    const bool rivet = (x == 2 || x == kSide - 3) && (y == 2 || y == kSide - 3);
    if (edge) {
        return Rgba(84, 92, 104);
    }
    if (rivet) {
        return Rgba(200, 208, 220);
    }
    return Rgba(140, 152, 168);
}

uint32_t WallTorchPixel(int x, int y)
{
    if (y >= 7 && y <= 8) {
        return Rgba(60, 58, 62); // the bracket
    }
    if (x < 1 || x > 3) {
        return 0;
    }
    if (y <= 1) {
        return Rgba(40, 28, 20); // charred tip
    }
    return x == 2 ? Rgba(120, 78, 40) : Rgba(96, 60, 30);
}

uint32_t RuinsGhostPixel(int x, int y)
{
    constexpr int kW = 11;
    constexpr int kH = 14;
    const float cx = (kW - 1) / 2.0f;
    const float half = y < 4 ? 1.5f + y : 4.5f + (y - 4) * 0.1f; // hood, then a widening robe
    const float dx = x - cx;
    if (dx * dx > half * half) {
        return 0;
    }
    if (y >= kH - 2 && (x + y) % 2 == 0) {
        return 0; // ragged hem
    }
    if (y >= 3 && y <= 4 && (x == 4 || x == 6)) {
        return Rgba(40, 90, 110); // eyes
    }
    const int alpha = 230 - y * 9;
    return Rgba(190, 240, 255, alpha);
}

// The blade (x 3 to 8, tip at x 8) and the wrapped handle (x 0 to 2) of a throwing knife.
uint32_t KnifePixel(int x, int y)
{
    if (x >= 3) {
        if (y == 2 || (x == 8 && y != 1)) {
            return 0;
        }
        return y == 0 ? Rgba(220, 226, 232) : Rgba(160, 170, 180);
    }
    return (x + y) % 2 == 0 ? Rgba(70, 40, 24) : Rgba(110, 64, 36);
}

uint32_t RopeLinkPixel(int x, int y)
{
    return (x + y) % 2 == 0 ? Rgba(150, 116, 70) : Rgba(112, 84, 50);
}

uint32_t WorkbenchPixel(int x, int y)
{
    const uint32_t top = Rgba(150, 104, 60);
    const uint32_t edge = Rgba(104, 70, 40);
    const uint32_t leg = Rgba(90, 60, 36);
    if (y == 0 && (x == 4 || x == 7)) {
        return Rgba(120, 200, 255); // the cards' glow
    }
    if (y == 1 && x >= 3 && x <= 8) {
        return x % 3 == 0 ? Rgba(230, 220, 190) : Rgba(200, 190, 160);
    }
    if (y <= 2 && x >= 14 && x <= 16) {
        return Rgba(110, 110, 120); // the vice
    }
    if (y == 3) {
        return top;
    }
    if (y == 4) {
        return edge;
    }
    if (y > 4 && (x == 2 || x == 3 || x == 16 || x == 17)) {
        return leg;
    }
    if (y == 7 && x > 3 && x < 16) {
        return edge; // the stretcher
    }
    return 0;
}

} // namespace

// An explosive barrel, a squat keg of 10 x 10: red-painted staves bulging at the middle, two dark iron
// hoops and a pale warning band with a black mark. No taller than the loose bodies a walker steps over
// (kSmallBodyExtent): the yard's barrels on the gantry's floor were a wall to anyone who had not learnt
// to fly.
uint32_t BarrelPixel(int x, int y)
{
    constexpr int kWidth = 10;
    const bool waist = y >= 2 && y <= 7;
    if (!waist && (x == 0 || x == kWidth - 1)) {
        return 0;
    }
    if (y == 1 || y == 8) {
        return Rgba(52, 48, 46);
    }
    if (y == 0 || y == 9) {
        return Rgba(96, 30, 24);
    }
    if (y >= 4 && y <= 5) {
        const bool mark = (x == 4 || x == 5);
        return mark ? Rgba(24, 22, 20) : Rgba(226, 200, 96);
    }
    const int shade = (x % 3 == 0) ? -18 : 0;
    const int light = (x == 2 || x == 3) ? 28 : 0;
    return Rgba(176 + shade + light, 40 + shade / 2 + light / 2, 30);
}

// A blasting crate, 20 x 20: the crate's planks stained darker, a red band across its middle with the
// black mark of something that goes off.
uint32_t BlastingCratePixel(int x, int y)
{
    const uint32_t crate = CratePixel(x, y);
    if (crate == 0) {
        return 0;
    }
    if (y >= 8 && y <= 11 && x >= 2 && x <= 17) {
        const bool mark = (x >= 8 && x <= 11) && (y == 9 || y == 10);
        return mark ? Rgba(20, 18, 16) : Rgba(190, 36, 28);
    }
    const int r = static_cast<int>(crate & 0xFF);
    const int g = static_cast<int>((crate >> 8) & 0xFF);
    const int b = static_cast<int>((crate >> 16) & 0xFF);
    return Rgba(r * 3 / 4, g * 3 / 4, b * 3 / 4);
}

uint32_t GeneratorPixel(int x, int y)
{
    // Feet under the housing, a rounded top with a pair of contacts.
    if (y >= 14) {
        return (x <= 2 || x >= 11) ? Rgba(40, 40, 44) : 0;
    }
    if (y <= 1) {
        return (y == 0 && (x == 3 || x == 10)) || (y == 1 && x >= 2 && x <= 11) ? Rgba(70, 70, 78) : 0;
    }
    if (x == 0 || x == 13 || y == 2 || y == 13) {
        return Rgba(58, 60, 66);
    }
    // Two copper coils, wound in stripes, either side of the window.
    if ((x >= 2 && x <= 3) || (x >= 10 && x <= 11)) {
        return (y % 2 == 0) ? Rgba(184, 110, 52) : Rgba(140, 78, 36);
    }
    if (x >= 5 && x <= 8 && y >= 4 && y <= 10) {
        const bool spark = Hash(x, y) < 90 || x - 5 == (y - 4) % 4;
        return spark ? Rgba(210, 236, 255) : Rgba(70, 120, 200);
    }
    const int shade = Hash(x, y) < 50 ? 10 : 0;
    return Rgba(96 + shade, 100 + shade, 108 + shade);
}

// A teleport pad, 14 x 4: a grey stone slab, its top row an inlay of cyan light brighter at the middle.
uint32_t TeleportPadPixel(int x, int y)
{
    if (y == 0) {
        if (x == 0 || x == 13) {
            return 0;
        }
        const int glow = 200 - std::abs(2 * x - 13) * 12;
        return Rgba(glow / 3, glow, 255);
    }
    const int shade = ((x + y) % 4 == 0) ? -16 : 0;
    return Rgba(120 + shade, 118 + shade, 128 + shade);
}

// The practice target: a round face of three vertical planks (rows 0..14) painted with rings, on a post
// three pixels wide down to row 20.
uint32_t TargetBoardPixel(int x, int y)
{
    const float dx = static_cast<float>(x) - 7.0f;
    const float dy = static_cast<float>(y) - 7.0f;
    const float d2 = dx * dx + dy * dy;
    if (y <= 14 && d2 <= 56.0f) {
        if (d2 <= 1.0f) {
            return x == 7 && y == 7 ? Rgba(60, 60, 64) : Rgba(200, 40, 36); // the nail, the bull
        }
        const int shade = (x == 4 || x == 10) ? -24 : ((x + 2 * y) % 5 == 0 ? 10 : 0); // plank seams
        if (d2 >= 42.0f) {
            return Rgba(120 + shade, 78 + shade, 40 + shade / 2); // the rim
        }
        if ((d2 > 9.0f && d2 <= 20.0f) || d2 > 30.0f) {
            return Rgba(196 + shade, 48 + shade / 2, 40 + shade / 2);
        }
        return Rgba(226 + shade, 214 + shade, 180 + shade);
    }
    if (y > 12 && x >= 6 && x <= 8) {
        return x == 6 ? Rgba(92, 58, 30) : Rgba(128, 84, 44);
    }
    return 0;
}

int main(int argc, char** argv)
{
    if (argc != 2) {
        std::fprintf(stderr, "usage: make_prop_images <output folder>\n");
        return 1;
    }
    const std::string folder = argv[1];
    const bool ok = WritePixelPng(folder + "/crate.png", 20, 20, CratePixel) &&
                    WritePixelPng(folder + "/rock.png", 18, 14, RockPixel) &&
                    WritePixelPng(folder + "/box.png", 12, 12, BoxPixel) &&
                    WritePixelPng(folder + "/wall_torch.png", 5, 12, WallTorchPixel) &&
                    WritePixelPng(folder + "/ruins_ghost.png", 11, 14, RuinsGhostPixel) &&
                    WritePixelPng(folder + "/throwing_knife.png", 9, 3, KnifePixel) &&
                    WritePixelPng(folder + "/rope_link.png", 4, 2, RopeLinkPixel) &&
                    WritePixelPng(folder + "/explosive_barrel.png", 10, 10, BarrelPixel) &&
                    WritePixelPng(folder + "/blasting_crate.png", 20, 20, BlastingCratePixel) &&
                    WritePixelPng(folder + "/generator.png", 14, 16, GeneratorPixel) &&
                    WritePixelPng(folder + "/teleport_pad.png", 14, 4, TeleportPadPixel) &&
                    WritePixelPng(folder + "/workbench.png", 20, 10, WorkbenchPixel) &&
                    WritePixelPng(folder + "/target_board.png", 15, 21, TargetBoardPixel);
    return ok ? 0 : 1;
}
