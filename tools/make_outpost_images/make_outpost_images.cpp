// Draws the pictures of the lore props and items that a walk through the biomes meets. Output is
// deterministic.
//
// - entities/props/waystone.png (8 x 16): a grey standing stone with a carved ring.
// - entities/items/book_chronicle.png (8 x 6): a brown book with a gold clasp.
// - entities/items/shield_ward.png (7 x 7): a blue stone disc; shield_ring.png (32 x 32): the ward's faint
//   ring of light.
// - entities/items/charm_steady.png (5 x 6): a green charm on a cord.
// - entities/items/shield_ward_icon.png (12 x 12) and charm_steady_icon.png (10 x 12): the two items'
//   pictures in the inventory, drawn larger and shaded: the ward's disc with its carved ring and pale
//   heart, the charm's drop of green stone hanging from its cord.
// - entities/props/thorn_bush.png (14 x 9): a dark tangle of thorny stems.
// - entities/props/storm_pylon.png (6 x 20): an iron post with a copper cap.
// - entities/props/watching_eye.png (9 x 9): a stone eye with a red pupil looking right.
// - entities/props/crypt.png (16 x 12): a low stone tomb with a dark door.
// - entities/props/charged_door.png (6 x 32): the charged door's pixel scene, all brick.
// - entities/items/spark_stone.png (5 x 5): a yellow crystal.
// - entities/projectiles/deck/rope_hook.png (5 x 3): an iron hook.
// - entities/props/lantern_post.png (10 x 26): a wooden post with an arm, a brace and an iron hook at
//   the arm's end; lantern.png (6 x 8): a brass lantern with a ring on top and a lit glass.
//
//   make_outpost_images <data folder>

#include "common/pixel_png.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <string>

namespace {

uint32_t Waystone(int x, int y)
{
    const bool body =
        y >= 2 - (x == 0 || x == 7 ? 0 : 2) && x >= 0 && x <= 7 && !(y < 2 && (x == 0 || x == 7));
    if (!body) {
        return 0;
    }
    const int dx = x * 2 - 7;
    const int dy = y * 2 - 11;
    const int d = dx * dx + dy * dy;
    if (d >= 12 && d <= 22) {
        return Rgba(0x90, 0xe0, 0xd0);
    }
    return (x + y) % 5 == 0 ? Rgba(0x70, 0x70, 0x74) : Rgba(0x88, 0x88, 0x8c);
}

uint32_t Book(int x, int y)
{
    if (x == 7 && y >= 2 && y <= 3) {
        return Rgba(0xe0, 0xc0, 0x40);
    }
    if (y == 5) {
        return Rgba(0xe8, 0xe0, 0xc8);
    }
    return x == 0 ? Rgba(0x50, 0x30, 0x18) : Rgba(0x80, 0x50, 0x28);
}

uint32_t Ward(int x, int y)
{
    const int dx = x - 3;
    const int dy = y - 3;
    const int d = dx * dx + dy * dy;
    if (d > 10) {
        return 0;
    }
    return d <= 1 ? Rgba(0xd0, 0xf0, 0xff) : Rgba(0x40, 0x70, 0xc0);
}

uint32_t ShieldRing(int x, int y)
{
    const float dx = static_cast<float>(x) - 15.5f;
    const float dy = static_cast<float>(y) - 15.5f;
    const float rim = 1.0f - std::abs(std::sqrt(dx * dx + dy * dy) - 14.5f);
    return rim <= 0.0f ? 0 : Rgba(0x90, 0xc8, 0xff, static_cast<int>(120.0f * rim));
}

uint32_t Charm(int x, int y)
{
    if (y == 0) {
        return x == 2 ? Rgba(0x60, 0x40, 0x20) : 0;
    }
    return std::abs(x - 2) <= 2 - std::abs(y - 3) / 2 ? Rgba(0x60, 0xd0, 0x70) : 0;
}

// Lit from the top left: the share of light on a round body at (dx, dy) from its centre, 0 to 1.
float TopLeftLight(float dx, float dy, float radius)
{
    return std::clamp(0.5f - (dx + dy) / (2.5f * radius), 0.0f, 1.0f);
}

uint32_t Shade(int r, int g, int b, float light)
{
    const float f = 0.65f + 0.6f * light;
    return Rgba(std::min(255, static_cast<int>(static_cast<float>(r) * f)),
                std::min(255, static_cast<int>(static_cast<float>(g) * f)),
                std::min(255, static_cast<int>(static_cast<float>(b) * f)));
}

uint32_t WardIcon(int x, int y)
{
    const float dx = static_cast<float>(x) - 5.5f;
    const float dy = static_cast<float>(y) - 5.5f;
    const float d = std::sqrt(dx * dx + dy * dy);
    if (d > 5.9f) {
        return 0;
    }
    if (d > 5.0f) {
        return Rgba(0x20, 0x38, 0x70);
    }
    if (d <= 1.2f) {
        return Rgba(0xe0, 0xf8, 0xff);
    }
    if (std::abs(d - 3.2f) < 0.55f) {
        return Rgba(0x90, 0xd0, 0xff);
    }
    return Shade(0x40, 0x70, 0xc0, TopLeftLight(dx, dy, 5.0f));
}

uint32_t CharmIcon(int x, int y)
{
    // The cord: a loop over the top whose ends meet at the charm's tip.
    if (y <= 3) {
        const float dx = static_cast<float>(x) - 4.5f;
        const float dy = static_cast<float>(y) - 2.5f;
        const float d = std::sqrt(dx * dx + dy * dy);
        return d > 1.3f && d < 2.4f && y < 3 ? Rgba(0x70, 0x48, 0x24)
                                             : (y == 3 && (x == 4 || x == 5) ? Rgba(0x70, 0x48, 0x24) : 0);
    }
    // The stone: a drop widest low down, outlined dark, lit from the top left, with a glint.
    const float half =
        y < 9 ? 1.0f + static_cast<float>(y - 4) * 0.75f : 4.6f - static_cast<float>(y - 9) * 1.2f;
    const float dx = static_cast<float>(x) - 4.5f;
    if (std::abs(dx) > half || y > 11) {
        return 0;
    }
    if (std::abs(dx) > half - 1.0f || y == 11) {
        return Rgba(0x20, 0x60, 0x30);
    }
    if (x == 3 && y == 6) {
        return Rgba(0xe0, 0xff, 0xe0);
    }
    return Shade(0x50, 0xc0, 0x60, TopLeftLight(dx, static_cast<float>(y) - 8.0f, 4.0f));
}

uint32_t ThornBush(int x, int y)
{
    const int stem = (x * 7 + y * 3) % 5;
    const bool inside = std::abs(x - 7) * 9 / 7 + (8 - y) <= 11 && y >= 1;
    if (!inside || stem == 4) {
        return 0;
    }
    return (x + y) % 4 == 0 ? Rgba(0xa0, 0x90, 0x60) : Rgba(0x30, 0x40, 0x20);
}

uint32_t Pylon(int x, int y)
{
    if (y < 3) {
        return Rgba(0xc0, 0x70, 0x30);
    }
    if (x >= 1 && x <= 4) {
        return y % 4 == 0 ? Rgba(0x50, 0x50, 0x58) : Rgba(0x70, 0x70, 0x78);
    }
    return y >= 17 ? Rgba(0x50, 0x50, 0x58) : 0;
}

uint32_t Eye(int x, int y)
{
    const int dx = x - 4;
    const int dy = y - 4;
    const int d = dx * dx + dy * dy;
    if (d > 16) {
        return 0;
    }
    if ((x - 6) * (x - 6) + dy * dy <= 1) {
        return Rgba(0xe0, 0x20, 0x20);
    }
    return d <= 9 ? Rgba(0xe8, 0xe0, 0xd0) : Rgba(0x60, 0x5c, 0x58);
}

uint32_t Crypt(int x, int y)
{
    if (y < 3 && (x < 3 - y || x > 12 + y)) {
        return 0;
    }
    if (x >= 6 && x <= 9 && y >= 6) {
        return Rgba(0x18, 0x14, 0x12);
    }
    return (x * 3 + y) % 7 == 0 ? Rgba(0x58, 0x54, 0x50) : Rgba(0x74, 0x70, 0x6a);
}

// A pixel scene of brick (the material's wang colour), so the door is a wall of the world's own cells.
uint32_t Door(int /*x*/, int /*y*/)
{
    return Rgba(0xa0, 0x4a, 0x32);
}

uint32_t SparkStone(int x, int y)
{
    const int d = std::abs(x - 2) + std::abs(y - 2);
    if (d > 2) {
        return 0;
    }
    return d == 0 ? Rgba(0xff, 0xff, 0xd0) : Rgba(0xf0, 0xd0, 0x30);
}

uint32_t RopeHook(int x, int y)
{
    return (y == 1 && x < 4) || (x == 4 && y != 1) || (x == 3 && y == 2) ? Rgba(0x90, 0x90, 0x98) : 0;
}

uint32_t LanternPost(int x, int y)
{
    if (x == 8 && (y == 3 || y == 4)) {
        return Rgba(0x60, 0x60, 0x68);
    }
    const bool post = x <= 1;
    const bool arm = y >= 1 && y <= 2;
    const bool brace = x >= 2 && x <= 4 && x + y == 7;
    if (!post && !arm && !brace) {
        return 0;
    }
    if (post && y == 0) {
        return Rgba(0x50, 0x34, 0x1c);
    }
    return (x == 1 && post) || y == 2 ? Rgba(0x50, 0x34, 0x1c) : Rgba(0x6a, 0x48, 0x28);
}

uint32_t Lantern(int x, int y)
{
    if (y == 0) {
        return x == 2 || x == 3 ? Rgba(0x50, 0x40, 0x20) : 0;
    }
    if (y == 1 || y == 7) {
        return x >= 1 && x <= 4 ? Rgba(0x70, 0x50, 0x18) : 0;
    }
    if (y == 2 || y == 6 || x == 0 || x == 5) {
        return Rgba(0xb0, 0x88, 0x30);
    }
    return (x == 2 || x == 3) && y == 4 ? Rgba(0xff, 0xf8, 0xd0) : Rgba(0xff, 0xd8, 0x70);
}

} // namespace

int main(int argc, char** argv)
{
    if (argc != 2) {
        std::fprintf(stderr, "usage: make_outpost_images <data folder>\n");
        return 2;
    }
    const std::string data = argv[1];
    const std::string props = data + "/entities/props/";
    const std::string items = data + "/entities/items/";
    bool ok = WritePixelPng(props + "waystone.png", 8, 16, Waystone);
    ok &= WritePixelPng(items + "book_chronicle.png", 8, 6, Book);
    ok &= WritePixelPng(items + "shield_ward.png", 7, 7, Ward);
    ok &= WritePixelPng(items + "shield_ring.png", 32, 32, ShieldRing);
    ok &= WritePixelPng(items + "charm_steady.png", 5, 6, Charm);
    ok &= WritePixelPng(items + "shield_ward_icon.png", 12, 12, WardIcon);
    ok &= WritePixelPng(items + "charm_steady_icon.png", 10, 12, CharmIcon);
    ok &= WritePixelPng(props + "thorn_bush.png", 14, 9, ThornBush);
    ok &= WritePixelPng(props + "storm_pylon.png", 6, 20, Pylon);
    ok &= WritePixelPng(props + "watching_eye.png", 9, 9, Eye);
    ok &= WritePixelPng(props + "crypt.png", 16, 12, Crypt);
    ok &= WritePixelPng(props + "charged_door.png", 6, 32, Door);
    ok &= WritePixelPng(items + "spark_stone.png", 5, 5, SparkStone);
    ok &= WritePixelPng(data + "/entities/projectiles/deck/rope_hook.png", 5, 3, RopeHook);
    ok &= WritePixelPng(props + "lantern_post.png", 10, 26, LanternPost);
    ok &= WritePixelPng(props + "lantern.png", 6, 8, Lantern);
    return ok ? 0 : 1;
}
