// Draws the images of the HUD and the inventory screen into the data folder:
//   "ui_gfx/hud/{health,jetpack,mana,reload,money,orbs}.png" (7 x 7 icons of the status rows: a heart, a
//   flame, a drop, a turning arrow, a coin, an orb);
//   "ui_gfx/colors_{bar_bg,mana_bar,flying_bar,reload_bar,health_bar,health_bar_damage}.png" (4 x 4 colours
//   stretched over the bars);
//   "ui_gfx/inventory/quick_inventory_box.png" (20 x 20: a quick slot), "highlight.png" with
//   "highlight.xml" (20 x 20: a gold ring around the active item, centred on it), "icon_*.png" (7 x 7
//   glyphs of the item boxes' rows, the warning and the information icon);
//   "ui_gfx/inventory_large/background.png" (640 x 360: the shade behind the open screen, darkest at the
//   top left where the boxes stand) and "inventory_box_inactive_overlay.png" (16 x 16: grey hatching over a
//   cell that cannot be edited here), "item_bg_purchase_{1,2}.png" (16 x 16: the two glows that blink
//   behind a card just bought).
// Output is deterministic.
//
//   make_inventory_images <data folder>

#include "common/pixel_png.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <fstream>
#include <string>
#include <vector>

namespace {

// A 7 x 7 glyph: '#' ink, '+' shade, anything else clear.
using Glyph = std::vector<std::string>;

// One picture to write: WriteHud and InventoryIcons fill lists of these, and WriteGlyph turns each
// into a 7 x 7 PNG.
struct Icon
{
    // Becomes part of the file name: "health" ends up as hud/health.png, "warning" as
    // inventory/icon_warning.png. Two entries of one list with the same name would write to the
    // same file.
    const char* name;
    uint32_t ink;
    Glyph glyph;
};

// Darkens a colour to six tenths for the '+' pixels of a glyph. Red sits in the lowest byte, then
// green, then blue. Integer division rounds down, so kRed (214, 58, 58) gives (128, 34, 34). The
// input's alpha byte is not carried over.
uint32_t Shade(uint32_t colour)
{
    const int r = static_cast<int>(colour & 0xff) * 6 / 10;
    const int g = static_cast<int>((colour >> 8) & 0xff) * 6 / 10;
    const int b = static_cast<int>((colour >> 16) & 0xff) * 6 / 10;
    return Rgba(r, g, b);
}

// Draws the glyph pixel by pixel through a callback: y picks the string, x the character in it.
// The lookup is unchecked, so a glyph needs seven rows of at least seven characters. The caller
// builds the whole path; icon.name is not used here.
bool WriteGlyph(const std::string& path, const Icon& icon)
{
    return WritePixelPng(path, 7, 7, [&](int x, int y) -> uint32_t {
        const char c = icon.glyph[static_cast<size_t>(y)][static_cast<size_t>(x)];
        if (c == '#') {
            return icon.ink;
        }
        return c == '+' ? Shade(icon.ink) : Rgba(0, 0, 0, 0);
    });
}

// The inks shared by the icon lists. kGold also colours the ring in Ring.
const uint32_t kRed = Rgba(214, 58, 58);
const uint32_t kGold = Rgba(232, 190, 84);
const uint32_t kBlue = Rgba(90, 150, 240);
const uint32_t kPale = Rgba(214, 214, 222);
const uint32_t kOrange = Rgba(240, 140, 50);
const uint32_t kViolet = Rgba(176, 110, 230);
const uint32_t kGreen = Rgba(120, 210, 110);
const uint32_t kCyan = Rgba(110, 220, 230);

// The glyphs carry no colour of their own, so one shape can serve several icons: kArrow is pale
// for the reload time and blue for the mana charge speed.
const Glyph kHeart = {".##.##.", "#######", "#######", "+#####+", ".+###+.", "..+#+..", "...+..."};
const Glyph kFlame = {"...#...", "..##...", "..###..", ".#####.", ".##+##.", "##+++##", ".#####."};
const Glyph kDrop = {"...#...", "..###..", "..###..", ".#####.", "##+####", "##+####", ".#####."};
const Glyph kArrow = {"..###.#", ".#...##", "#...###", "#......", "#.....#", ".#...#.", "..###.."};
const Glyph kCoin = {"..###..", ".#+++#.", "#+#+#+#", "#+###+#", "#+#+#+#", ".#+++#.", "..###.."};
const Glyph kOrb = {"..###..", ".##+##.", "###++##", "####+##", "#######", ".#####.", "..###.."};
const Glyph kShuffle = {"##...##", "..#.#..", "...#...", "..#.#..", "##...##", ".......", "#######"};
const Glyph kCards = {"###....", "#+#....", "###.###", "....#+#", "###.###", "#+#....", "###...."};
const Glyph kClock = {"..###..", ".#.#.#.", "#..#..#", "#..##.#", "#.....#", ".#...#.", "..###.."};
const Glyph kCapacity = {"#######", "#+#+#+#", "#######", ".......", "#######", "#+#+#+#", "#######"};
const Glyph kSpread = {"#.....#", ".#...#.", "..#.#..", "...#...", "...#...", "...#...", "...#..."};
const Glyph kCharge = {"....##.", "...##..", "..####.", ".####..", "..##...", ".##....", ".#....."};
const Glyph kType = {"#######", "#.....#", "#.###.#", "#.#.#.#", "#.###.#", "#.....#", "#######"};
const Glyph kUses = {"#.#.#.#", "#.#.#.#", "#.#.#.#", "#.#.#.#", "#.#.#.#", ".......", "#######"};
const Glyph kBolt = {".......", "...###.", "..#####", "#######", "..#####", "...###.", "......."};
const Glyph kBurst = {"#..#..#", ".#.#.#.", "..###..", "#######", "..###..", ".#.#.#.", "#..#..#"};
const Glyph kRing = {"..###..", ".#...#.", "#.....#", "#..#..#", "#.....#", ".#...#.", "..###.."};
const Glyph kBlade = {"......#", ".....##", "....##.", "#..##..", ".###...", ".##....", "#.#...."};
const Glyph kSpeed = {"..#....", "...#...", "#...#..", "##...#.", "#...#..", "...#...", "..#...."};
const Glyph kBounce = {"#......", ".#...#.", "..#.#.#", "...#...", ".......", "#######", "......."};
const Glyph kPush = {"...#...", "...##..", "#######", "#######", "...##..", "...#...", "......."};
const Glyph kSpark = {"...#...", "..#....", ".####..", "...#...", "..####.", "....#..", "...#..."};
const Glyph kCrit = {"...#...", "..###..", "#######", ".#####.", "..###..", ".##.##.", "#.....#"};
const Glyph kWarning = {"...#...", "..#+#..", "..#+#..", ".##+##.", ".#####.", "##+#+##", "#######"};
const Glyph kInfo = {"..###..", ".##+##.", "#######", "###+###", "###+###", ".##+##.", "..###.."};
const Glyph kPinned = {"..###..", "..###..", ".#####.", "...#...", "...#...", "...#...", "...#..."};

const std::vector<Icon>& InventoryIcons()
{
    // Built on the first call, which comes from main, after the inks and glyphs above have been
    // initialised. Each entry holds its own copy of its glyph.
    static const std::vector<Icon> icons = {
        {"gun_shuffle", kPale, kShuffle},
        {"gun_actions_per_round", kPale, kCards},
        {"fire_rate_wait", kPale, kClock},
        {"gun_reload_time", kPale, kArrow},
        {"mana_max", kBlue, kDrop},
        {"mana_charge_speed", kBlue, kArrow},
        {"gun_capacity", kPale, kCapacity},
        {"spread_degrees", kPale, kSpread},
        {"gun_charge", kGold, kCharge},
        {"action_type", kPale, kType},
        {"action_max_uses", kPale, kUses},
        {"reload_time", kBlue, kDrop},
        {"damage_projectile", kRed, kBolt},
        {"damage_explosion", kOrange, kBurst},
        {"explosion_radius", kOrange, kRing},
        {"damage_melee", kPale, kBlade},
        {"damage_fire", kOrange, kFlame},
        {"damage_electricity", kCyan, kSpark},
        {"damage_critical_chance", kRed, kCrit},
        {"speed_multiplier", kGreen, kSpeed},
        {"bounces", kGreen, kBounce},
        {"knockback", kPale, kPush},
        {"gun_permanent_actions", kGold, kPinned},
        {"warning", kGold, kWarning},
        {"info", kBlue, kInfo},
    };
    return icons;
}

// Writes the status row icons, then the bar colours. It stops at the first write that fails and
// leaves the files already written in place.
bool WriteHud(const std::string& ui)
{
    const std::vector<Icon> icons = {{"health", kRed, kHeart}, {"jetpack", kOrange, kFlame},
                                     {"mana", kBlue, kDrop},   {"reload", kPale, kArrow},
                                     {"money", kGold, kCoin},  {"orbs", kViolet, kOrb}};
    for (const Icon& icon : icons) {
        if (!WriteGlyph(ui + "/hud/" + icon.name + ".png", icon)) {
            return false;
        }
    }
    const struct
    {
        const char* name;
        uint32_t colour;
    } bars[] = {{"bar_bg", Rgba(24, 24, 30, 200)},  {"mana_bar", Rgba(70, 130, 230)},
                {"flying_bar", Rgba(236, 170, 60)}, {"reload_bar", Rgba(200, 200, 212)},
                {"health_bar", Rgba(86, 196, 76)},  {"health_bar_damage", Rgba(250, 236, 200)}};
    for (const auto& bar : bars) {
        const uint32_t colour = bar.colour;
        // The callback ignores the coordinates and gives all 16 pixels one colour, so stretching
        // the image to any bar length shows no pattern.
        if (!WritePixelPng(ui + "/colors_" + bar.name + ".png", 4, 4, [&](int, int) { return colour; })) {
            return false;
        }
    }
    return true;
}

// A translucent dark square with a border one pixel wide in the edge colour. The side must equal
// the size of the image being written: for 20 the border lies at 0 and 19, and a larger side would
// lose the right and bottom borders.
uint32_t Cell(int x, int y, int side, uint32_t edge)
{
    if (x == 0 || y == 0 || x == side - 1 || y == side - 1) {
        return edge;
    }
    return Rgba(20, 20, 26, 150);
}

// Picks the colour by distance from the middle of the image; 9.5 is halfway between the pixel
// indices 0 and 19.
uint32_t Ring(int x, int y)
{
    const float d = std::hypot(static_cast<float>(x) - 9.5f, static_cast<float>(y) - 9.5f);
    // The outer limit is just over 9.5 so that the ring reaches the image's edge: pixel (0, 9)
    // lies at about 9.51 and is still gold. Along that row, x = 0 and 1 are gold, x = 2 is the
    // faint inner rim and x = 3 is clear.
    if (d >= 8.0f && d <= 9.6f) {
        return kGold;
    }
    // The faint rim repeats the red, green and blue of kGold with a lower alpha, so the two must
    // change together. The test against 8.0 keeps the corners, which lie beyond 9.6, clear.
    return d > 6.8f && d < 8.0f ? Rgba(232, 190, 84, 90) : Rgba(0, 0, 0, 0);
}

uint32_t Background(int x, int y)
{
    // Darkest behind the boxes at the top left, fading towards the lower right.
    const float fx = static_cast<float>(x) / 640.0f;
    const float fy = static_cast<float>(y) / 360.0f;
    // The 0.6 makes the shade fade more slowly across the width than down the height. Towards the
    // lower right the root exceeds 1, and the clamp holds the shade at 0 there.
    const float shade = std::max(0.0f, 1.0f - std::sqrt(fx * fx * 0.6f + fy * fy));
    // Alpha runs from 160 at the top left to 40 where the shade is gone; the top right corner
    // still gets 67.
    return Rgba(8, 8, 14, static_cast<int>(40.0f + 120.0f * shade));
}

// A round glow behind a bought card, `strength` its brightest alpha.
uint32_t PurchaseGlow(int x, int y, float strength)
{
    // Distance from the middle of the 16 x 16 image, scaled so that 1 is a radius of 8 pixels.
    const float d = std::hypot(static_cast<float>(x) - 7.5f, static_cast<float>(y) - 7.5f) / 8.0f;
    // The falloff is quadratic, and the clamp keeps the corners, at a distance of about 1.33, from
    // going negative. With strength 0.9 the four middle pixels get alpha 227, with 0.45 they get
    // 113. Strength must stay within 0 to 1 for the alpha to fit a byte.
    const float a = std::max(0.0f, 1.0f - d * d) * strength;
    return Rgba(240, 206, 96, static_cast<int>(a * 255.0f));
}

// Writes the item box icons, then the boxes, shades and glows, and the highlight's XML last, once
// all its images have been written.
bool WriteInventory(const std::string& ui)
{
    for (const Icon& icon : InventoryIcons()) {
        if (!WriteGlyph(ui + "/inventory/icon_" + icon.name + ".png", icon)) {
            return false;
        }
    }
    // The chain stops at the first failed write, so later images are not attempted.
    if (!WritePixelPng(ui + "/inventory/quick_inventory_box.png", 20, 20,
                       [](int x, int y) { return Cell(x, y, 20, Rgba(110, 106, 98, 220)); }) ||
        !WritePixelPng(ui + "/inventory/highlight.png", 20, 20, Ring) ||
        !WritePixelPng(ui + "/inventory_large/background.png", 640, 360, Background) ||
        !WritePixelPng(ui + "/inventory_large/inventory_box_inactive_overlay.png", 16, 16, [](int x, int y) {
            // Every fourth diagonal is lighter. As 16 is a multiple of 4, the hatching runs on
            // unbroken across neighbouring cells.
            return (x + y) % 4 == 0 ? Rgba(120, 120, 128, 150) : Rgba(40, 40, 46, 110);
        }) ||
        !WritePixelPng(ui + "/inventory_large/item_bg_purchase_1.png", 16, 16,
                       [](int x, int y) { return PurchaseGlow(x, y, 0.45f); }) ||
        !WritePixelPng(ui + "/inventory_large/item_bg_purchase_2.png", 16, 16,
                       [](int x, int y) { return PurchaseGlow(x, y, 0.9f); })) {
        return false;
    }
    // The offsets of 10 are half of the 20 x 20 highlight image and must follow its size. The file
    // name inside is fixed and does not depend on the folder given on the command line.
    std::ofstream xml(ui + "/inventory/highlight.xml");
    xml << "<!-- Written by make_inventory_images: the ring around the active item, centred on it. -->\n"
           "<Sprite filename=\"data/ui_gfx/inventory/highlight.png\" offset_x=\"10\" offset_y=\"10\" />\n";
    // If the file could not be opened, the stream is already in a failed state, the text above
    // goes nowhere and this returns false.
    return static_cast<bool>(xml);
}

} // namespace

int main(int argc, char** argv)
{
    if (argc != 2) {
        std::fprintf(stderr, "usage: make_inventory_images <data folder>\n");
        return 1;
    }
    const std::string ui = std::string(argv[1]) + "/ui_gfx";
    // The HUD comes first, and the inventory images are skipped if it fails. The exit code is 0
    // only when both succeed; a failed write gives 1, the same as wrong usage, but without a
    // message from here.
    return WriteHud(ui) && WriteInventory(ui) ? 0 : 1;
}
