// Draws the electric and magic effects' images below the data folder:
// - particles/lightning_ray.png: a 256 x 9 strip of current, a white core that jumps a row now and then
//   inside a blue glow; bolts cut segments of it at random offsets;
// - particles/death_ray.png: a 128 x 7 beam, a pale core in a deep red glow;
// - shaders/tovik/ice_texture.png: 64 x 64 pale blue ice with darker cracks and bright flecks;
// - collapse_masks/big/0.png .. 14.png: fifteen ragged blobs of 20 to 48 pixels, opaque where ground
//   breaks away as one chunk;
// - particles/gas_bubble.png: a 5 x 5 bubble of marsh gas, a pale rim round a clear middle with a
//   glint at its upper left, so the water behind it shows through;
// - particles/eye.png: a 7 x 5 glowing eye, a pale almond round a violet iris and a dark pupil, that a
//   telepathic player sees over creatures still hidden in the dark.
// Output is deterministic.
//
//   make_magic_images <data folder>

#include "common/pixel_png.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <string>

namespace {

// A small fixed hash: the patterns look random but never change.
int Hash(int x, int y, int salt = 0)
{
    uint32_t h = static_cast<uint32_t>(x) * 374761393u + static_cast<uint32_t>(y) * 668265263u +
                 static_cast<uint32_t>(salt) * 2246822519u;
    h = (h ^ (h >> 13)) * 1274126177u;
    return static_cast<int>((h ^ (h >> 16)) & 0xFF);
}

// The core's row at column x: the middle, jumping up or down a row for stretches of the strip.
int CoreRow(int x)
{
    const int stretch = Hash(x / 11, 3);
    return 4 + (stretch < 60 ? -1 : (stretch > 200 ? 1 : 0));
}

uint32_t LightningPixel(int x, int y)
{
    const int d = std::abs(y - CoreRow(x));
    if (d == 0) {
        return Rgba(240, 248, 255);
    }
    const int alpha = std::max(0, 200 - d * 60 - Hash(x, y) / 6);
    return alpha > 0 ? Rgba(120, 170, 255, alpha) : 0;
}

uint32_t DeathRayPixel(int x, int y)
{
    const int d = std::abs(y - 3);
    if (d == 0) {
        return Rgba(255, 220, 220);
    }
    const int alpha = std::max(0, 230 - d * 70 - ((x + Hash(x, y)) % 24));
    return alpha > 0 ? Rgba(200, 30, 40, alpha) : 0;
}

uint32_t IcePixel(int x, int y)
{
    // Cracks along a few fixed lines, wrapped so that the texture tiles.
    const int crack_a = (x * 3 + y * 5) % 64;
    const int crack_b = (x * 7 + 64 - y * 2) % 64;
    if (crack_a == 0 || crack_b == 0) {
        return Rgba(120, 170, 200);
    }
    const int h = Hash(x, y);
    if (h > 245) {
        return Rgba(250, 255, 255);
    }
    const int shade = h / 16;
    return Rgba(190 + shade, 225 + shade / 2, 245);
}

uint32_t BubblePixel(int x, int y)
{
    const int dx = std::abs(2 * x - 4);
    const int dy = std::abs(2 * y - 4);
    if (dx == 4 && dy == 4) {
        return 0;
    }
    if (x == 1 && y == 1) {
        return Rgba(255, 255, 255, 240);
    }
    if (dx == 4 || dy == 4) {
        return Rgba(205, 235, 245, 210);
    }
    return Rgba(180, 220, 235, 50);
}

uint32_t EyePixel(int x, int y)
{
    const int dx = std::abs(x - 3);
    const int dy = std::abs(y - 2);
    // The almond: full width on the middle row, narrowing to three pixels at the lids.
    if (dy == 2 ? dx > 1 : (dy == 1 ? dx > 2 : false)) {
        return 0;
    }
    if (dx == 0 && dy == 0) {
        return Rgba(20, 8, 30, 255);
    }
    if (dx <= 1 && dy <= 1) {
        return Rgba(170, 90, 235, 255);
    }
    return Rgba(235, 225, 250, 220);
}

// Mask n: a blob whose edge wanders with the angle, solid inside.
bool MaskPixel(int n, int size, int x, int y)
{
    const float c = (static_cast<float>(size) - 1.0f) * 0.5f;
    const float dx = static_cast<float>(x) - c;
    const float dy = static_cast<float>(y) - c;
    const float angle = std::atan2(dy, dx);
    const int sector = static_cast<int>((angle + 3.1415927f) / 6.2831855f * 12.0f) % 12;
    const float wobble = 0.7f + 0.3f * static_cast<float>(Hash(sector, n, 7)) / 255.0f;
    const float radius = c * wobble;
    return dx * dx + dy * dy <= radius * radius && Hash(x, y, n) > 8;
}

bool WriteMasks(const std::string& data)
{
    for (int n = 0; n < 15; ++n) {
        const int size = 20 + (n * 2) % 30;
        const std::string path = data + "/collapse_masks/big/" + std::to_string(n) + ".png";
        const bool ok = WritePixelPng(path, size, size, [n, size](int x, int y) {
            return MaskPixel(n, size, x, y) ? Rgba(255, 255, 255) : 0u;
        });
        if (!ok) {
            return false;
        }
    }
    return true;
}

} // namespace

int main(int argc, char** argv)
{
    if (argc != 2) {
        std::fprintf(stderr, "usage: make_magic_images <data folder>\n");
        return 1;
    }
    const std::string data = argv[1];
    const bool ok = WritePixelPng(data + "/particles/lightning_ray.png", 256, 9, LightningPixel) &&
                    WritePixelPng(data + "/particles/death_ray.png", 128, 7, DeathRayPixel) &&
                    WritePixelPng(data + "/shaders/tovik/ice_texture.png", 64, 64, IcePixel) &&
                    WritePixelPng(data + "/particles/gas_bubble.png", 5, 5, BubblePixel) &&
                    WritePixelPng(data + "/particles/eye.png", 7, 5, EyePixel) && WriteMasks(data);
    return ok ? 0 : 1;
}
