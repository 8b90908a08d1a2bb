// Draws "ui_gfx/material_indicators/<status>.png" for the fifteen status effects: 5 x 5 pixel marks
// with a dark outline (7 x 7 in all), so that a row of them 6 pixels apart above a creature reads at a
// glance. Each mark is a small pattern: '#' the effect's colour, '+' its highlight, '.' clear; the outline
// is drawn around every inked pixel. Output is deterministic.
//
//   make_status_icons <data folder>

#include "common/pixel_png.h"

#include <array>
#include <cstdio>
#include <string>

namespace {

constexpr int kMark = 5;
// One spare pixel on each side of the mark, 5 + 2 = 7, leaves room for the outline around ink that
// touches the mark's edge.
constexpr int kSide = kMark + 2;

// Rows run from top to bottom. Each must hold at least kMark characters, since MarkAt indexes them
// without checking their length.
struct Icon
{
    // File name without its extension; main appends ".png".
    const char* name;
    uint32_t colour;
    uint32_t highlight;
    std::array<const char*, kMark> rows;
};

// clang-format off
const Icon kIcons[] = {
    {"wet",              Rgba(60, 120, 230),  Rgba(170, 210, 255), {"..#..", ".###.", "#+###", "#+###", ".###."}},
    {"oiled",            Rgba(40, 36, 30),    Rgba(150, 120, 60),  {"..#..", ".###.", "#+###", "###+#", ".###."}},
    {"bloody",           Rgba(170, 20, 20),   Rgba(240, 90, 90),   {"..#..", ".###.", "#+###", "#####", ".###."}},
    {"slimy",            Rgba(90, 170, 40),   Rgba(180, 240, 120), {".....", ".###.", "#+###", "#####", "#.#.#"}},
    {"radioactive",      Rgba(200, 230, 40),  Rgba(40, 40, 20),    {"#...#", "##.##", "..+..", "..#..", ".###."}},
    {"alcoholic",        Rgba(210, 150, 50),  Rgba(255, 230, 160), {"..#..", "..#..", ".###.", ".#+#.", ".###."}},
    {"poisoned",         Rgba(120, 60, 170),  Rgba(230, 220, 240), {".###.", "#+#+#", "#####", ".###.", ".#.#."}},
    {"teleportation",    Rgba(60, 210, 220),  Rgba(220, 255, 255), {".###.", "#...#", "#.+.#", "#..#.", ".##.."}},
    {"hp_regeneration",  Rgba(220, 40, 60),   Rgba(255, 180, 190), {"..#..", "..#..", "##+##", "..#..", "..#.."}},
    {"polymorph",        Rgba(220, 90, 200),  Rgba(255, 200, 250), {".###.", "#...#", "..##.", "..+..", "..#.."}},
    {"polymorph_random", Rgba(240, 140, 40),  Rgba(255, 230, 180), {".###.", "#...#", "..##.", "..+..", "..#.."}},
    {"berserk",          Rgba(200, 30, 30),   Rgba(255, 150, 60),  {"#.#.#", "#####", "##+##", "#####", ".###."}},
    {"charm",            Rgba(240, 100, 160), Rgba(255, 210, 230), {".#.#.", "#+###", "#####", ".###.", "..#.."}},
    {"invisibility",     Rgba(200, 210, 230, 140), Rgba(255, 255, 255, 200), {".###.", "#...#", "#.+.#", "#...#", ".###."}},
    {"on_fire",          Rgba(240, 110, 20),  Rgba(255, 230, 80),  {"..#..", ".##..", ".###.", "##+##", ".###."}},
};
// clang-format on

char MarkAt(const Icon& icon, int x, int y)
{
    // Callers probe beyond the pattern: IconPixel passes -1 to 5, and NextToInk widens that to -2
    // to 6. Counting the outside as clear keeps those probes from indexing past the rows.
    if (x < 0 || y < 0 || x >= kMark || y >= kMark) {
        return '.';
    }
    return icon.rows[static_cast<size_t>(y)][x];
}

// Takes mark coordinates, not canvas ones. Diagonal neighbours count too, so the outline has
// filled corners.
bool NextToInk(const Icon& icon, int x, int y)
{
    for (int dy = -1; dy <= 1; ++dy) {
        for (int dx = -1; dx <= 1; ++dx) {
            if (MarkAt(icon, x + dx, y + dy) != '.') {
                return true;
            }
        }
    }
    return false;
}

// Canvas pixels map to the mark by subtracting the one-pixel margin. For "wet", canvas (3, 1) is
// mark (2, 0), a '#', and gets the colour; canvas (3, 0) is mark (2, -1), clear but above that
// ink, and gets the outline; canvas (0, 0) has no ink beside it and stays transparent.
uint32_t IconPixel(const Icon& icon, int x, int y)
{
    const char mark = MarkAt(icon, x - 1, y - 1);
    if (mark == '#') {
        return icon.colour;
    }
    if (mark == '+') {
        return icon.highlight;
    }
    // Reached only for clear pixels, so ink is never overdrawn. Gaps inside a mark are darkened as
    // well when they touch ink.
    return NextToInk(icon, x - 1, y - 1) ? Rgba(16, 12, 20, 200) : Rgba(0, 0, 0, 0);
}

} // namespace

int main(int argc, char** argv)
{
    if (argc != 2) {
        std::fprintf(stderr, "usage: make_status_icons <data folder>\n");
        return 1;
    }
    const std::string folder = std::string(argv[1]) + "/ui_gfx/material_indicators/";
    for (const Icon& icon : kIcons) {
        // The first failed write ends the run with exit code 1; icons written before it stay on
        // disk.
        if (!WritePixelPng(folder + icon.name + ".png", kSide, kSide,
                           [&icon](int x, int y) { return IconPixel(icon, x, y); })) {
            return 1;
        }
    }
    return 0;
}
