// Colours: a material's wang colour places it, transparent clears the cell (the scenes clean their area)
// and kKeep leaves the world's own cell, so a scene only touches what it is about.

#include "make_pixel_scene_images/start_scenes.h"
#include "make_pixel_scene_images/scene_colours.h"

#include "common/pixel_png.h"

#include <algorithm>
#include <cstdint>
#include <cstdlib>

namespace {

const uint32_t kKeep = Rgba(0x40, 0x40, 0x40);
const uint32_t kOil = Rgba(0x3d, 0x2b, 0x1f);
const uint32_t kFire = Rgba(0xff, 0x6a, 0x00);
const uint32_t kGas = Rgba(0xb0, 0x5a, 0xd8);
const uint32_t kAlcohol = Rgba(0xe8, 0xd5, 0xa0);
const uint32_t kFungi = Rgba(0xaa, 0x3e, 0xec);
const uint32_t kHealing = Rgba(0xff, 0x6a, 0xb4);

// The hills' ground line lies between these rows where the start places sit; everything opened above
// it is sky anyway, and what lies under it is kept or walled.
constexpr int kGroundTop = -112;

// The shaft, at x 14: a rock-lined well from the ground down into the caverns under the hills. Walls four
// cells thick, sixteen open between them. At the foot the last rows are open under the walls too, into
// the cave below, and each wall's underside rises three rows a column towards the well: a player who
// walks in under a wall where the cave's floor lies high finds head room at the wall's inner side, and
// flying up it slips along the slope back into the well (at one row a column a walker pressing on under
// the wall was held at its inner corner).
// Three thin ledges break the way down, on alternate sides, ten columns wide, so that a six-column gap
// beside each lets a walker step off onto the next: no drop from the mouth to the last ledge is more
// than 50 rows, under the height a fall starts to hurt from (70), and whoever simply walks in lands on
// the first. The teleport pad's target, (26, 10), lies over the last.
constexpr int kShaftY = -140;
constexpr int kShaftW = 24;
constexpr int kShaftH = 180;
constexpr int kShaftWall = 4;
constexpr int kShaftFootOpen = 6;  // rows open under the walls' outer columns
constexpr int kShaftFootBevel = 3; // rows each wall's underside rises a column towards the well
constexpr int kLedgeW = 10;
constexpr int kLedgeRows = 3;

struct ShaftLedge
{
    int top; // world row of its top
    bool west;
};
constexpr ShaftLedge kShaftLedges[] = {{-58, true}, {-12, false}, {30, true}};

bool InShaftLedge(int x, int wy)
{
    for (const ShaftLedge& ledge : kShaftLedges) {
        const bool beside = ledge.west ? x < kShaftWall + kLedgeW : x >= kShaftW - kShaftWall - kLedgeW;
        if (beside && wy >= ledge.top && wy < ledge.top + kLedgeRows) {
            return true;
        }
    }
    return false;
}

uint32_t ShaftPixel(int x, int y)
{
    const int wy = kShaftY + y;
    const int from_outside = std::min(x, kShaftW - 1 - x);
    if (InShaftLedge(x, wy)) {
        return kRock;
    }
    if (from_outside >= kShaftWall || wy < kGroundTop + 4) {
        return 0;
    }
    const int lowest_rock = kShaftH - 1 - kShaftFootOpen - kShaftFootBevel * from_outside;
    return y <= lowest_rock ? kRock : 0;
}

// The camp: a rock bowl of oil with coal under it, alight on top under a cleared sky; to its right a pond
// in a rock basin with a bank of loose sand sloping into it from the rising ground, a rock ramp up the
// bank and a rock ledge on its top.
constexpr int kCampX = 44;
constexpr int kCampY = -200;
constexpr int kCampW = 136;
constexpr int kCampH = 120;
// Above this row the camp only clears the sky over the oil pit: where the hill stands higher, its
// soil hung over the pit and fell in, burying the oil.
constexpr int kCampTop = -140;

// The depth of a bowl below its brim at column x: a parabola across [left, right].
int BowlDepth(int x, int left, int right, int depth)
{
    const int half = (right - left) / 2;
    const int d = x - (left + half);
    return depth * (half * half - d * d) / (half * half);
}

uint32_t FirePitPixel(int wx, int wy)
{
    constexpr int kLeft = 50;
    constexpr int kRight = 76;
    constexpr int kBrim = -104;
    if (wy < kBrim - 2) {
        return 0;
    }
    if (wx < kLeft + 3 || wx > kRight - 3) {
        // The rim stands two cells proud of the brim and reaches as deep as the bowl's shell.
        return wy < kBrim + 4 ? kRock : kKeep;
    }
    const int depth = BowlDepth(wx, kLeft + 3, kRight - 3, 18);
    if (wy < kBrim) {
        return 0;
    }
    if (wy == kBrim) {
        return kFire;
    }
    // Flames set among the oil's top rows are held there by the oil round them: a row of fire over the oil
    // rose away within a few frames and in some worlds lit too little of the top to keep it alight.
    if (wy <= kBrim + 2 && wy <= kBrim + depth - 2 && (wx + wy) % 2 == 0) {
        return kFire;
    }
    if (wy <= kBrim + depth - 2) {
        return kOil;
    }
    if (wy <= kBrim + depth) {
        return kCoal;
    }
    return wy <= kBrim + depth + 3 ? kRock : kKeep;
}

uint32_t PondPixel(int wx, int wy)
{
    constexpr int kLeft = 88;
    constexpr int kRight = 140;
    constexpr int kLevel = -106;
    const int depth = BowlDepth(wx, kLeft, kRight, 16);
    if (wy < kLevel) {
        return 0;
    }
    if (wy <= kLevel + depth - 3) {
        return kWater;
    }
    return wy <= kLevel + depth + 1 ? kRock : kKeep;
}

// A flat rock ledge with a lip at either end over the top of the bank, where the flasks west of the
// start lie (data/entities/start_items.xml): on the bare slope a flask rolled down into the pond within
// seconds of the start.
constexpr int kLedgeLeft = 144;
constexpr int kLedgeRight = 163;
constexpr int kLedgeFloor = -116;
// From the pond's floor by its east end to the ledge a rock ramp, three rows thick, climbs to the top of
// the ledge's west lip two rows and then one a column, as a walker steps, under the pond's water at its
// foot and over the bank's loose sand further up: over the bare sand the ledge's west face stood six
// rows high, a wall to a walker coming back out of the pond.
constexpr int kLedgeRampLeft = 131;
constexpr int kPondRight = 136;

uint32_t LedgeRampPixel(int wx, int wy)
{
    const int from_lip = kLedgeLeft - wx;
    const int top = kLedgeFloor - 2 + from_lip + from_lip / 2;
    if (wy >= top && wy <= top + 2) {
        return kRock;
    }
    if (wx <= kPondRight) {
        return PondPixel(wx, wy);
    }
    if (wy < top) {
        return 0;
    }
    return wy < -100 ? kSand : kKeep;
}

uint32_t LedgePixel(int wx, int wy)
{
    const bool lip = wx < kLedgeLeft + 2 || wx > kLedgeRight - 2;
    if (wy < (lip ? kLedgeFloor - 2 : kLedgeFloor)) {
        return 0;
    }
    if (wy <= kLedgeFloor + 2) {
        return kRock;
    }
    return wx < 160 && wy < -100 ? kSand : kKeep;
}

uint32_t CampPixel(int x, int y)
{
    const int wx = kCampX + x;
    const int wy = kCampY + y;
    if (wx >= 50 && wx <= 76) {
        return FirePitPixel(wx, wy);
    }
    if (wy < kCampTop) {
        return kKeep;
    }
    if (wx >= kLedgeRampLeft && wx < kLedgeLeft) {
        return LedgeRampPixel(wx, wy);
    }
    if (wx >= 88 && wx <= kPondRight) {
        return PondPixel(wx, wy);
    }
    if (wx >= kLedgeLeft && wx <= kLedgeRight) {
        return LedgePixel(wx, wy);
    }
    return kKeep;
}

// A pocket of flammable gas sealed in rock under the hill beside the start, at (164, -98).
constexpr int kGasW = 72;
constexpr int kGasH = 18;

uint32_t GasPocketPixel(int x, int y)
{
    // An oval cavity with a rock shell three cells thick; the rest is left to the hill.
    const int cx = kGasW / 2;
    const int cy = kGasH / 2;
    const int dx = std::abs(x - cx);
    const int dy = std::abs(y - cy);
    const int shell = dx * dx * 36 / (cx * cx) + dy * dy * 36 / (cy * cy);
    const int cavity = dx * dx * 36 / ((cx - 3) * (cx - 3)) + dy * dy * 36 / ((cy - 3) * (cy - 3));
    if (cavity <= 36) {
        return kGas;
    }
    return shell <= 36 ? kRock : kKeep;
}

// The spring west of the shaft, at (-100, -120), off the ways walkers take from the start: a shallow
// rock basin of alcohol to wade into and drink from, crouching, and on its west bank a heap of fungi.
constexpr int kSpringX = -100;
constexpr int kSpringY = -120;
constexpr int kSpringW = 36;
constexpr int kSpringH = 22;
constexpr int kSpringBank = 10; // columns of fungi before the basin

uint32_t SpringPixel(int x, int y)
{
    constexpr int kLevel = -108;
    const int wy = kSpringY + y;
    if (x >= kSpringBank) {
        const int depth = BowlDepth(x, kSpringBank, kSpringW - 1, 8);
        if (wy < kLevel) {
            return 0;
        }
        if (wy <= kLevel + depth - 2) {
            return kAlcohol;
        }
        return wy <= kLevel + depth + 2 ? kRock : kKeep;
    }
    const int top = -113 + std::abs(x - kSpringBank / 2) / 2;
    if (wy < top) {
        return 0;
    }
    return wy < -104 ? kFungi : kKeep;
}

// The healing basin west of the spring, at (-142, -120): a rock bowl of the healing liquid a player can
// stand in, holding about 150 cells, more than the bomb wand needs to drink it and double its card's uses.
constexpr int kBasinW = 36;
constexpr int kBasinH = 22;

uint32_t BasinPixel(int x, int y)
{
    constexpr int kLevel = -109;
    const int wy = -120 + y;
    const int depth = BowlDepth(x, 0, kBasinW - 1, 10);
    if (wy < kLevel) {
        return 0;
    }
    if (wy <= kLevel + depth - 3) {
        return kHealing;
    }
    return wy <= kLevel + depth + 2 ? kRock : kKeep;
}

// The gantry east of the start, its posts at x 300 and 360: a brick beam high over the ground (88 cells
// above the hills' ground line, so that walkers and fliers pass under it) that a rope and a banner hang
// from, over a level floor of rock at row -120 between the posts for the yard's barrels to stand on: on
// the hills' own slopes, at another height in each world, the barrels rolled into each other and the
// board (and they sink into placed soil). Either side of the floor a ramp of 24 columns, a row a column,
// meets the world's ground wherever it lies within 24 rows of the floor: a steeper ramp, where the
// hills' bumps met it, rose more than a walker steps. The posts are drawn behind the world
// (gantry_background.png), so they stand in the ground without blocking it.
constexpr int kGantryY = -200;
constexpr int kGantryW = 112;
constexpr int kGantryH = 110;
constexpr int kGantryRamp = 24;
constexpr int kGantryFloor = -120;
constexpr int kGantryPostW = 4;
const uint32_t kBrick = Rgba(0xa0, 0x4a, 0x32);

uint32_t GantryPixel(int x, int y)
{
    const bool beam = x >= kGantryRamp && x < kGantryW - kGantryRamp;
    if (y < 4) {
        return beam ? kBrick : kKeep;
    }
    // Cells from the floor: 0 over the floor, growing by one a column along each ramp.
    const int band = beam ? 0 : (x < kGantryRamp ? kGantryRamp - x : x - (kGantryW - kGantryRamp - 1));
    const int wy = kGantryY + y;
    if (wy < kGantryFloor - band) {
        return 0;
    }
    return wy >= kGantryFloor + band ? kRock : kKeep;
}

uint32_t GantryBackgroundPixel(int x, int y)
{
    const int left = kGantryRamp;
    const int right = kGantryW - kGantryRamp - kGantryPostW;
    const bool post = (x >= left && x < left + kGantryPostW) || (x >= right && x < right + kGantryPostW);
    if (!post || y < 4) {
        return 0;
    }
    return (y % 6 == 0) ? Rgba(96, 44, 30) : Rgba(150, 70, 48);
}

// The torch niche under the start's ground west of the gantry, at (255, -111): a hollow walled in rock
// three cells thick, where the wake-up intro's torch stand (7 x 26, put at (270, -90)) stands free on
// the floor's top, row -77, with air above its bowl for the fire. Its roof lies under the hills' ground
// line, so walkers pass over it; the rock keeps the soil above from falling in. Drawn after the gantry,
// whose west ramp reaches into it.
constexpr int kNicheW = 31;
constexpr int kNicheH = 37;
constexpr int kNicheShell = 3;

uint32_t TorchNichePixel(int x, int y)
{
    const bool inside = x >= kNicheShell && x < kNicheW - kNicheShell && y >= kNicheShell &&
                        y < kNicheH - kNicheShell;
    return inside ? 0 : kRock;
}

// The banks of the cuts west of the start and at the camp, over (-172, -150) to (89, -101): loose soil the
// scenes leave standing beside a cut as a wall slides into it, and the turf that grew on top of it, which
// is static, was left hanging in the air (a strip at head height on the oil pit's west rim held a player
// walking west). Beside each rim the soil is cut back to a slope of a row a column, on which it stands,
// and over the healing basin and the spring, whose pictures begin under the hills' ground line there,
// the ground above them is cleared. Drawn after the scenes it trims; everything else is the world's.
constexpr int kBanksX = -172;
constexpr int kBanksY = -150;
constexpr int kBanksW = 262;
constexpr int kBanksH = 50;
// Columns beside a rim that its bank trims: the hills' ground near the start lies less than this many rows
// above the rims.
constexpr int kBankReach = 30;
constexpr int kBasinAndSpringTop = -120;

struct CutRim
{
    int x;       // world column of the rim
    int top;     // world row of the rim's top: the cut is open above it
    int outward; // -1: the bank lies west of the rim, +1: east
};
constexpr CutRim kCutRims[] = {
    {-142, -109, -1}, {-107, -109, 1}, // the healing basin's rock bowl
    {-100, -111, -1}, {-65, -108, 1},  // the spring: the top of its fungi, its rock bowl
    {14, -108, -1},   {37, -108, 1},   // the shaft's walls
    {50, -106, -1},   {76, -106, 1},   // the oil pit's rims
    {88, -106, -1},                    // the pond's west rim
};

uint32_t BanksPixel(int x, int y)
{
    const int wx = kBanksX + x;
    const int wy = kBanksY + y;
    const bool over_basin = wx >= -142 && wx <= -107;
    const bool over_spring = wx >= -100 && wx <= -65;
    if (wy < kBasinAndSpringTop && (over_basin || over_spring)) {
        return 0;
    }
    for (const CutRim& rim : kCutRims) {
        const int d = (wx - rim.x) * rim.outward;
        if (d >= 1 && d <= kBankReach && wy < rim.top - d) {
            return 0;
        }
    }
    return kKeep;
}

} // namespace

bool WriteStartScenes(const std::string& scenes)
{
    bool ok = WritePixelPng(scenes + "shaft.png", kShaftW, kShaftH, ShaftPixel);
    ok = WritePixelPng(scenes + "camp.png", kCampW, kCampH, CampPixel) && ok;
    ok = WritePixelPng(scenes + "gas_pocket.png", kGasW, kGasH, GasPocketPixel) && ok;
    ok = WritePixelPng(scenes + "spring.png", kSpringW, kSpringH, SpringPixel) && ok;
    ok = WritePixelPng(scenes + "healing_basin.png", kBasinW, kBasinH, BasinPixel) && ok;
    ok = WritePixelPng(scenes + "gantry.png", kGantryW, kGantryH, GantryPixel) && ok;
    ok = WritePixelPng(scenes + "gantry_background.png", kGantryW, kGantryH, GantryBackgroundPixel) && ok;
    ok = WritePixelPng(scenes + "torch_niche.png", kNicheW, kNicheH, TorchNichePixel) && ok;
    ok = WritePixelPng(scenes + "start_banks.png", kBanksW, kBanksH, BanksPixel) && ok;
    return ok;
}
