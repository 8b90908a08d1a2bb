// Draws the pictures of the loose items: flasks, the material bag, the chest, the gold nugget, the
// orb, the ruins' stash and the marks of a throw's arc. Output is deterministic.
//
// - entities/items/potion.png (7 x 9): a round-bellied flask with a cork. The glass and its contents are
//   pale grey, so that the tint of the largest content colours the whole flask.
// - entities/items/potion_glass.png (7 x 9): the body of a flask in the world, cell for cell the flask.
//   Each pixel holds the light on the glass as a normal (red and green: x and y from -1 to 1), which
//   the drawing lights from above in the colour of the flask's largest content: the neck and shoulders
//   face up and shine, the belly darkens towards its bottom and rim.
// - entities/items/material_backbag.png (8 x 8): the cloth pouch a broken container leaves its contents in.
// - entities/items/chest.png (12 x 9): a wooden chest with iron bands and a lock.
// - entities/items/goldnugget.png (4 x 3): a lump of gold.
// - entities/items/orb.png (9 x 9): a glowing violet sphere.
// - ui_gfx/1px_white.png (1 x 1) and ui_gfx/cross_red.png (3 x 3): the dots of a throw's arc and the
//   cross where a throw would break the item.
// - entities/items/stash.png (10 x 8): a cracked clay urn of the ruins, sealed with a blue wax mark.
// - entities/items/relic.png (9 x 9): the relic, a disc of old bronze with a carved rim and a pale
//   stone set in its middle.
// - entities/props/relic_pedestal.png (14 x 7): the carved pedestal deep in the caverns where the relic
//   is laid down, a socket cut in its top.
//
//   make_item_images <data folder>

#include "common/pixel_png.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <string>

namespace {

uint32_t Flask(int x, int y)
{
    if (y == 0) {
        return x >= 2 && x <= 4 ? Rgba(0x8a, 0x60, 0x3a) : 0;
    }
    if (y <= 2) {
        return x >= 2 && x <= 4 ? (x == 2 ? Rgba(0xf0, 0xf0, 0xf0) : Rgba(0xd0, 0xd0, 0xd0)) : 0;
    }
    const float dx = static_cast<float>(x) - 3.0f;
    const float dy = static_cast<float>(y) - 5.5f;
    const float d = dx * dx / 12.0f + dy * dy / 9.0f;
    if (d > 1.0f) {
        return 0;
    }
    if (d > 0.7f) {
        return Rgba(0xf4, 0xf4, 0xf4);
    }
    return (x == 1 && y == 4) ? Rgba(0xff, 0xff, 0xff) : Rgba(0xc8, 0xc8, 0xc8);
}

// A normal (x, y, each -1 to 1) as the red and green of a normal-mapped material's pixel.
uint32_t Normal(float nx, float ny)
{
    const auto channel = [](float v) {
        return static_cast<uint8_t>(std::lround((v + 1.0f) * 0.5f * 255.0f));
    };
    return Rgba(channel(nx), channel(ny), 0x80);
}

// The normal that the light from above meets at the strength light (0 to 1), leaning to the side.
uint32_t LitNormal(float light, float side)
{
    return Normal(side * std::sqrt(1.0f - light * light), -light);
}

uint32_t FlaskGlass(int x, int y)
{
    if (Flask(x, y) == 0) {
        return 0;
    }
    const float side = x < 3 ? -1.0f : 1.0f;
    // The cork, turned away from the light: a dark stopper over the shining neck.
    if (y == 0) {
        return LitNormal(0.2f, side);
    }
    if (y <= 2 || (x == 1 && y == 4)) {
        return LitNormal(0.95f, side);
    }
    // The belly darkens towards its bottom and its rim.
    const float dx = std::fabs(static_cast<float>(x) - 3.0f);
    const float light = std::clamp(0.95f - 0.1f * static_cast<float>(y - 3) - 0.08f * dx, 0.35f, 1.0f);
    return LitNormal(light, side);
}

uint32_t Bag(int x, int y)
{
    if (y <= 1) {
        return x >= 3 && x <= 4 ? Rgba(0x6a, 0x5a, 0x40) : 0;
    }
    const int inset = (y == 2 || y == 7) ? 1 : 0;
    if (x < inset || x > 7 - inset) {
        return 0;
    }
    return (x + y) % 3 == 0 ? Rgba(0x9a, 0x8a, 0x68) : Rgba(0xb4, 0xa2, 0x7c);
}

uint32_t Chest(int x, int y)
{
    const uint32_t band = Rgba(0x50, 0x50, 0x58);
    if (y == 0 && (x == 0 || x == 11)) {
        return 0;
    }
    if (x == 5 || x == 6) {
        if (y >= 3 && y <= 4) {
            return Rgba(0xe0, 0xc0, 0x40);
        }
    }
    if (x == 0 || x == 11 || y == 0 || y == 8 || y == 3 || x == 3 || x == 8) {
        return band;
    }
    return y < 3 ? Rgba(0x8a, 0x58, 0x2a) : Rgba(0x7a, 0x4c, 0x24);
}

uint32_t Nugget(int x, int y)
{
    if ((y == 0 && (x == 0 || x == 3)) || (y == 2 && x == 3)) {
        return 0;
    }
    return (x == 1 && y == 0) ? Rgba(0xff, 0xf0, 0x90) : Rgba(0xe0, 0xb0, 0x30);
}

uint32_t Orb(int x, int y)
{
    const float dx = static_cast<float>(x) - 4.0f;
    const float dy = static_cast<float>(y) - 4.0f;
    const float d = std::sqrt(dx * dx + dy * dy) / 4.5f;
    if (d > 1.0f) {
        return 0;
    }
    const int light = static_cast<int>((1.0f - d) * 120.0f);
    return Rgba(0x90 + light, 0x40 + light, 0xe0 + light / 4);
}

uint32_t WhiteDot(int, int)
{
    return Rgba(0xff, 0xff, 0xff);
}

uint32_t RedCross(int x, int y)
{
    return x == y || x + y == 2 ? Rgba(0xe0, 0x20, 0x20) : 0;
}

uint32_t Stash(int x, int y)
{
    const int inset = y == 0 ? 3 : (y == 1 || y == 7) ? 1 : 0;
    if (x < inset || x > 9 - inset) {
        return 0;
    }
    if (y == 0) {
        return Rgba(0x5a, 0x40, 0x30);
    }
    if (y == 3 && x >= 4 && x <= 5) {
        return Rgba(0x40, 0x70, 0xd0);
    }
    if ((x == 2 && y >= 2 && y <= 4) || (x == 3 && y == 5)) {
        return Rgba(0x60, 0x44, 0x30);
    }
    return x < 3 ? Rgba(0xb0, 0x7a, 0x50) : Rgba(0x98, 0x66, 0x40);
}

uint32_t Relic(int x, int y)
{
    const float dx = static_cast<float>(x) - 4.0f;
    const float dy = static_cast<float>(y) - 4.0f;
    const float d = std::sqrt(dx * dx + dy * dy);
    if (d > 4.4f) {
        return 0;
    }
    if (d < 1.5f) {
        return (x == 3 && y == 3) ? Rgba(0xf4, 0xf8, 0xff) : Rgba(0xc0, 0xd8, 0xe8);
    }
    if (d > 3.4f) {
        // The carved rim: notches every other pixel.
        return (x + y) % 2 == 0 ? Rgba(0x6a, 0x4c, 0x24) : Rgba(0xa8, 0x80, 0x40);
    }
    return dx + dy < 0.0f ? Rgba(0xc8, 0x98, 0x50) : Rgba(0x98, 0x70, 0x38);
}

uint32_t RelicPedestal(int x, int y)
{
    const int inset = y == 0 ? 1 : (y >= 5 ? 0 : 2);
    if (x < inset || x > 13 - inset) {
        return 0;
    }
    if (y == 0 && x >= 5 && x <= 8) {
        return 0;
    }
    if (y == 1 && x >= 5 && x <= 8) {
        return Rgba(0x30, 0x2c, 0x34);
    }
    if (y == 3 && (x == 4 || x == 7 || x == 10)) {
        return Rgba(0x7a, 0x90, 0xa8);
    }
    return y < 2 ? Rgba(0x9c, 0x98, 0x90) : Rgba(0x78, 0x74, 0x70);
}

} // namespace

int main(int argc, char** argv)
{
    if (argc < 2) {
        std::fprintf(stderr, "usage: make_item_images <data folder>\n");
        return 1;
    }
    const std::string items = std::string(argv[1]) + "/entities/items/";
    bool ok = true;
    ok &= WritePixelPng(items + "potion.png", 7, 9, Flask);
    ok &= WritePixelPng(items + "potion_glass.png", 7, 9, FlaskGlass);
    ok &= WritePixelPng(items + "material_backbag.png", 8, 8, Bag);
    ok &= WritePixelPng(items + "chest.png", 12, 9, Chest);
    ok &= WritePixelPng(items + "goldnugget.png", 4, 3, Nugget);
    ok &= WritePixelPng(items + "orb.png", 9, 9, Orb);
    const std::string ui = std::string(argv[1]) + "/ui_gfx/";
    ok &= WritePixelPng(ui + "1px_white.png", 1, 1, WhiteDot);
    ok &= WritePixelPng(ui + "cross_red.png", 3, 3, RedCross);
    ok &= WritePixelPng(items + "stash.png", 10, 8, Stash);
    ok &= WritePixelPng(items + "relic.png", 9, 9, Relic);
    ok &= WritePixelPng(std::string(argv[1]) + "/entities/props/relic_pedestal.png", 14, 7, RelicPedestal);
    return ok ? 0 : 1;
}
