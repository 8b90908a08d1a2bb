// Draws crate.png, a 24 x 24 wooden crate: a dark frame, horizontal planks with seams and a diagonal
// brace; the four corner pixels are transparent, so the body's outline is not a plain square. Every
// other pixel is opaque (a cell of the body). Output is deterministic.
//
//   make_crate_image <output folder>

#include <cstdint>
#include <cstdio>
#include <stb/stb_image_write.h>
#include <string>
#include <vector>

namespace {

constexpr int kSide = 24;

uint32_t Rgba(int r, int g, int b)
{
    return static_cast<uint32_t>(r) | (static_cast<uint32_t>(g) << 8) | (static_cast<uint32_t>(b) << 16) |
           0xFF000000u;
}

uint32_t CratePixel(int x, int y)
{
    const bool corner = (x == 0 || x == kSide - 1) && (y == 0 || y == kSide - 1);
    if (corner) {
        return 0;
    }
    const bool frame = x < 2 || y < 2 || x >= kSide - 2 || y >= kSide - 2;
    if (frame) {
        return Rgba(92, 58, 30);
    }
    const int along = x - y;
    if (along >= -1 && along <= 1) {
        return Rgba(110, 70, 36);
    }
    if ((y - 2) % 5 == 4) {
        return Rgba(120, 80, 44);
    }
    // A little grain: every third column of a plank a shade lighter.
    const int shade = ((x + (y / 5) * 2) % 3 == 0) ? 14 : 0;
    return Rgba(168 + shade, 116 + shade, 62 + shade / 2);
}

} // namespace

int main(int argc, char** argv)
{
    if (argc != 2) {
        std::fprintf(stderr, "usage: make_crate_image <output folder>\n");
        return 1;
    }
    std::vector<uint32_t> pixels(kSide * kSide);
    for (int y = 0; y < kSide; ++y) {
        for (int x = 0; x < kSide; ++x) {
            pixels[static_cast<size_t>(x + y * kSide)] = CratePixel(x, y);
        }
    }
    const std::string path = std::string(argv[1]) + "/crate.png";
    if (!stbi_write_png(path.c_str(), kSide, kSide, 4, pixels.data(), kSide * 4)) {
        std::fprintf(stderr, "could not write %s\n", path.c_str());
        return 1;
    }
    return 0;
}
