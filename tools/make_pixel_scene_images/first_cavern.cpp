// The first cavern, at (-150, 40), under the shaft's foot (the shaft's picture ends at row 39, so the two
// never overlap): a hall of rock whose floor goes down from the foot in steps of 24 rows, four east and
// two west. A fall hurts from 70 rows, so a walker holding one way, even one that hops off each edge,
// lands every step unhurt, and each tread is long enough for the game to see it land before it walks
// off the next. The deep voids of the generated caverns begin past the hall's ends, where it
// opens into them. Under the well the hall is open to the shaft's foot; elsewhere its roof hangs with a
// few teeth of rock. The lowest west step holds a pool with fish, the step above it a find, the
// second east step orb 0, and the rock under the treads a seam of coal and pockets of soil to dig.

#include "make_pixel_scene_images/first_cavern.h"
#include "make_pixel_scene_images/scene_colours.h"

#include "common/pixel_png.h"

#include <algorithm>
#include <cstdint>

namespace {

const uint32_t kSoil = Rgba(0x6b, 0x4a, 0x2a);
const uint32_t kSpawnFish = Rgba(0x00, 0x96, 0xff);

constexpr int kX = -150;
constexpr int kY = 40;
constexpr int kW = 450;
constexpr int kH = 190;

constexpr int kFootFloor = 76;

// A tread: the floor's top row over [from, to).
struct Tread
{
    int from;
    int to;
    int floor;
};
constexpr Tread kTreads[] = {{-150, -80, 124}, {-80, -20, 100}, {-20, 80, kFootFloor}, {80, 140, 100},
                             {140, 200, 124},  {200, 260, 148}, {260, 300, 172}};
// Rows open over a tread, room for a walker to fly and for rubble to heap; the roof lies four rows
// under the hall's top at the highest, so the hall keeps a lid of its own under the generated caves.
constexpr int kHeadRoom = 60;
constexpr int kFootRoof = kY + 4;
// The well's open columns over the foot (the shaft's outer walls included, open below their ends).
constexpr int kWellFrom = 14;
constexpr int kWellTo = 38;

// The pool on the lowest west tread: water four rows under the tread's top, held by a rock wall three
// columns thick on the east and by its floor, which rises west as a beach a walker climbs out on. It is
// shallow, as a walker falls in from a step above and sinks to its floor, which to the game is a fall
// from the top of its hop.
constexpr int kPoolFrom = -140;
constexpr int kPoolTo = -104;
constexpr int kPoolWall = 3;
constexpr int kPoolSurface = 128;
constexpr int kPoolBottom = 138;
constexpr int kBeachFoot = -126;

// The finds: over the second west tread and, orb 0's place, over the second east one, whose floors the
// script finds under them; the fish near the pool's floor.
constexpr int kFindX = -50;
constexpr int kFindY = 90;
constexpr int kOrbX = 170;
constexpr int kOrbY = 116;
constexpr int kFishX = -114;
constexpr int kFishY = 135;

const Tread& TreadAt(int wx)
{
    for (const Tread& t : kTreads) {
        if (wx >= t.from && wx < t.to) {
            return t;
        }
    }
    return kTreads[0];
}

// A small fixed hash: the roof's teeth look random but never change.
int Hash(int v)
{
    uint32_t h = static_cast<uint32_t>(v) * 374761393u + 668265263u;
    h = (h ^ (h >> 13)) * 1274126177u;
    return static_cast<int>((h ^ (h >> 16)) & 0xFF);
}

// How far a tooth hangs from the roof at column wx: teeth five columns wide on one stretch in four, at
// most eight rows, never over a tread's first or last twelve columns, where a walker hops off, nor
// within twelve columns of the well, where a player flying back up along the roof would be held
// against one.
int ToothAt(int wx, const Tread& t)
{
    if (wx >= t.to - 12 || wx < t.from + 12 || (wx >= kWellFrom - 12 && wx < kWellTo + 12)) {
        return 0;
    }
    const int stretch = (wx - kX) / 5;
    const int roll = Hash(stretch);
    return roll % 4 == 0 ? 3 + roll % 6 : 0;
}

int RoofAt(int wx, const Tread& t)
{
    if (t.floor == kFootFloor) {
        return wx >= kWellFrom && wx < kWellTo ? kY : kFootRoof + ToothAt(wx, t) / 2;
    }
    return std::max(kFootRoof, t.floor - kHeadRoom) + ToothAt(wx, t);
}

// The pool's floor at column wx: level in the east, rising a row a column west of the beach's foot.
int PoolFloor(int wx)
{
    return wx >= kBeachFoot ? kPoolBottom : std::max(124, kPoolBottom - (kBeachFoot - wx));
}

// The pool, or 0 outside it (1 for its open rows over the water).
uint32_t PoolPixel(int wx, int wy)
{
    if (wx < kPoolFrom || wx >= kPoolTo + kPoolWall || wy < 124 || wy > kPoolBottom + kPoolWall) {
        return 0;
    }
    if (wx == kFishX && wy == kFishY) {
        return kSpawnFish;
    }
    if (wx >= kPoolTo || wy >= PoolFloor(wx)) {
        return kRock;
    }
    return wy >= kPoolSurface ? kWater : 1;
}

// The rock under the treads, with a seam of coal and pockets of soil well below their tops and away from
// their ends, so that no soil lies open on a step's face to pour onto the tread below.
uint32_t GroundPixel(int wx, int wy, const Tread& t)
{
    const int depth = wy - t.floor;
    if (depth > 12 && (wy - wx / 6) % 40 < 3) {
        return kCoal;
    }
    const bool inner = wx >= t.from + 10 && wx < t.to - 10;
    const int pocket = Hash((wx >> 4) * 31 + (wy >> 4));
    if (inner && depth > 10 && pocket % 9 == 0) {
        return kSoil;
    }
    return kRock;
}

uint32_t FirstCavernPixel(int x, int y)
{
    const int wx = kX + x;
    const int wy = kY + y;
    const Tread& t = TreadAt(wx);
    if (const uint32_t pool = PoolPixel(wx, wy)) {
        return pool == 1 ? 0 : pool;
    }
    if ((wx == kFindX && wy == kFindY) || (wx == kOrbX && wy == kOrbY)) {
        return kSpawnItems;
    }
    if (wy >= t.floor) {
        return GroundPixel(wx, wy, t);
    }
    return wy >= RoofAt(wx, t) ? 0 : kRock;
}

} // namespace

bool WriteFirstCavern(const std::string& scenes)
{
    return WritePixelPng(scenes + "first_cavern.png", kW, kH, FirstCavernPixel);
}
