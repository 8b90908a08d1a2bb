// Draws the window icon "icon.bmp" (32 x 32: a falling grain of sand over a heap, on dark blue) and
// "ui_gfx/mouse_cursor_big.png" (21 x 21: a white cross-hair ring with a dark outline and a clear
// centre, so the hot spot at the image's middle is where the cell under it shows),
// "ui_gfx/mouse_cursor.png" (12 x 12: four white corner brackets with a dark outline, drawn centred on
// the widget a gamepad has focused), and the GUI's images: "ui_gfx/inventory/inventory_colors.png" (16 x 16:
// the quarter around (0.75, 0.75) is the fill colour of plain GUI rectangles, the one around (0.75, 0.25)
// their frame colour), "ui_gfx/decorations/3piece_important_msg.png" (72 x 24: a dark band with gilt edges
// between two end caps, stretched behind an important message's title) and "ui_gfx/decorations/9piece0.png"
// (24 x 24: a dark panel with a light border, cut into thirds around any rectangle; the border pieces lie
// outside the rectangle, so the border is drawn at their inner edge and reaches only 2 units beyond it,
// which keeps the frames of boxes laid 5 units apart clear of each other). Output is deterministic.
//
//   make_ui_images <data folder>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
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

constexpr int kFocusSide = 12;
constexpr int kFocusArm = 4; // pixels of each bracket arm, counted from the corner

// White arms one pixel in from the edge, each ringed by a dark pixel, so the marker reads on light
// and dark panels alike; the middle stays clear over the widget's text.
Rgba FocusPixel(int x, int y)
{
    const int fx = std::min(x, kFocusSide - 1 - x); // distance from the nearest vertical edge
    const int fy = std::min(y, kFocusSide - 1 - y);
    const bool white = (fx == 1 && fy >= 1 && fy <= kFocusArm) || (fy == 1 && fx >= 1 && fx <= kFocusArm);
    if (white) {
        return Rgba{255, 255, 255, 255};
    }
    const bool outline = (fx <= 2 && fy <= kFocusArm + 1) || (fy <= 2 && fx <= kFocusArm + 1);
    if (outline) {
        return Rgba{16, 16, 16, 220};
    }
    return Rgba{0, 0, 0, 0};
}

constexpr int kColorsSide = 16;
constexpr int kBandWidth = 72;
constexpr int kBandHeight = 24;
constexpr int kBandCap = kBandWidth / 3;
constexpr int kPanelSide = 24;
// The border's distance from the picture's edge: 2 pixels short of the centre third.
constexpr int kPanelBorderAt = kPanelSide / 3 - 2;

Rgba ColorsPixel(int x, int y)
{
    const int half = kColorsSide / 2;
    if (x < half) {
        return Rgba{255, 255, 255, 255};
    }
    return y < half ? Rgba{200, 200, 210, 255} : Rgba{36, 36, 44, 210};
}

// Gilt lines two pixels in from the top and the bottom; the caps narrow to a point.
Rgba BandPixel(int x, int y)
{
    const Rgba gilt{214, 176, 96, 255};
    const Rgba band{12, 10, 16, 190};
    const int from_end = std::min(x, kBandWidth - 1 - x);
    const int half = kBandHeight / 2;
    const int reach = std::abs(y - half + (y >= half ? 1 : 0));
    if (from_end < kBandCap && reach > half * from_end / kBandCap) {
        return Rgba{0, 0, 0, 0};
    }
    if (y == 2 || y == kBandHeight - 3) {
        return gilt;
    }
    return band;
}

Rgba PanelPixel(int x, int y)
{
    const int edge = std::min(std::min(x, y), std::min(kPanelSide - 1 - x, kPanelSide - 1 - y));
    if (edge < kPanelBorderAt) {
        return Rgba{0, 0, 0, 0};
    }
    if (edge == kPanelBorderAt) {
        return Rgba{190, 186, 170, 255};
    }
    if (edge == kPanelBorderAt + 1) {
        return Rgba{60, 56, 52, 255};
    }
    return Rgba{24, 22, 26, 230};
}

template <typename F> std::vector<uint8_t> Draw(int width, int height, int channels, F pixel)
{
    std::vector<uint8_t> bytes;
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            const Rgba p = pixel(x, y);
            const uint8_t all[4] = {p.r, p.g, p.b, p.a};
            bytes.insert(bytes.end(), all, all + channels);
        }
    }
    return bytes;
}

template <typename F> std::vector<uint8_t> Draw(int side, int channels, F pixel)
{
    return Draw(side, side, channels, pixel);
}

bool WritePng(const std::string& path, int width, int height, const std::vector<uint8_t>& rgba)
{
    return stbi_write_png(path.c_str(), width, height, 4, rgba.data(), width * 4) != 0;
}

} // namespace

int main(int argc, char** argv)
{
    if (argc != 2) {
        std::fprintf(stderr, "usage: make_ui_images <data folder>\n");
        return 1;
    }
    const std::string data = argv[1];
    std::filesystem::create_directories(data + "/ui_gfx/inventory");
    std::filesystem::create_directories(data + "/ui_gfx/decorations");
    const std::vector<uint8_t> icon = Draw(kIconSide, 3, IconPixel);
    const std::vector<uint8_t> cursor = Draw(kCursorSide, 4, CursorPixel);
    const bool ok = stbi_write_bmp((data + "/icon.bmp").c_str(), kIconSide, kIconSide, 3, icon.data()) != 0 &&
                    stbi_write_png((data + "/ui_gfx/mouse_cursor_big.png").c_str(), kCursorSide, kCursorSide,
                                   4, cursor.data(), kCursorSide * 4) != 0 &&
                    WritePng(data + "/ui_gfx/mouse_cursor.png", kFocusSide, kFocusSide,
                             Draw(kFocusSide, 4, FocusPixel)) &&
                    WritePng(data + "/ui_gfx/inventory/inventory_colors.png", kColorsSide, kColorsSide,
                             Draw(kColorsSide, 4, ColorsPixel)) &&
                    WritePng(data + "/ui_gfx/decorations/3piece_important_msg.png", kBandWidth, kBandHeight,
                             Draw(kBandWidth, kBandHeight, 4, BandPixel)) &&
                    WritePng(data + "/ui_gfx/decorations/9piece0.png", kPanelSide, kPanelSide,
                             Draw(kPanelSide, 4, PanelPixel));
    if (!ok) {
        std::fprintf(stderr, "make_ui_images: could not write into %s\n", data.c_str());
        return 1;
    }
    return 0;
}
