// Draws the window icon "icon.bmp" (32 x 32: a falling grain of sand over a heap, on dark blue) and
// "ui_gfx/mouse_cursor_big.png" (21 x 21: a white cross-hair ring with a dark outline and a clear
// centre, so the hot spot at the image's middle is where the cell under it shows). Output is
// deterministic.
//
//   make_ui_images <data folder>

#include <cmath>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <stb/stb_image_write.h>
#include <string>
#include <vector>

namespace {

struct Rgba
{
    uint8_t r, g, b, a;
};

constexpr int kIconSide = 32;
constexpr int kCursorSide = 21;

Rgba IconPixel(int x, int y)
{
    const Rgba sky{24, 32, 64, 255};
    const Rgba sand{222, 184, 110, 255};
    const Rgba shade{180, 140, 80, 255};
    // The heap: a parabola whose top is at the middle, 12 pixels high.
    const float dx = static_cast<float>(x) - 15.5f;
    const float top = 31.0f - 12.0f + dx * dx / 20.0f;
    if (static_cast<float>(y) >= top) {
        return ((x + y) % 5 == 0) ? shade : sand;
    }
    // The falling grains: a short column above the peak.
    if ((x == 15 || x == 16) && (y == 6 || y == 7 || y == 11 || y == 12)) {
        return sand;
    }
    return sky;
}

Rgba CursorPixel(int x, int y)
{
    const float c = (kCursorSide - 1) / 2.0f;
    const float d = std::hypot(static_cast<float>(x) - c, static_cast<float>(y) - c);
    const bool arm = (x == static_cast<int>(c) || y == static_cast<int>(c)) && d >= 3.0f && d <= 10.0f;
    if ((d >= 6.0f && d <= 7.5f) || arm) {
        return Rgba{255, 255, 255, 255};
    }
    const bool arm_edge =
        (std::abs(x - static_cast<int>(c)) == 1 || std::abs(y - static_cast<int>(c)) == 1) && d >= 3.0f &&
        d <= 10.5f;
    if ((d >= 5.0f && d <= 8.5f) || arm_edge) {
        return Rgba{16, 16, 16, 200};
    }
    return Rgba{0, 0, 0, 0};
}

template <typename F> std::vector<uint8_t> Draw(int side, int channels, F pixel)
{
    std::vector<uint8_t> bytes;
    for (int y = 0; y < side; ++y) {
        for (int x = 0; x < side; ++x) {
            const Rgba p = pixel(x, y);
            const uint8_t all[4] = {p.r, p.g, p.b, p.a};
            bytes.insert(bytes.end(), all, all + channels);
        }
    }
    return bytes;
}

} // namespace

int main(int argc, char** argv)
{
    if (argc != 2) {
        std::fprintf(stderr, "usage: make_ui_images <data folder>\n");
        return 1;
    }
    const std::string data = argv[1];
    std::filesystem::create_directories(data + "/ui_gfx");
    const std::vector<uint8_t> icon = Draw(kIconSide, 3, IconPixel);
    const std::vector<uint8_t> cursor = Draw(kCursorSide, 4, CursorPixel);
    const bool ok = stbi_write_bmp((data + "/icon.bmp").c_str(), kIconSide, kIconSide, 3, icon.data()) != 0 &&
                    stbi_write_png((data + "/ui_gfx/mouse_cursor_big.png").c_str(), kCursorSide, kCursorSide,
                                   4, cursor.data(), kCursorSide * 4) != 0;
    if (!ok) {
        std::fprintf(stderr, "make_ui_images: could not write into %s\n", data.c_str());
        return 1;
    }
    return 0;
}
