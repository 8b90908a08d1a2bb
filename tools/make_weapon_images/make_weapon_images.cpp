// Draws the pictures of the wands and what they shoot. Output is deterministic.
//
// - entities/items/wand_bolt.png, wand_bomb.png, wand_teleport.png, wand_homing.png (12 x 5): a wooden
//   shaft with a coloured tip at the right end; the entity's origin is the grip at the left.
// - entities/items/chest_backpack.png (8 x 8): the leather sack a dying creature leaves its cards in.
// - entities/items/whip.png (10 x 6): a coiled leather whip on a wooden grip, as it lies in the world;
//   whip_link.png (3 x 2): one piece of its lash, drawn along each link of the chain when it is held.
// - entities/items/drone_launcher.png (8 x 6): a grey crate with a rotor folded on top; the drone it lets
//   loose, entities/misc/player_drone.png (9 x 5): a small grey body under a spinning rotor, a blue eye.
// - projectiles/deck/*.png: glowing dots, bright in the middle and fading out: light_bullet (7 x 3,
//   stretched along the flight), digger (5 x 5), ember_bomb (6 x 6, with a dark shell), homing (5 x 5),
//   teleport_bolt (5 x 5, a pale ring round a bright core), arc_bolt (5 x 3, a white-blue spark).
// - ui_gfx/gun_actions/*.png (16 x 16): the card icons of the seven actions, a framed glyph each (the arc
//   bolt's a zigzag of current, the sand spray's a fan of grains).
// - biome_impl/pixel_scenes/practice_yard.png (112 x 40): a rock shelf with a soil bank behind a lip on its
//   left end (a seam of gunpowder inside it), a rock wall on its right and a brick trough for the flasks
//   between them, everything else left to the world.
//
//   make_weapon_images <data folder>

#include "common/pixel_png.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <string>

namespace {

struct Colour
{
    int r;
    int g;
    int b;
};

// A glow of the colour: full at the centre, fading over the ellipse's radii.
uint32_t Glow(int x, int y, int w, int h, Colour c)
{
    const float cx = (static_cast<float>(w) - 1.0f) * 0.5f;
    const float cy = (static_cast<float>(h) - 1.0f) * 0.5f;
    const float dx = (static_cast<float>(x) - cx) / (cx + 0.5f);
    const float dy = (static_cast<float>(y) - cy) / (cy + 0.5f);
    const float d = std::sqrt(dx * dx + dy * dy);
    if (d >= 1.0f) {
        return 0;
    }
    const float core = 1.0f - d;
    const int white = static_cast<int>(core * core * 200.0f);
    return Rgba(std::min(255, c.r + white), std::min(255, c.g + white), std::min(255, c.b + white),
                static_cast<int>(255.0f * std::min(1.0f, core * 2.0f)));
}

uint32_t Wand(int x, int y, Colour tip)
{
    if (x >= 9) {
        return (y >= 1 && y <= 3) ? Rgba(tip.r, tip.g, tip.b) : 0;
    }
    if (y == 2 || (y == 1 && x < 3) || (y == 3 && x < 3)) {
        return x % 3 == 0 ? Rgba(0x6a, 0x42, 0x20) : Rgba(0x8a, 0x5a, 0x2e);
    }
    return 0;
}

bool IconGlyph(const std::string& glyph, int x, int y)
{
    const int cx = x - 8;
    const int cy = y - 8;
    if (glyph == "bullet") {
        return cy * cy * 4 + cx * cx <= 16;
    }
    if (glyph == "digger") {
        return std::abs(cx) <= (cy + 4) / 2 && cy >= -4 && cy <= 4;
    }
    if (glyph == "bomb") {
        return cx * cx + (cy - 1) * (cy - 1) <= 12 || (cx == 2 && cy == -4) || (cx == 3 && cy == -5);
    }
    if (glyph == "teleport") {
        const int d = cx * cx + cy * cy;
        return (d >= 9 && d <= 20) || d <= 1;
    }
    if (glyph == "arc") {
        // A zigzag of current from the top right down to the bottom left.
        const int zig = (cy + 6) % 4 < 2 ? (cy + 6) % 4 : 4 - (cy + 6) % 4;
        return cy >= -6 && cy <= 6 && std::abs(cx + cy / 2 - zig + 1) <= 0;
    }
    if (glyph == "spray") {
        // Grains fanning out to the right from a point on the left.
        return cx >= -5 && cx <= 5 && (cx + 5) % 2 == 0 && std::abs(cy) <= (cx + 5) / 2 &&
               (cy + (cx + 5) / 2) % 2 == 0;
    }
    return std::abs(cx) + std::abs(cy) <= 4 || (cy == 0 && cx > -6 && cx < 6);
}

uint32_t Icon(int x, int y, const std::string& glyph, Colour c)
{
    if (x == 0 || y == 0 || x == 15 || y == 15) {
        return Rgba(0x30, 0x24, 0x18);
    }
    return IconGlyph(glyph, x, y) ? Rgba(c.r, c.g, c.b) : Rgba(0x5a, 0x48, 0x34);
}

// The practice yard, a rock shelf high over the walking ground (walkers pass beneath it; the player flies
// up): a floor six cells thick, a soil bank (the material's wang colour) heaped on its left end behind a
// rock lip, with a seam of gunpowder inside it, and a rock wall at its right end. The flasks stand in a
// brick trough between the bank and the wall (brick is ground that acid does not eat): a flask that
// breaks there, the acid one among them, spills into the trough instead of over the shelf's edge onto
// the path below. The trough holds more than a flask's thousand cells.
uint32_t Yard(int x, int y)
{
    const uint32_t soil = Rgba(0x6b, 0x4a, 0x2a);
    const uint32_t rock = Rgba(0x5a, 0x50, 0x48);
    const uint32_t brick = Rgba(0xa0, 0x4a, 0x32);
    const uint32_t gunpowder = Rgba(0x3a, 0x3a, 0x30);
    constexpr int kTroughLeft = 42;   // its left lip, four cells wide
    constexpr int kTroughRight = 102; // its lining of the wall, two cells wide
    constexpr int kTroughTop = 12;
    const bool in_trough_walls = y >= kTroughTop && y < 36 && x >= kTroughLeft && x < kTroughRight + 2;
    if (in_trough_walls && (x < kTroughLeft + 4 || x >= kTroughRight || y >= 34)) {
        return brick;
    }
    if (y >= 34) {
        return rock;
    }
    if (x >= 104 && y >= 4) {
        return rock;
    }
    // A lip at the shelf's left end holds the bank: without it the soil slumps over the edge and heaps on
    // the walking ground beneath, higher than a walker steps.
    if (x < 2 && y >= 18) {
        return rock;
    }
    const int bank_top = 14 + std::abs(x - 14) / 2;
    // A seam of gunpowder inside the bank: a blast that sets it alight sets it off.
    if (x >= 6 && x < 26 && y >= 27 && y < 31 && y >= bank_top + 4) {
        return gunpowder;
    }
    if (x < 40 && y >= bank_top) {
        return soil;
    }
    return 0;
}

// The backpack a creature leaves with its cards: a leather sack tied at the top, a darker seam and strap.
uint32_t Backpack(int x, int y)
{
    if (y == 0) {
        return x >= 3 && x <= 4 ? Rgba(0x4a, 0x30, 0x18) : 0;
    }
    if (y == 1) {
        return x >= 2 && x <= 5 ? Rgba(0x4a, 0x30, 0x18) : 0;
    }
    const int inset = y == 7 ? 1 : 0;
    if (x < inset || x > 7 - inset) {
        return 0;
    }
    if (x == 0 || x == 7 || y == 7 || y == 4) {
        return Rgba(0x5c, 0x3c, 0x1e);
    }
    return Rgba(0x8a, 0x5e, 0x32);
}

// The coiled whip: two loops of leather beside a short grip.
uint32_t Whip(int x, int y)
{
    if (x >= 7) {
        return (y >= 2 && y <= 3) ? Rgba(0x8a, 0x5a, 0x2e) : 0;
    }
    const float dx = static_cast<float>(x) - 3.0f;
    const float dy = static_cast<float>(y) - 2.5f;
    const float d = dx * dx / 9.0f + dy * dy / 6.25f;
    return d >= 0.45f && d <= 1.1f ? Rgba(0x5c, 0x34, 0x18) : 0;
}

uint32_t DroneLauncher(int x, int y)
{
    if (y == 0) {
        return x >= 1 && x <= 6 ? Rgba(0x30, 0x30, 0x34) : 0;
    }
    if (x == 0 || x == 7 || y == 5 || y == 1) {
        return Rgba(0x4a, 0x4c, 0x52);
    }
    return x == 3 || x == 4 ? Rgba(0x60, 0xc0, 0xff) : Rgba(0x78, 0x7c, 0x84);
}

uint32_t Drone(int x, int y)
{
    if (y == 0) {
        return Rgba(0xb0, 0xb4, 0xbc, 0xa0);
    }
    if (y == 1) {
        return x == 4 ? Rgba(0x40, 0x40, 0x44) : 0;
    }
    if (x == 0 || x == 8) {
        return 0;
    }
    if (y == 3 && x == 6) {
        return Rgba(0x60, 0xd0, 0xff);
    }
    return y == 4 && (x == 1 || x == 7) ? 0 : Rgba(0x6a, 0x6e, 0x76);
}

} // namespace

int main(int argc, char** argv)
{
    if (argc < 2) {
        std::fprintf(stderr, "usage: make_weapon_images <data folder>\n");
        return 1;
    }
    const std::string data = argv[1];
    bool ok = true;
    ok &= WritePixelPng(data + "/entities/items/wand_bolt.png", 12, 5, [](int x, int y) {
        return Wand(x, y, {0x60, 0xd0, 0xff});
    });
    ok &= WritePixelPng(data + "/entities/items/wand_bomb.png", 12, 5, [](int x, int y) {
        return Wand(x, y, {0xff, 0x70, 0x20});
    });
    ok &= WritePixelPng(data + "/entities/items/wand_teleport.png", 12, 5, [](int x, int y) {
        return Wand(x, y, {0x90, 0xff, 0xe0});
    });
    ok &= WritePixelPng(data + "/entities/items/wand_homing.png", 12, 5, [](int x, int y) {
        return Wand(x, y, {0xd0, 0x60, 0xff});
    });
    ok &= WritePixelPng(data + "/entities/items/chest_backpack.png", 8, 8, Backpack);
    ok &= WritePixelPng(data + "/entities/items/whip.png", 10, 6, Whip);
    ok &= WritePixelPng(data + "/entities/items/whip_link.png", 3, 2, [](int x, int /*y*/) {
        return x == 1 ? Rgba(0x6a, 0x40, 0x1e) : Rgba(0x5c, 0x34, 0x18);
    });
    ok &= WritePixelPng(data + "/entities/items/drone_launcher.png", 8, 6, DroneLauncher);
    ok &= WritePixelPng(data + "/entities/misc/player_drone.png", 9, 5, Drone);
    const std::string deck = data + "/entities/projectiles/deck/";
    ok &= WritePixelPng(deck + "light_bullet.png", 7, 3, [](int x, int y) {
        return Glow(x, y, 7, 3, {0x60, 0xc0, 0xff});
    });
    ok &= WritePixelPng(deck + "digger.png", 5, 5, [](int x, int y) {
        return Glow(x, y, 5, 5, {0xc0, 0x90, 0x40});
    });
    ok &= WritePixelPng(deck + "ember_bomb.png", 6, 6, [](int x, int y) {
        const uint32_t glow = Glow(x, y, 6, 6, {0xff, 0x60, 0x10});
        return (x == 0 || x == 5 || y == 0 || y == 5) && glow ? Rgba(0x30, 0x20, 0x18) : glow;
    });
    ok &= WritePixelPng(deck + "homing.png", 5, 5, [](int x, int y) {
        return Glow(x, y, 5, 5, {0xd0, 0x60, 0xff});
    });
    ok &= WritePixelPng(deck + "teleport_bolt.png", 5, 5, [](int x, int y) {
        const int d = (x - 2) * (x - 2) + (y - 2) * (y - 2);
        return d == 0   ? Rgba(0xff, 0xff, 0xff)
               : d >= 3 ? Rgba(0x90, 0xff, 0xe0, 0xa0)
                        : Rgba(0xc0, 0xff, 0xf0);
    });
    ok &= WritePixelPng(deck + "arc_bolt.png", 5, 3, [](int x, int y) {
        return Glow(x, y, 5, 3, {0xd0, 0xe8, 0xff});
    });
    const std::string icons = data + "/ui_gfx/gun_actions/";
    ok &= WritePixelPng(icons + "light_bullet.png", 16, 16, [](int x, int y) {
        return Icon(x, y, "bullet", {0x80, 0xd0, 0xff});
    });
    ok &= WritePixelPng(icons + "digger.png", 16, 16, [](int x, int y) {
        return Icon(x, y, "digger", {0xd0, 0xa0, 0x50});
    });
    ok &= WritePixelPng(icons + "ember_bomb.png", 16, 16, [](int x, int y) {
        return Icon(x, y, "bomb", {0xff, 0x80, 0x30});
    });
    ok &= WritePixelPng(icons + "homing_shooter.png", 16, 16, [](int x, int y) {
        return Icon(x, y, "homing", {0xd0, 0x70, 0xff});
    });
    ok &= WritePixelPng(icons + "teleport_bolt.png", 16, 16, [](int x, int y) {
        return Icon(x, y, "teleport", {0x90, 0xff, 0xe0});
    });
    ok &= WritePixelPng(icons + "arc_bolt.png", 16, 16, [](int x, int y) {
        return Icon(x, y, "arc", {0xb0, 0xd8, 0xff});
    });
    ok &= WritePixelPng(icons + "sand_spray.png", 16, 16, [](int x, int y) {
        return Icon(x, y, "spray", {0xe0, 0xc8, 0x80});
    });
    ok &= WritePixelPng(icons + "unidentified.png", 16, 16, [](int x, int y) {
        return Icon(x, y, "none", {0x5a, 0x48, 0x34});
    });
    ok &= WritePixelPng(data + "/biome_impl/pixel_scenes/practice_yard.png", 112, 40, Yard);
    return ok ? 0 : 1;
}
