// Draws the card icons of the deck's newer spells, the glows of the projectiles they cast and the wands of
// the wand table that chests, shops, card spots and wand hunters hand out. Output is deterministic.
//
// - ui_gfx/gun_actions/<action>.png (16 x 16): a frame in the colour of the card's kind (projectile blue,
//   static projectile teal, modifier green, multicast gold, material brown, other grey, utility white,
//   passive violet) round a dark field with the spell's glyph in its own colour.
// - entities/projectiles/deck/*.png: the glows of the new projectiles, bright in the middle and fading out
//   (the black hole a dark core in a violet rim, the levitation field a pale ring).
//
// - entities/items/wand_<kind>.png (14 x 5): the found wands, each a shaft with a head of its own (the twig
//   a green bud, the needle a long silver spike, the staff a dark pole with an orb, the forked rod two
//   prongs, the burst wand a thick grip under three gems); the entity's origin is the grip at the left.
//
//   make_card_icons <data folder>

#include "common/pixel_png.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

namespace {

// Computes pictures pixel by pixel from integer tests and distance formulas, without reading any
// input picture. main walks the table behind Cards() and has Icon paint each entry, which layers a
// frame, a dark border and a field where Glyph decides between ink and ground. WriteGlows and
// WriteWands then do the same with tables of their own, through Glow and FoundWand. The drawing
// functions keep no state and depend on nothing but the coordinates and the table row, so pixels
// may be asked for in any order. Failed writes are gathered in a flag instead of stopping the run,
// and the flag becomes the exit code.
struct Colour
{
    int r;
    int g;
    int b;
};

// The order matters: FrameColour uses the value as an index, so a new kind needs a row at the same
// position in kFrames.
enum class Kind { kProjectile, kStatic, kModifier, kDrawMany, kMaterial, kOther, kUtility, kPassive };

Colour FrameColour(Kind kind)
{
    // One row per Kind in declaration order; kDrawMany, for example, has value 3 and gets the
    // fourth row, the gold one.
    static const Colour kFrames[] = {
        {0x3a, 0x5a, 0x9a}, {0x2a, 0x80, 0x78}, {0x3a, 0x80, 0x3a}, {0xa0, 0x80, 0x20},
        {0x80, 0x58, 0x30}, {0x70, 0x70, 0x70}, {0xc8, 0xc8, 0xc0}, {0x70, 0x40, 0x98},
    };
    return kFrames[static_cast<int>(kind)];
}

// [SECTION] Glyphs: whether the cell (cx, cy), measured from the icon's centre, is inked.

bool Disc(int cx, int cy, int r2)
{
    // r2 is the squared radius, which keeps the test in whole numbers: with 6 the cell (2, 1) is
    // in at 5 and (2, 2) is out at 8. Callers move the disc by shifting the arguments, so cy - 2
    // puts its centre two rows lower.
    return cx * cx + cy * cy <= r2;
}

bool Ring(int cx, int cy, int inner2, int outer2)
{
    // Both limits are squared radii and both belong to the ring, so 10 and 30 keep distances of
    // about 3.2 to 5.5 cells.
    const int d = cx * cx + cy * cy;
    return d >= inner2 && d <= outer2;
}

// Tests the name against one shape after another. Icon passes offsets from -6 to 5, since a
// 12-cell field has no middle cell, so a limit of 6 is reached on the negative side alone.
// Divisions and remainders round toward zero, which shapes the left and upper halves of several
// glyphs.
bool Glyph(const std::string& glyph, int cx, int cy)
{
    if (glyph == "flame") {
        // The half width grows by one every two rows down to 4 at cy = 2, then the last term draws
        // the foot in again: 9 / 2 - 1 = 3 at cy = 3.
        return cy >= -5 && cy <= 4 && std::abs(cx) <= (cy + 6) / 2 - (cy > 2 ? cy - 2 : 0);
    }
    if (glyph == "pebble") {
        return Disc(cx, cy - 2, 6) || (cy == -4 && (cx == -4 || cx == 4)) || (cy == -5 && std::abs(cx) == 5);
    }
    if (glyph == "wave") {
        // A tolerance just under one cell inks two rows where the curve falls between them, which
        // keeps the steep parts joined.
        const float y = 3.0f * std::sin(static_cast<float>(cx) * 0.8f);
        return cx >= -6 && cx <= 6 && std::abs(static_cast<float>(cy) - y) < 1.0f;
    }
    if (glyph == "hole") {
        // Leaving out the diagonals where cx + cy is a multiple of 3 breaks the ring into pieces;
        // the zero test works for negative sums too.
        return Ring(cx, cy, 10, 30) && (cx + cy) % 3 != 0;
    }
    if (glyph == "eater") {
        // The cut-out is a mouth that opens to the right, from |cy| <= 1 at cx = 1 to |cy| <= 3 at
        // cx = 4.
        return Disc(cx, cy, 25) && !(cx > 0 && std::abs(cy) <= cx / 2 + 1);
    }
    if (glyph == "trigger") {
        // The line stops at cx = 2, which is the left corner of the diamond outline centred on cx
        // = 4.
        return (cy == 0 && cx >= -6 && cx <= 2) || (std::abs(cx - 4) + std::abs(cy) == 2);
    }
    if (glyph == "timer") {
        return Ring(cx, cy, 16, 30) || (cx == 0 && cy <= 0 && cy >= -3) || (cy == 0 && cx >= 0 && cx <= 2);
    }
    if (glyph == "skull") {
        // The eyes are five-cell crosses cut from the disc; the even-column test leaves three
        // separate teeth, at cx = -2, 0 and 2.
        return (Disc(cx, cy + 1, 20) && !(Disc(cx - 2, cy + 1, 1) || Disc(cx + 2, cy + 1, 1))) ||
               (cy >= 4 && cy <= 5 && std::abs(cx) <= 2 && cx % 2 == 0);
    }
    if (glyph == "field") {
        // The added 20 picks which diagonals are inked: those with cx + cy = 1, 4, -2 and so on,
        // so the centre cell stays empty.
        return (std::abs(cx) <= 5 && std::abs(cy) <= 5) && ((cx + cy + 20) % 3 == 0);
    }
    if (glyph == "float") {
        // Two limits meet in the upper shape: cy + 6 widens it from a point at cy = -6, and the
        // other narrows it further down, so it is widest, 3 cells either side, at cy = -3 and -2.
        return (std::abs(cx) <= 2 && cy >= 3 && cy <= 4) ||
               (cy < 2 && std::abs(cx) <= 2 - (cy + 5) / 2 + 2 && std::abs(cx) <= cy + 6 && cy >= -6);
    }
    if (glyph == "eye") {
        // The two limits on |cy| differ by one, giving lids two cells thick that close toward the
        // corners: rows 2 and 3 at cx = 0, rows 0 and 1 at cx = 4.
        return (std::abs(cy) <= 3 - std::abs(cx) / 2 && std::abs(cy) >= 2 - std::abs(cx) / 2 &&
                std::abs(cx) <= 6) ||
               Disc(cx, cy, 2);
    }
    if (glyph == "snowflake") {
        return std::abs(cx) <= 5 && std::abs(cy) <= 5 && (cx == 0 || cy == 0 || cx == cy || cx == -cy);
    }
    if (glyph == "blast") {
        return Ring(cx, cy, 20, 36) || Disc(cx, cy, 4);
    }
    if (glyph == "chevrons") {
        // Solved for cx, the strokes are 1 - |cy| and 6 - |cy|: the same right-pointing angle
        // twice, five columns apart.
        return std::abs(cy) <= 4 &&
               (std::abs(cx + 3 - (4 - std::abs(cy))) == 0 || std::abs(cx - 2 - (4 - std::abs(cy))) == 0);
    }
    if (glyph == "weight") {
        return (cy >= -1 && cy <= 5 && std::abs(cx) <= 2 + (cy + 1) / 2) || Ring(cx, cy + 3, 2, 4);
    }
    if (glyph == "star") {
        return (std::abs(cx) + std::abs(cy) <= 3) || (cx == 0 && std::abs(cy) <= 6) ||
               (cy == 0 && std::abs(cx) <= 6);
    }
    if (glyph == "bounce") {
        // Shifting by 6 keeps x at zero or above within the glyph, so the remainder repeats
        // evenly. The path starts at y = -4 for x = 0, falls to 5 at x = 3 and is back at -4 for x
        // = 6.
        const int x = cx + 6;
        const int y = 5 - std::abs((x % 6) - 3) * 3;
        return cx >= -6 && cx <= 6 && (cy == y || cy == 6);
    }
    if (glyph == "down") {
        return (cx == 0 && cy >= -6 && cy <= 4) || (cy >= 1 && cy <= 5 && std::abs(cx) == 5 - cy + 1);
    }
    if (glyph == "trail") {
        // The dots sit on even columns and sink to the left: cx = -2 gives cy = 1, -4 gives 2 and
        // -6 gives 3.
        return (Disc(cx - 4, cy + 3, 3)) || (cy == 1 - cx / 3 && cx < 2 && cx > -7 && cx % 2 == 0);
    }
    if (glyph == "drop") {
        return (Disc(cx, cy - 2, 9)) || (cy < -1 && std::abs(cx) <= (cy + 6) / 2);
    }
    if (glyph == "bolt") {
        // The upper stroke runs from cx = 4 down to 1 and the lower from -1 to -4; the bar at cy =
        // 0 bridges the jump between them.
        return (cx == 1 - cy / 2 && cy >= -6 && cy <= 0) || (cy == 0 && cx >= -2 && cx <= 2) ||
               (cx == -1 - cy / 2 && cy >= 0 && cy <= 6);
    }
    if (glyph == "burst") {
        return Disc(cx, cy, 5) ||
               ((cx == 0 || cy == 0 || std::abs(cx) == std::abs(cy)) && Ring(cx, cy, 16, 40));
    }
    if (glyph == "hand") {
        return (cy >= -1 && cy <= 5 && std::abs(cx) <= 3) ||
               (cy < -1 && cy >= -5 && (cx == -3 || cx == -1 || cx == 1 || cx == 3));
    }
    if (glyph == "glow") {
        return Disc(cx, cy, 6) ||
               (Ring(cx, cy, 20, 30) && (cx == 0 || cy == 0 || std::abs(cx) == std::abs(cy)));
    }
    if (glyph == "narrow") {
        // Left of the centre two lines close in, |cy| = 3 at cx = -6, 2 at -3 and 1 at -1, and
        // from cx = 0 they go on as one.
        return (std::abs(cy) == std::abs(cx) / 3 + 1 && cx <= 6 && cx >= -6 && cx < 0) ||
               (cy == 0 && cx >= 0 && cx <= 6);
    }
    if (glyph == "hourglass") {
        return std::abs(cy) <= 5 && (std::abs(cx) == std::abs(cy) || std::abs(cy) == 5) && std::abs(cx) <= 4;
    }
    if (glyph == "seek") {
        return Ring(cx, cy, 12, 20) || Disc(cx, cy, 1) ||
               (cx == 0 && std::abs(cy) >= 5 && std::abs(cy) <= 6) ||
               (cy == 0 && std::abs(cx) >= 5 && std::abs(cx) <= 6);
    }
    if (glyph == "blood") {
        return Disc(cx - 2, cy + 1, 5) || Disc(cx + 3, cy - 3, 2) || Disc(cx + 2, cy + 4, 1);
    }
    if (glyph == "recoil") {
        return (cy == 0 && cx >= -2 && cx <= 6) || (std::abs(cy) == cx + 6 && cx <= -3 && cx >= -6);
    }
    if (glyph == "shell") {
        // Weighting cy squared by 4 makes the ellipse twice as wide as high; the second test
        // hollows it out.
        return cy * cy * 4 + cx * cx <= 24 && !(cy * cy * 4 + cx * cx <= 6);
    }
    if (glyph == "cast2" || glyph == "cast3" || glyph == "cast4") {
        // The count is read from the last character of the name, so it has to be a single digit.
        const int n = glyph.back() - '0';
        for (int i = 0; i < n; ++i) {
            // Spaces the arrows four rows apart about the centre. The last term shifts even counts
            // by two rows: n = 2 gives -2 and 2, n = 3 gives -4, 0 and 4.
            const int y = (i - (n - 1) / 2) * 4 - ((n - 1) % 2) * 2;
            // The middle row of an arrow reaches cx = 5 and the rows beside it 3, which makes the
            // pointed tip.
            if (cy >= y - 1 && cy <= y + 1 && cx >= -5 && cx <= 3 - std::abs(cy - y) * 2 + 2) {
                return true;
            }
        }
        return false;
    }
    if (glyph == "scatter") {
        // Dots fall on every third column, and the remainder test thins them: one at cx = -2 (cy =
        // -1), two at cx = 1 (-1 and 2), three at cx = 4 (-4, -1 and 2).
        return (cx == -5 && cy == 0) ||
               ((cx + 5) % 3 == 0 && cx > -5 && std::abs(cy) <= (cx + 5) / 2 && (cy * 7 + cx) % 3 == 0);
    }
    if (glyph == "fan") {
        // The minus applies before the division, and rounding toward zero makes the upper ray an
        // exact mirror of the lower: -3 / 2 is -1 where 3 / 2 is 1.
        return (cx >= -5 && cx <= 5) && (cy == 0 || cy == (cx + 5) / 2 || cy == -(cx + 5) / 2) && cx >= -5;
    }
    if (glyph == "spray") {
        // With k = (cx + 5) / 2, column k holds k + 1 dots two rows apart, because cy must have
        // the parity of k: one at cx = -5, two at -3, three at -1.
        return cx >= -5 && cx <= 5 && (cx + 5) % 2 == 0 && std::abs(cy) <= (cx + 5) / 2 &&
               (cy + (cx + 5) / 2) % 2 == 0;
    }
    if (glyph == "coat") {
        return (cy >= 2 && cy <= 4 && std::abs(cx) <= 6) || (Disc(cx, cy + 2, 5) && cy < 0);
    }
    if (glyph == "echo") {
        return Ring(cx + 2, cy, 4, 8) || (Ring(cx - 1, cy, 20, 30) && cx > 0);
    }
    if (glyph == "recall") {
        // The upper right quarter is cut out of the ring, and two short strokes meeting at (3, -4)
        // form the arrowhead at the gap.
        return (Ring(cx, cy, 12, 24) && !(cx > 0 && cy < 0)) || (cy == -4 && cx >= 0 && cx <= 3) ||
               (cx == 3 && cy >= -4 && cy <= -1);
    }
    if (glyph == "mana") {
        // Counting cy at two thirds stretches the diamond upright: it is 4 cells wide either side
        // at cy = 0, 2 at cy = 3 and a point at cy = 6.
        return std::abs(cx) + std::abs(cy) * 2 / 3 <= 4 && std::abs(cy) <= 6;
    }
    if (glyph == "flare") {
        return Disc(cx, cy, 4) || ((cx == 0 || cy == 0) && std::abs(cx) + std::abs(cy) <= 6);
    }
    if (glyph == "steady") {
        return (std::abs(cx) <= 6 && cy == 0) || (std::abs(cy) <= 6 && cx == 0) || Ring(cx, cy, 14, 22);
    }
    if (glyph == "well") {
        return (cy >= 1 && cy <= 5 && (std::abs(cx) == 5 || cy == 5) && std::abs(cx) <= 5) ||
               (std::abs(cx) + std::abs(cy + 2) * 2 / 3 <= 2);
    }
    if (glyph == "bricks") {
        return std::abs(cx) <= 6 && std::abs(cy) <= 4 && cy % 3 != 2 && (cx + (cy / 3 + 2) * 3 + 20) % 6 != 0;
    }
    if (glyph == "hook") {
        return (cx == 2 && cy >= -6 && cy <= 3) || (cy == 4 && cx >= -2 && cx <= 1) ||
               (cx == -3 && cy >= 1 && cy <= 3) || (cy == -6 && cx >= 2 && cx <= 4);
    }
    if (glyph == "word") {
        // A grain over a line of sand: what the spoken word turns the ground into.
        const bool line = (cy == -4 || cy == 0) && std::abs(cx) <= 5 && (cx + 6) % 4 != 3;
        // The heap widens from 4 to 6 cells either side as cy goes from 3 to 5, and the parity
        // test leaves it chequered like loose grains.
        return line || (cy >= 3 && cy <= 5 && std::abs(cx) <= cy + 1 && (cx + cy) % 2 == 0);
    }
    // A name that matches none of the shapes gets a plain disc, so a misspelt glyph in the table
    // still draws an icon and raises no error.
    return Disc(cx, cy, 9);
}

// Cards may share a glyph and differ in colour alone, as fire_trail and water_trail do.
struct Card
{
    // The bare file name; main adds the folder and the extension.
    const char* file;
    Kind kind;
    // Must equal one of the names tested in Glyph.
    const char* glyph;
    Colour colour;
};

// The table is built on the first call and lives until the program ends, so the returned reference
// stays valid.
const std::vector<Card>& Cards()
{
    static const std::vector<Card> kCards = {
        {"firebolt", Kind::kProjectile, "flame", {0xff, 0x90, 0x30}},
        {"bouncing_pebble", Kind::kProjectile, "pebble", {0xd8, 0xc8, 0xa0}},
        {"wave_bolt", Kind::kProjectile, "wave", {0x80, 0xff, 0xb8}},
        {"black_hole", Kind::kProjectile, "hole", {0xa0, 0x50, 0xe0}},
        {"ground_eater", Kind::kProjectile, "eater", {0xc8, 0xff, 0x60}},
        {"trigger_bolt", Kind::kProjectile, "trigger", {0xff, 0xe8, 0x80}},
        {"timer_bolt", Kind::kProjectile, "timer", {0xff, 0xe8, 0x80}},
        {"death_orb", Kind::kProjectile, "skull", {0xe8, 0xd8, 0xff}},
        {"scorching_field", Kind::kStatic, "field", {0xff, 0x70, 0x30}},
        {"levitation_field", Kind::kStatic, "float", {0xd0, 0xe8, 0xff}},
        {"xray_flash", Kind::kStatic, "eye", {0xb0, 0xff, 0xe0}},
        {"frost_field", Kind::kStatic, "snowflake", {0xc0, 0xe8, 0xff}},
        {"blast_ring", Kind::kStatic, "blast", {0xff, 0x60, 0x40}},
        {"speed_up", Kind::kModifier, "chevrons", {0xe0, 0xff, 0xe0}},
        {"heavy_shot", Kind::kModifier, "weight", {0xb0, 0xb0, 0xb8}},
        {"critical_edge", Kind::kModifier, "star", {0xff, 0xff, 0x90}},
        {"bounce", Kind::kModifier, "bounce", {0x90, 0xe0, 0xff}},
        {"heavy_fall", Kind::kModifier, "down", {0xc0, 0xa0, 0x80}},
        {"fire_trail", Kind::kModifier, "trail", {0xff, 0x80, 0x30}},
        {"water_trail", Kind::kModifier, "trail", {0x50, 0x90, 0xff}},
        {"lightning_charge", Kind::kModifier, "bolt", {0xc0, 0xe0, 0xff}},
        {"explosive_tip", Kind::kModifier, "burst", {0xff, 0xa0, 0x40}},
        {"burning_touch", Kind::kModifier, "flame", {0xff, 0x50, 0x20}},
        {"freezing_touch", Kind::kModifier, "snowflake", {0x90, 0xd0, 0xff}},
        {"glow", Kind::kModifier, "glow", {0xff, 0xf0, 0xb0}},
        {"wavering", Kind::kModifier, "wave", {0xd0, 0xff, 0xd0}},
        {"narrow_aim", Kind::kModifier, "narrow", {0xe0, 0xe0, 0xe0}},
        {"quick_cast", Kind::kModifier, "hourglass", {0xff, 0xe0, 0xa0}},
        {"homing_charge", Kind::kModifier, "seek", {0xd0, 0x80, 0xff}},
        {"bloodletting", Kind::kModifier, "blood", {0xd0, 0x20, 0x20}},
        {"recoil_blast", Kind::kModifier, "recoil", {0xff, 0xc0, 0x80}},
        {"glowing_shell", Kind::kModifier, "shell", {0xff, 0xd8, 0x60}},
        {"mason_link", Kind::kModifier, "bricks", {0xc0, 0x60, 0x40}},
        {"double_cast", Kind::kDrawMany, "cast2", {0xff, 0xf0, 0xc0}},
        {"triple_cast", Kind::kDrawMany, "cast3", {0xff, 0xf0, 0xc0}},
        {"scatter_cast", Kind::kDrawMany, "scatter", {0xff, 0xf0, 0xc0}},
        {"fan_cast", Kind::kDrawMany, "fan", {0xff, 0xf0, 0xc0}},
        {"water_spray", Kind::kMaterial, "spray", {0x50, 0x90, 0xff}},
        {"oil_spray", Kind::kMaterial, "spray", {0x90, 0x70, 0x50}},
        {"acid_coating", Kind::kMaterial, "coat", {0x90, 0xff, 0x20}},
        {"echo", Kind::kOther, "echo", {0xe0, 0xe0, 0xff}},
        {"recall", Kind::kOther, "recall", {0xe0, 0xe0, 0xff}},
        {"mana_surge", Kind::kUtility, "mana", {0x60, 0xa0, 0xff}},
        {"flare", Kind::kUtility, "flare", {0xff, 0xf8, 0xd0}},
        {"rope_hook", Kind::kUtility, "hook", {0xb0, 0xb0, 0xb8}},
        {"sand_word", Kind::kUtility, "word", {0xe8, 0xd0, 0x80}},
        {"steady_hand", Kind::kPassive, "steady", {0xe8, 0xd0, 0xff}},
        {"mana_well", Kind::kPassive, "well", {0x70, 0xb0, 0xff}},
    };
    return kCards;
}

uint32_t Icon(int x, int y, const Card& card)
{
    // The outermost pixels are tested first, because a pixel such as (0, 1) also meets the next
    // condition and would otherwise turn dark.
    if (x == 0 || y == 0 || x == 15 || y == 15) {
        const Colour f = FrameColour(card.kind);
        return Rgba(f.r, f.g, f.b);
    }
    if (x == 1 || y == 1 || x == 14 || y == 14) {
        return Rgba(0x20, 0x1a, 0x16);
    }
    // Here x and y run from 2 to 13, so subtracting 8 gives the -6 to 5 that the glyphs are drawn
    // for.
    return Glyph(card.glyph, x - 8, y - 8) ? Rgba(card.colour.r, card.colour.g, card.colour.b)
                                           : Rgba(0x30, 0x28, 0x22);
}

// [SECTION] Projectile glows

uint32_t Glow(int x, int y, int w, int h, Colour c)
{
    // The centre lies midway between the first and last pixel, and dividing by cx + 0.5, half the
    // width, scales the picture to a unit circle. Non-square sizes thus give an ellipse: the
    // corner of a 6 x 4 glow is at d = 1.12 and stays clear.
    const float cx = (static_cast<float>(w) - 1.0f) * 0.5f;
    const float cy = (static_cast<float>(h) - 1.0f) * 0.5f;
    const float dx = (static_cast<float>(x) - cx) / (cx + 0.5f);
    const float dy = (static_cast<float>(y) - cy) / (cy + 0.5f);
    const float d = std::sqrt(dx * dx + dy * dy);
    if (d >= 1.0f) {
        return 0;
    }
    const float core = 1.0f - d;
    // Whitening falls off with the square of the distance, while opacity stays full up to d = 0.5
    // and then drops evenly. At d = 0.75 the core is 0.25, which adds 12 to each channel and gives
    // an alpha of 127.
    const int white = static_cast<int>(core * core * 200.0f);
    return Rgba(std::min(255, c.r + white), std::min(255, c.g + white), std::min(255, c.b + white),
                static_cast<int>(255.0f * std::min(1.0f, core * 2.0f)));
}

uint32_t BlackHole(int x, int y)
{
    // 4.5 is the centre of the 10 x 10 picture WriteGlows asks for; the two have to change
    // together.
    const float dx = static_cast<float>(x) - 4.5f;
    const float dy = static_cast<float>(y) - 4.5f;
    const float d = std::sqrt(dx * dx + dy * dy);
    if (d > 5.0f) {
        return 0;
    }
    if (d < 3.0f) {
        return Rgba(0x08, 0x02, 0x10);
    }
    // The rim is strongest at d = 4 and weakens toward 3 and 5, but keeps at least a fifth of full
    // opacity so that its edge remains visible.
    const float rim = 1.0f - std::abs(d - 4.0f);
    return Rgba(0x90, 0x40, 0xe0, static_cast<int>(255.0f * std::max(0.2f, rim)));
}

uint32_t LevitationRing(int x, int y)
{
    const float dx = static_cast<float>(x) - 7.5f;
    const float dy = static_cast<float>(y) - 7.5f;
    // A ring of radius 6.5 that fades out within one pixel on either side, centred for a 16 x 16
    // picture. Pixel (14, 7) lies at 6.52 and gets an alpha of 196.
    const float rim = 1.0f - std::abs(std::sqrt(dx * dx + dy * dy) - 6.5f);
    return rim <= 0.0f ? 0 : Rgba(0xd8, 0xf0, 0xff, static_cast<int>(200.0f * rim));
}

struct GlowFile
{
    const char* file;
    // The size goes both to the PNG writer and to Glow, which derives its centre from it.
    int w;
    int h;
    Colour colour;
};

// The folder must end in a slash, because file names are appended to it directly.
bool WriteGlows(const std::string& deck)
{
    static const GlowFile kGlows[] = {
        {"firebolt", 6, 4, {0xff, 0x80, 0x20}},      {"pebble", 4, 4, {0xb0, 0xa0, 0x80}},
        {"wave_bolt", 5, 3, {0x60, 0xff, 0xa0}},     {"ground_eater", 5, 5, {0xb0, 0xff, 0x40}},
        {"trigger_bolt", 6, 3, {0xff, 0xe0, 0x60}},  {"death_orb", 7, 7, {0xd8, 0xc0, 0xff}},
        {"blast_ring", 6, 6, {0xff, 0x50, 0x30}},    {"flare", 5, 5, {0xff, 0xf0, 0xc0}},
        {"glowing_shell", 7, 3, {0xff, 0xd0, 0x40}},
    };
    bool ok = true;
    for (const GlowFile& g : kGlows) {
        // &= evaluates the call even when ok is already false, so one failed file does not keep
        // the others from being written.
        ok &= WritePixelPng(deck + g.file + ".png", g.w, g.h,
                            [&g](int x, int y) { return Glow(x, y, g.w, g.h, g.colour); });
    }
    ok &= WritePixelPng(deck + "black_hole.png", 10, 10, BlackHole);
    ok &= WritePixelPng(deck + "levitation_field.png", 16, 16, LevitationRing);
    return ok;
}

// [SECTION] Found wands

struct WandLook
{
    // Completes the file name and also selects the branch in FoundWand.
    const char* kind;
    Colour shaft;
    Colour head;
};

uint32_t FoundWand(int x, int y, const WandLook& w)
{
    // As a std::string, so that == below compares the text and not the pointers.
    const std::string kind = w.kind;
    const uint32_t shaft = Rgba(w.shaft.r, w.shaft.g, w.shaft.b);
    // Multiplying before dividing keeps the fraction: 74 * 3 / 4 is 55, while 3 / 4 alone would be
    // 0 in whole numbers.
    const uint32_t dark = Rgba(w.shaft.r * 3 / 4, w.shaft.g * 3 / 4, w.shaft.b * 3 / 4);
    const uint32_t head = Rgba(w.head.r, w.head.g, w.head.b);
    const bool grip = x < 3 && y >= 1 && y <= 3;
    if (kind == "twig") {
        // The bud is a cross: three pixels high in column 11, one in columns 10 and 12.
        if (x >= 10 && x <= 12 && std::abs(y - 2) <= (x == 11 ? 1 : 0)) {
            return head;
        }
        // The conditional applies to the whole || chain, so shaft, knot and grip share the bands,
        // dark in columns 0, 4 and 8.
        return (y == 2 && x < 10) || (y == 1 && x == 6) || grip ? (x % 4 == 0 ? dark : shaft) : 0;
    }
    if (kind == "needle") {
        if (x >= 8) {
            return y == 2 ? head : 0;
        }
        return y == 2 || (grip && y != 2 && x < 2) ? shaft : 0;
    }
    if (kind == "staff") {
        const int dx = x - 11;
        const int dy = y - 2;
        // The sum is at most 2 inside the 3 x 3 block round (11, 2) and at least 4 outside it, so
        // the orb is that whole block with a white middle pixel.
        if (dx * dx + dy * dy <= 3) {
            return dx * dx + dy * dy == 0 ? Rgba(255, 255, 255) : head;
        }
        return (y == 2 && x < 10) || grip ? (x % 3 == 0 ? dark : shaft) : 0;
    }
    if (kind == "forked") {
        if (x >= 9 && (y == 0 || y == 4) && x <= 13) {
            return head;
        }
        // The crossbar in column 9 joins the prongs of rows 0 and 4 to the shaft, which ends in
        // column 8.
        if (x == 9 && y >= 0 && y <= 4) {
            return head;
        }
        return (y == 2 && x < 9) || grip ? shaft : 0;
    }
    if (kind == "seeker") {
        // An eye in a ring at the head of a dark, knotted shaft.
        const int dx = x - 11;
        const int dy = y - 2;
        const int d = dx * dx + dy * dy;
        // From the inside out: a dark pupil at d = 0, its four neighbours white, then the head
        // colour up to d = 4, which fills the height of the picture.
        if (d <= 4) {
            return d == 0 ? Rgba(0x20, 0x10, 0x30) : (d <= 1 ? Rgba(255, 255, 255) : head);
        }
        return (y == 2 && x < 9) || (y == 1 && x == 5) || (y == 3 && x == 7) || grip
                   ? (x % 2 == 0 ? dark : shaft)
                   : 0;
    }
    // The burst wand: a thick grip and three gems along its head.
    if (x >= 8 && x <= 13 && y >= 1 && y <= 3) {
        // The gems are single pixels in columns 9, 11 and 13 of the middle row, set in the dark
        // shade of the shaft.
        return (x % 2 == 1 && y == 2) ? head : dark;
    }
    return y >= 1 && y <= 3 && x < 8 ? (x % 3 == 0 ? dark : shaft) : 0;
}

// Like WriteGlows, it needs a folder ending in a slash and tries all the wands even after a
// failure.
bool WriteWands(const std::string& items)
{
    static const WandLook kWands[] = {
        {"twig", {0x7a, 0x52, 0x2a}, {0x70, 0xe0, 0x60}},  {"needle", {0x60, 0x60, 0x68}, {0xe0, 0xe8, 0xff}},
        {"staff", {0x4a, 0x30, 0x20}, {0x60, 0xa0, 0xff}}, {"forked", {0x8a, 0x60, 0x30}, {0xff, 0xd0, 0x50}},
        {"burst", {0x50, 0x40, 0x50}, {0xff, 0x50, 0x70}}, {"seeker", {0x3a, 0x2a, 0x3e}, {0xd0, 0x60, 0xff}},
    };
    bool ok = true;
    for (const WandLook& w : kWands) {
        ok &= WritePixelPng(items + "wand_" + w.kind + ".png", 14, 5,
                            [&w](int x, int y) { return FoundWand(x, y, w); });
    }
    return ok;
}

} // namespace

// Returns 2 for a wrong argument count, before anything is written, and 1 if at least one picture
// failed.
int main(int argc, char** argv)
{
    if (argc != 2) {
        std::fprintf(stderr, "usage: make_card_icons <data folder>\n");
        return 2;
    }
    const std::string data = argv[1];
    bool ok = true;
    for (const Card& card : Cards()) {
        ok &= WritePixelPng(data + "/ui_gfx/gun_actions/" + card.file + ".png", 16, 16,
                            [&card](int x, int y) { return Icon(x, y, card); });
    }
    ok &= WriteGlows(data + "/entities/projectiles/deck/");
    ok &= WriteWands(data + "/entities/items/");
    return ok ? 0 : 1;
}
