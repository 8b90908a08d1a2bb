// Draws the developer panels' images: plain shapes in greys and white (the panels tint them), the slider
// knob and groove, check box, text and drop-down boxes, the close button, the scroll knob, the material
// panel's three background pieces, the brush boxes and the seven filter icons (one pictogram per
// material kind). Output is deterministic.
//
//   make_debug_images <output folder>

#include "common/pixel_png.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <string>

namespace {

using Pixel = std::function<uint32_t(int, int)>;

uint32_t White(int a = 255)
{
    return Rgba(255, 255, 255, a);
}

// A box of side w × h: a 1-pixel frame of one colour around a fill of another.
Pixel Framed(int w, int h, uint32_t frame, uint32_t fill)
{
    // Both colours and the size are captured by value, because the returned function is called
    // after this one has returned. The size must match the area drawn: with a larger image, the
    // right and bottom lines would fall inside it and the fill would run on beyond them.
    return [=](int x, int y) { return (x == 0 || y == 0 || x == w - 1 || y == h - 1) ? frame : fill; };
}

// The centre lies at (side - 1) / 2, between pixels when the side is even. For side 10 it is 4.5,
// so pixel (0, 4) at distance 4.53 stays transparent and the disc spans columns 1 to 8.
Pixel Disc(int side, uint32_t color)
{
    return [=](int x, int y) {
        const float c = (side - 1) * 0.5f;
        const float d = std::hypot(x - c, y - c);
        return d <= c ? color : 0u;
    };
}

// Icons are 20 x 20, so 9.5 is the middle on both axes. A kind that matches no branch gets the
// flame.
bool IconPixel(const std::string& kind, int x, int y)
{
    const float cx = x - 9.5f;
    const float cy = y - 9.5f;
    if (kind == "static") { // a brick wall
        // Joint lines run along rows 0, 6, 12 and 18; the upright joints alternate between columns
        // 0 and 10 and columns 5 and 15, from one course to the next.
        return y % 6 == 0 || ((y / 6) % 2 == 0 ? x % 10 == 0 : x % 10 == 5);
    }
    if (kind == "dynamic") { // a falling arrow
        // The shaft is columns 9 and 10. The head narrows by a pixel on each side per row, from
        // columns 3 to 16 at row 11 to the two-pixel tip at row 17.
        return (std::abs(cx) < 1.5f && y < 14) || (y >= 11 && std::abs(cx) <= 18 - y);
    }
    if (kind == "liquid") { // a drop
        // A circle around row 12 forms the lower part; above row 10 the sides close in to a point
        // near row 3.
        return (y >= 10 && std::hypot(cx, y - 12.0f) < 6.0f) || (y < 10 && std::abs(cx) < (y - 2) * 0.6f);
    }
    if (kind == "sand") { // a heap of grains
        return y > 6 && std::abs(cx) < (y - 6) * 0.8f && (x + y) % 2 == 0;
    }
    if (kind == "solid") { // a block
        return x > 3 && x < 16 && y > 3 && y < 16;
    }
    if (kind == "gas") { // two puffs
        return std::hypot(cx + 3.0f, cy + 2.0f) < 4.5f || std::hypot(cx - 3.5f, cy - 3.0f) < 4.0f;
    }
    // fire: a flame
    return y > 3 && std::abs(cx + std::sin(y * 0.5f) * 1.5f) < (y - 3) * 0.45f && y < 18;
}

bool WriteAll(const std::string& folder)
{
    const uint32_t grey = Rgba(200, 200, 200);
    const uint32_t dark = Rgba(57, 57, 57);
    bool ok = true;
    auto write = [&](const std::string& name, int w, int h, const Pixel& pixel) {
        // The write comes before `&& ok`, so one failed image doesn't stop the others from being
        // written, yet the failure is kept for the result.
        ok = WritePixelPng(folder + "/" + name, w, h, pixel) && ok;
    };
    write("sui_background.png", 16, 16, [&](int, int) { return White(); });
    write("sui_background_dropshadow.png", 24, 24, [&](int x, int y) {
        // Distance to the nearest edge: alpha climbs 0, 40, 80, 120 and stays at 160 from the
        // fourth pixel inward.
        const int edge = std::min(std::min(x, y), std::min(23 - x, 23 - y));
        return Rgba(0, 0, 0, std::min(160, edge * 40));
    });
    write("sui_background_line.png", 4, 1, [&](int, int) { return White(); });
    // Multiplying before the integer division keeps the ramp smooth: column 20 gives 130 and
    // column 39 exactly 255.
    write("sui_text_gradient.png", 40, 30, [&](int x, int) { return White(x * 255 / 39); });
    write("sui_text_gradient_extra.png", 4, 30, [&](int, int) { return White(); });
    write("sui_slider_back.png", 90, 30, [&](int, int y) { return (y >= 13 && y <= 16) ? grey : 0u; });
    write("sui_slider_front.png", 10, 30,
          [&](int x, int y) { return (y >= 7 && y <= 22 && x >= 1 && x <= 8) ? White() : 0u; });
    write("sui_slider_front_stroke.png", 12, 30,
          [&](int x, int y) { return (y >= 6 && y <= 23 && x <= 11) ? White() : 0u; });
    write("sui_checkbox.png", 30, 30, [&](int x, int y) {
        const bool box = x >= 7 && x <= 22 && y >= 7 && y <= 22;
        const bool frame = box && (x == 7 || x == 22 || y == 7 || y == 22);
        return frame ? White() : box ? Rgba(215, 215, 215) : 0u;
    });
    write("sui_checkbox_overlay.png", 30, 30,
          [&](int x, int y) { return (x >= 10 && x <= 19 && y >= 10 && y <= 19) ? White() : 0u; });
    write("sui_text_box.png", 150, 30, [&](int x, int y) {
        // The frame is built 20 rows high and y is shifted by 5, so its top line lands on row 5
        // and its bottom line on row 24.
        return (y >= 5 && y <= 24) ? Framed(150, 20, grey, Rgba(30, 30, 30))(x, y - 5) : 0u;
    });
    write("sui_dropdown_box.png", 150, 26, Framed(150, 26, dark, Rgba(230, 230, 230)));
    write("sui_dropdown_item_background.png", 150, 30, Framed(150, 30, dark, Rgba(245, 245, 245)));
    write("sui_close_button.png", 30, 30, [&](int x, int y) {
        const int u = x - 8;
        const int v = y - 8;
        // Two diagonals three pixels wide within a 14 x 14 square; u + v is 13 along the rising
        // one.
        const bool cross =
            u >= 0 && u < 14 && v >= 0 && v < 14 && (std::abs(u - v) <= 1 || std::abs(u + v - 13) <= 1);
        return cross ? White() : 0u;
    });
    write("sui_scrollbar.png", 10, 40, Disc(10, White()));
    write("sui_spacer.png", 4, 4, [&](int, int) { return White(0); });
    write("materials_top.png", 266, 25, Framed(266, 25, dark, Rgba(70, 70, 70, 230)));
    // Only the side lines are drawn, so copies stacked in height show no lines across the panel.
    write("materials_center.png", 266, 4,
          [&](int x, int) { return (x == 0 || x == 265) ? dark : Rgba(70, 70, 70, 230); });
    write("materials_bottom.png", 266, 10, Framed(266, 10, dark, Rgba(70, 70, 70, 230)));
    write("blackbox.png", 20, 20, Framed(20, 20, grey, Rgba(0, 0, 0)));
    write("whitebox.png", 4, 4, [&](int, int) { return White(); });
    // These names must match the strings tested in IconPixel, except "fire", which reaches its
    // final return.
    for (const std::string kind : {"static", "dynamic", "liquid", "sand", "solid", "gas", "fire"}) {
        write("icon_" + kind + ".png", 20, 20,
              [&](int x, int y) { return IconPixel(kind, x, y) ? White() : Rgba(40, 40, 40, 200); });
    }
    return ok;
}

} // namespace

int main(int argc, char** argv)
{
    if (argc != 2) {
        std::fprintf(stderr, "usage: make_debug_images <output folder>\n");
        return 1;
    }
    return WriteAll(argv[1]) ? 0 : 1;
}
