/*
 * Maps world positions to biomes on a grid of 512-cell tiles and provides the hashing and
 * shuffling that vegetation placement draws on. A lookup adds the map offset, reduces the position
 * to a whole cell and splits that into a tile and a place within it; near a tile edge, noise may
 * move the sample point into another tile. The material, name and span queries build on this
 * lookup or on a scan of one map column. SetBiomeMap has to succeed first, since the tile
 * accessors divide by the map width without checking it. The vegetation functions share no state
 * with the map and depend on their arguments alone.
 */
#include "grid/generation/procedural_terrain.h"

#include "grid/generation/simplex_noise.h"
#include "utils/logger/logger.h"
#include "utils/random/random.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <utility>

namespace {

// Shift and mask split a cell into tile and in-tile position, also left of zero: cell -1 gives
// tile -1 and position 511.
constexpr int32_t kBiomeTileShift = 9;
constexpr int32_t kBiomeTileMask = (1 << kBiomeTileShift) - 1;
// Positions this close to a tile's edge look across it for a neighbour: px <= 41 or px > 470.
constexpr int32_t kBiomeEdgeNear = 41;
constexpr int32_t kBiomeEdgeFar = kBiomeTileMask - kBiomeEdgeNear;

// The whole cell of a world position, clamped into the int range (NaN gives 0).
int32_t BiomeCellOf(double value)
{
    if (std::isnan(value)) {
        return 0;
    }
    const double whole = std::trunc(value);
    // The limits are compared as doubles before the cast, because converting an out-of-range
    // double to int32_t is undefined.
    if (whole <= static_cast<double>(std::numeric_limits<int32_t>::min())) {
        return std::numeric_limits<int32_t>::min();
    }
    if (whole >= static_cast<double>(std::numeric_limits<int32_t>::max())) {
        return std::numeric_limits<int32_t>::max();
    }
    return static_cast<int32_t>(whole);
}

// The fractional part, kept below 1 after the narrowing to float.
float BiomeFract(double value)
{
    const auto f = static_cast<float>(value - std::floor(value));
    // A double such as 0.99999999 rounds to 1.0f when narrowed, so it is replaced by the largest
    // float below 1.
    return f < 1.0f ? f : std::nextafter(1.0f, 0.0f);
}

// The cell hash of the vegetation slots: a 71-periodic hash of a point, as values in [0, 1). The
// point is taken modulo 71 and offset by (26, 161); the product of the squares, scaled, gives each
// value.
double CellHashProduct(double x, double y)
{
    constexpr double kDomain = 71.0;
    // Subtracting with floor also folds negative points into [0, 71): x = -1 becomes 70, then 96
    // with the offset.
    x = x - std::floor(x / kDomain) * kDomain + 26.0;
    y = y - std::floor(y / kDomain) * kDomain + 161.0;
    return x * x * y * y;
}

float CellHash1(double x, double y)
{
    return BiomeFract(CellHashProduct(x, y) / 951.135664);
}

void CellHash3(double x, double y, float& a, float& b, float& c)
{
    const double product = CellHashProduct(x, y);
    a = BiomeFract(product / 951.135664);
    b = BiomeFract(product / 642.949883);
    c = BiomeFract(product / 803.202459);
}

} // namespace

// [SECTION] Biome lookup and placement

bool ProceduralTerrain::IsOutsideBiomeMap(float x, float y) const
{
    if (!mBiomeMapLoaded) {
        return false;
    }
    // One map tile covers 512 world cells; the offsets are added in single precision.
    const int32_t mx = static_cast<int32_t>(x + static_cast<float>(mBiomeOffsetX)) >> 9;
    const int32_t my = static_cast<int32_t>(y + static_cast<float>(mBiomeOffsetY)) >> 9;
    // Unlike BiomeOfTile, neither axis is wrapped or clamped here, so a column that a lookup would
    // wrap counts as outside.
    return mx < 0 || mx >= mBiomeMapWidth || my < 0 || my >= mBiomeMapHeight;
}

bool ProceduralTerrain::SetBiomeMap(std::vector<Biome*> tiles, int32_t width, int32_t height, double offset_x,
                                    double offset_y)
{
    // The old map goes before the check, so a refused list leaves none behind. The check
    // multiplies in 64 bits, as 65536 x 65536 would overflow an int32_t.
    mBiomeMap.clear();
    mBiomeMapLoaded = false;
    if (width <= 0 || height <= 0 ||
        static_cast<int64_t>(tiles.size()) != static_cast<int64_t>(width) * static_cast<int64_t>(height)) {
        logger_error << "ProceduralTerrain - biome map of " << tiles.size() << " tiles doesn't fit " << width
                     << " x " << height << "\n";
        return false;
    }
    mBiomeMap = std::move(tiles);
    mBiomeMapWidth = width;
    mBiomeMapHeight = height;
    mBiomeOffsetX = offset_x;
    mBiomeOffsetY = offset_y;
    mBiomeMapLoaded = true;
    return true;
}

Biome* ProceduralTerrain::BiomeOfTile(int64_t tile_x, int64_t tile_y) const
{
    // The remainder keeps the sign of tile_x: with a width of 70, tile -1 gives -1 and then column
    // 69.
    int64_t column = tile_x % mBiomeMapWidth;
    if (column < 0) {
        column += mBiomeMapWidth;
    }
    const int64_t row = std::clamp<int64_t>(tile_y, 0, mBiomeMapHeight - 1);
    return mBiomeMap[static_cast<std::size_t>(row * mBiomeMapWidth + column)];
}

// Biomes are compared by pointer, and a null tile counts as different, so `out` may be null on
// success. The first differing tile wins, even if a later one has other edge settings.
bool ProceduralTerrain::FindNeighbourBiome(const Biome* own, int64_t tile_x, int64_t tile_y, int32_t px,
                                           int32_t py, Biome*& out) const
{
    const bool left = px <= kBiomeEdgeNear;
    const bool up = py <= kBiomeEdgeNear;
    const bool right = px > kBiomeEdgeFar;
    const bool down = py > kBiomeEdgeFar;
    // Sides first, then corners.
    const struct
    {
        bool near;
        int32_t dx;
        int32_t dy;
    } order[] = {{left, -1, 0},        {up, 0, -1},           {right, 1, 0},        {down, 0, 1},
                 {left && up, -1, -1}, {left && down, -1, 1}, {right && up, 1, -1}, {right && down, 1, 1}};
    for (const auto& side : order) {
        if (!side.near) {
            continue;
        }
        Biome* other = BiomeOfTile(tile_x + side.dx, tile_y + side.dy);
        if (other != own) {
            out = other;
            return true;
        }
    }
    return false;
}

Biome* ProceduralTerrain::GetBiomeAt(double x, double y) const
{
    if (!mBiomeMapLoaded) {
        return nullptr;
    }
    const double wx = x + mBiomeOffsetX;
    const double wy = y + mBiomeOffsetY;
    const int32_t cell_x = BiomeCellOf(wx);
    const int32_t cell_y = BiomeCellOf(wy);
    const int64_t tile_x = cell_x >> kBiomeTileShift;
    const int64_t tile_y = cell_y >> kBiomeTileShift;
    Biome* biome = BiomeOfTile(tile_x, tile_y);
    // A biome without noisy edges, or with fat ones, keeps its straight tile border on its own
    // side.
    if (!biome || !biome->noise_biome_edges || biome->fat_biome_edges) {
        return biome;
    }
    Biome* neighbour = nullptr;
    if (!FindNeighbourBiome(biome, tile_x, tile_y, cell_x & kBiomeTileMask, cell_y & kBiomeTileMask,
                            neighbour) ||
        !neighbour || !neighbour->noise_biome_edges) {
        return biome;
    }
    const double n = grid::SimplexNoise2D(wx * 0.05, wy * 0.05);
    double qx = wx + 2.5 * n;
    double qy = wy + 2.5 * n;
    if (biome->big_noise_biome_edges && neighbour->big_noise_biome_edges) {
        // The sine and cosine shift by up to 30 cells and the noise adds 11 * n, so n = 1 gives at
        // most 41 cells, the reach of kBiomeEdgeNear. Each axis is shifted by a wave along the
        // other, which bends the border along its length.
        qx = std::sin(wy * 0.005) * 30.0 + 11.0 * n + wx;
        qy = std::cos(wx * 0.005) * 30.0 + 11.0 * n + wy;
    }
    Biome* shifted = BiomeOfTile(BiomeCellOf(qx) >> kBiomeTileShift, BiomeCellOf(qy) >> kBiomeTileShift);
    // The shifted point can land in a third biome, so its own flag is checked before it replaces
    // the unshifted one.
    return (shifted && shifted->noise_biome_edges) ? shifted : biome;
}

Biome* ProceduralTerrain::GetBiomeAtTile(int32_t x, int32_t y) const
{
    if (!mBiomeMapLoaded) {
        return nullptr;
    }
    // The offset is truncated on its own, and the sum is 64-bit so that it can't overflow near the
    // int limits.
    const int64_t wx = static_cast<int64_t>(x) + BiomeCellOf(mBiomeOffsetX);
    const int64_t wy = static_cast<int64_t>(y) + BiomeCellOf(mBiomeOffsetY);
    return BiomeOfTile(wx >> kBiomeTileShift, wy >> kBiomeTileShift);
}

BiomeMaterials* ProceduralTerrain::GetBiomeMaterialsAt(double x, double y) const
{
    const Biome* biome = GetBiomeAt(x, y);
    return biome ? biome->mBiomeMaterials : nullptr;
}

std::string ProceduralTerrain::GetBiomeNameAt(double x, double y) const
{
    const Biome* biome = GetBiomeAt(x, y);
    return biome ? biome->name : std::string();
}

float ProceduralTerrain::GetVerticalPositionInsideBiome(double x, double y) const
{
    int64_t top = 0;
    int64_t bottom = 0;
    if (!GetBiomeRowsAt(x, y, &top, &bottom)) {
        return 0.0f;
    }
    constexpr float kTile = static_cast<float>(1 << kBiomeTileShift);
    const float top_y = static_cast<float>(top) * kTile;
    // Rows 2 to 3 span 1024 to 2048, so an offset y of 1536 gives 0.5. The divisor is at least one
    // tile, as bottom is never above top.
    return (static_cast<float>(mBiomeOffsetY + y) - top_y) / (static_cast<float>(bottom + 1) * kTile - top_y);
}

bool ProceduralTerrain::GetBiomeSpanAt(double x, double y, float* out_top, float* out_bottom) const
{
    int64_t top = 0;
    int64_t bottom = 0;
    // Noise may pick a biome from a neighbouring column; GetBiomeRowsAt then falls back to the
    // point's own row.
    if (!GetBiomeRowsAt(x, y, &top, &bottom, GetBiomeAt(x, y))) {
        return false;
    }
    constexpr float kTile = static_cast<float>(1 << kBiomeTileShift);
    *out_top = static_cast<float>(top) * kTile - static_cast<float>(mBiomeOffsetY);
    *out_bottom = static_cast<float>(bottom + 1) * kTile - static_cast<float>(mBiomeOffsetY);
    return true;
}

bool ProceduralTerrain::GetBiomeRowsAt(double x, double y, int64_t* out_top, int64_t* out_bottom,
                                       const Biome* biome) const
{
    if (mBiomeMap.empty()) {
        return false;
    }
    int64_t column = (BiomeCellOf(mBiomeOffsetX + x) >> kBiomeTileShift) % mBiomeMapWidth;
    column += column < 0 ? mBiomeMapWidth : 0;
    const int64_t row =
        std::clamp<int64_t>(BiomeCellOf(mBiomeOffsetY + y) >> kBiomeTileShift, 0, mBiomeMapHeight - 1);
    const auto tile = [this, column](int64_t r) {
        return mBiomeMap[static_cast<std::size_t>(r * mBiomeMapWidth + column)];
    };
    biome = biome ? biome : tile(row);
    *out_top = mBiomeMapHeight;
    *out_bottom = -1;
    // The whole column is scanned because separate runs count as one span: a biome at rows 2 and 5
    // gives 2 to 5.
    for (int64_t r = 0; r < mBiomeMapHeight; ++r) {
        if (tile(r) == biome) {
            *out_top = std::min(*out_top, r);
            *out_bottom = std::max(*out_bottom, r);
        }
    }
    if (*out_bottom < 0) {
        *out_top = row;
        *out_bottom = row;
    }
    return true;
}

float ProceduralTerrain::VegetationSpot(float t, float low, float high, float probability)
{
    const double slot = std::floor(static_cast<double>(t));
    // The hash lies in [0, 1), so probability 0 rejects every slot and 1 accepts every slot. This
    // draw and the placement below use different second coordinates to get different values for
    // one slot. Results repeat every 71 slots.
    if (CellHash1(slot, 1276.0) >= probability) {
        return 0.0f;
    }
    float position = 0.0f;
    float unused = 0.0f;
    float spread = 0.0f;
    CellHash3(slot, 1612.0, position, unused, spread);
    const float margin = (high - low) * spread + low;
    if (margin <= 0.0f) {
        return 0.0f;
    }
    // For slot 7 and margin 0.2, position 0 gives 7.2, 0.5 gives 7.5, and values near 1 approach
    // 7.8.
    return static_cast<float>((1.0 - 2.0 * margin) * position + margin + slot);
}

void ProceduralTerrain::ShuffleIndices(std::vector<int32_t>& indices, uint32_t seed)
{
    // The generator stops the program on a state of 0.
    kuvo::RandomGenerator random;
    random.SetSeed(seed == 0 ? 1.0 : static_cast<double>(seed));
    // The test comes before the decrement, so the unsigned index can't wrap and an empty list is
    // left alone.
    for (std::size_t i = indices.size(); i-- > 0;) {
        // Each entry, from the last down, swaps with one of the i + 1 entries up to and including
        // itself; the min below keeps the index in range should the product reach i + 1.
        const auto other = static_cast<std::size_t>(random.Next() * static_cast<double>(i + 1));
        std::swap(indices[i], indices[std::min(other, i)]);
    }
}
