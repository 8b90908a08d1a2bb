// From cells to nodes: the cell byte of each cell, the node flags from their 16 cell bytes, and the
// refresh of the rectangles that the cell update touched.

#include "grid/cells/cell.h"
#include "grid/core/grid_chunk_map.h"
#include "grid/core/shared_jobs.h"
#include "grid/path_finding/path_finding_grid.h"
#include "utils/jobs/job_queue.h"
#include "utils/logger/logger.h"

#include <algorithm>
#include <array>
#include <bit>
#include <chrono>
#include <cstdint>
#include <cstring>

namespace grid {

namespace {

constexpr int8_t kHotFireTemperature = 85; // a cell burning hotter than this is a fire danger
constexpr int32_t kDangerCellsMin = 3;     // more than 2 cells of a danger mark the node
constexpr int32_t kFullCellsMin = 15;      // more than 14 solid cells make a node FULL
constexpr int32_t kLiquidCellsMin = 11;    // more than 10 liquid cells (and no solid) make it LIQUID

// A cell byte's six flags, each moved into a byte lane of its own: the sum over a node's 16 cells holds
// all six counts at once (a lane never passes 16).
constexpr std::array<uint64_t, 64> MakeFlagLanes()
{
    std::array<uint64_t, 64> lanes{};
    for (uint32_t byte = 0; byte < 64; ++byte) {
        for (uint32_t bit = 0; bit < 6; ++bit) {
            lanes[byte] |= static_cast<uint64_t>((byte >> bit) & 1u) << (8 * bit);
        }
    }
    return lanes;
}

constexpr std::array<uint64_t, 64> kFlagLanes = MakeFlagLanes();

// The ground bits of a cell from its platform type (1 solid, 3 liquid). For a powder that type is 1
// while the cell is static or resting (either way, whether its material settles into bodies or not)
// and its material's type is not 0, else 0; so the powder's two ways need no separate test here.
[[gnu::always_inline]] inline uint8_t GroundBitsOf(ICell* cell, const CellData* material)
{
    int32_t ground = 0;
    if (cell->IsSolid()) {
        ground = static_cast<CSolidCell*>(cell)->mPlatformType;
    } else if (cell->IsLiquid()) {
        // Liquids and powders lie mixed in a field: arithmetic, not branches, tells them apart.
        const auto* liquid = static_cast<CLiquidCell*>(cell);
        const uint32_t sand = material->liquid_sand;
        const uint32_t stands = static_cast<uint32_t>(liquid->mStatic) | (liquid->mState == kLiquidResting);
        const uint32_t grounded = sand & stands & static_cast<uint32_t>(material->platform_type != 0);
        return static_cast<uint8_t>((grounded * kCellPathSolid) | ((sand ^ 1u) * kCellPathLiquid));
    } else if (material) {
        ground = material->platform_type; // a negative type (none given) is no ground, as 0 is
    }
    return static_cast<uint8_t>((ground == 1) * kCellPathSolid | (ground == 3) * kCellPathLiquid);
}

// ComputePathFindingCellByte of a cell that is there, inlined into the row walk with fewer branches.
[[gnu::always_inline]] inline uint8_t CellByteOf(ICell* cell)
{
    const CellData* material = cell->GetCellData();
    uint8_t byte = 0;
    if (material) {
        byte |= material->danger_fire ? kPathDangerFire : 0;
        byte |= material->danger_poison ? kPathDangerPoison : 0;
        byte |= material->danger_radioactive ? kPathDangerRadioactive : 0;
        byte |= material->danger_water ? kPathDangerWater : 0;
    }
    const bool hot = cell->IsOnFire() & (cell->GetFireTemperature() > kHotFireTemperature);
    byte |= static_cast<uint8_t>(hot) * kPathDangerFire;
    return byte | GroundBitsOf(cell, material);
}

// One bit per node of a row of at most a chunk's nodes.
using NodeRowMask = std::array<uint64_t, kPathChunkNodes / 64>;

// The cell bytes of the count (at most four) slots, in memory order. Air is a null slot and most of an
// area is air, so four empty slots are told at once. Put together by shifts, not in bytes of memory: a
// word read back from four byte stores waits for them.
static_assert(std::endian::native == std::endian::little);
[[gnu::always_inline]] inline uint32_t CellBytesOfSlots(ICell* const* slots, int32_t count)
{
    if (count == kPathNodeSize && !slots[0] && !slots[1] && !slots[2] && !slots[3]) {
        return 0;
    }
    uint32_t word = 0;
    for (int32_t k = 0; k < count; ++k) {
        word |= static_cast<uint32_t>(slots[k] ? CellByteOf(slots[k]) : 0) << (8 * k);
    }
    return word;
}

// Stores the node's four bytes of a row, and marks the node in `changed` when they differ from the
// stored ones.
[[gnu::always_inline]] inline void StoreNodeRow(uint32_t now, uint8_t* stored, int32_t node, NodeRowMask& changed)
{
    uint32_t before = 0;
    std::memcpy(&before, stored, sizeof(before));
    std::memcpy(stored, &now, sizeof(now));
    changed[static_cast<size_t>(node >> 6)] |= static_cast<uint64_t>(now != before) << (node & 63);
}

// Writes the cell bytes of the slots of `nodes` whole nodes from (x, y) of the chunk (0 past its edges,
// and everywhere without a chunk) over the stored ones, walking its slot row instead of looking each
// slot up, and marks in `changed` the nodes whose four bytes of the row differ.
void WriteCellBytesOfRow(const GridChunk* source, int32_t x, int32_t y, int32_t nodes, uint8_t* stored,
                         NodeRowMask& changed)
{
    const int32_t n = nodes * kPathNodeSize;
    const int32_t inside = source && y < source->GetHeight() ? std::clamp(source->GetWidth() - x, 0, n) : 0;
    ICell* const* slots =
        inside > 0 ? source->GetData() + static_cast<ptrdiff_t>(y) * source->GetWidth() + x : nullptr;
    int32_t node = 0;
    for (; node < inside / kPathNodeSize; ++node) {
        const int32_t i = node * kPathNodeSize;
        StoreNodeRow(CellBytesOfSlots(slots + i, kPathNodeSize), stored + i, node, changed);
    }
    // A node that the chunk's edge cuts, and those past it.
    for (; node < nodes; ++node) {
        const int32_t i = node * kPathNodeSize;
        const int32_t count = std::clamp(inside - i, 0, kPathNodeSize);
        StoreNodeRow(count > 0 ? CellBytesOfSlots(slots + i, count) : 0, stored + i, node, changed);
    }
}

// The byte rule reads a cell's first eight bytes only, whatever its kind: the base's six, a liquid's
// state and static flag, a body cell's platform type.
constexpr int32_t kCellBytesRead = 8;

// Asks for the cells of the n slots from (x, y) of the chunk, and for the slots of the row below, while
// the row above is worked: the cells of an area are scattered over memory, and an area's rows of slots
// lie a chunk's row apart. A cell's first eight bytes fall into two cache lines at one place of the
// sixteen a cell can start at in a line, so both ends are asked for. Forced inline: as a call of its
// own it changes no memory, and the compiler drops the call.
[[gnu::always_inline]] inline void PrefetchCellsOfRow(const GridChunk* source, int32_t x, int32_t y,
                                                      int32_t n)
{
    if (!source || y >= source->GetHeight()) {
        return;
    }
    const int32_t inside = source->GetWidth() - x < n ? source->GetWidth() - x : n;
    ICell* const* slots = source->GetData() + static_cast<ptrdiff_t>(y) * source->GetWidth() + x;
    if (y + 1 < source->GetHeight()) {
        for (int32_t i = 0; i < inside; i += 8) {
            __builtin_prefetch(slots + source->GetWidth() + i);
        }
    }
    // Air asks for its own slot instead, which is at hand: a test per slot would miss as often as air
    // and cells alternate.
    for (int32_t i = 0; i < inside; ++i) {
        const uintptr_t cell = reinterpret_cast<uintptr_t>(slots[i]);
        const char* at =
            reinterpret_cast<const char*>(cell != 0 ? cell : reinterpret_cast<uintptr_t>(slots + i));
        __builtin_prefetch(at);
        __builtin_prefetch(at + kCellBytesRead - 1);
    }
}

// Asks for the n stored bytes from `bytes` while the row above is worked: they are compared with the
// new ones, and the node bytes of an area's rows lie a chunk's row apart.
[[gnu::always_inline]] inline void PrefetchBytes(const uint8_t* bytes, int32_t n)
{
    for (int32_t i = 0; i < n; i += 64) {
        __builtin_prefetch(bytes + i);
    }
    __builtin_prefetch(bytes + n - 1);
}

} // namespace

uint8_t ComputePathFindingCellByte(ICell* cell)
{
    if (!cell) {
        return 0;
    }
    uint8_t byte = 0;
    const CellData* material = cell->GetCellData();
    if ((cell->IsOnFire() && cell->GetFireTemperature() > kHotFireTemperature) ||
        (material && material->danger_fire)) {
        byte |= kPathDangerFire;
    }
    if (material) {
        byte |= material->danger_poison ? kPathDangerPoison : 0;
        byte |= material->danger_radioactive ? kPathDangerRadioactive : 0;
        byte |= material->danger_water ? kPathDangerWater : 0;
    }
    const int32_t ground = cell->GetPlatformType();
    byte |= ground == 1 ? kCellPathSolid : 0;
    byte |= ground == 3 ? kCellPathLiquid : 0;
    return byte;
}

namespace {

// NodeFlagsFromCounts, forced inline into the node pass: a call per node cost as much as the counting.
// No branches: which nodes pass a threshold is as random as the field.
[[gnu::always_inline]] inline uint8_t FlagsFromCounts(const int32_t counts[6])
{
    uint32_t flags = static_cast<uint32_t>(counts[0] >= kDangerCellsMin) * kPathDangerFire;
    flags |= static_cast<uint32_t>(counts[1] >= kDangerCellsMin) * kPathDangerPoison;
    flags |= static_cast<uint32_t>(counts[2] >= kDangerCellsMin) * kPathDangerRadioactive;
    flags |= static_cast<uint32_t>(counts[3] >= kDangerCellsMin) * kPathDangerWater;
    const int32_t solid = counts[4];
    const int32_t liquid = counts[5];
    flags |= static_cast<uint32_t>(solid >= kFullCellsMin) * kPathFull;
    flags |= static_cast<uint32_t>((solid == 0) & (liquid >= kLiquidCellsMin)) * kPathLiquid;
    flags |= static_cast<uint32_t>(solid > 0) * kPathSolid;
    return static_cast<uint8_t>(flags);
}

} // namespace

uint8_t NodeFlagsFromCounts(const int32_t counts[6])
{
    return FlagsFromCounts(counts);
}

namespace {

// The flags and liquid count of the node at node column nx, row ny from its 16 cell bytes.
[[gnu::always_inline]] inline void DeriveNode(PathFindingNodeChunk& chunk, int32_t nx, int32_t ny)
{
    uint64_t lanes = 0;
    const uint8_t* row = chunk.cell_bytes + (ny * kPathNodeSize) * kPathChunkSize + nx * kPathNodeSize;
    for (int32_t r = 0; r < kPathNodeSize; ++r, row += kPathChunkSize) {
        uint32_t word = 0;
        std::memcpy(&word, row, sizeof(word));
        lanes += kFlagLanes[word & 0x3F] + kFlagLanes[(word >> 8) & 0x3F] + kFlagLanes[(word >> 16) & 0x3F] +
                 kFlagLanes[(word >> 24) & 0x3F];
    }
    const int32_t counts[6] = {
        static_cast<int32_t>(lanes & 0xFF),         static_cast<int32_t>((lanes >> 8) & 0xFF),
        static_cast<int32_t>((lanes >> 16) & 0xFF), static_cast<int32_t>((lanes >> 24) & 0xFF),
        static_cast<int32_t>((lanes >> 32) & 0xFF), static_cast<int32_t>((lanes >> 40) & 0xFF)};
    const int32_t index = ny * kPathChunkNodes + nx;
    chunk.nodes[index].terrain_flags.store(FlagsFromCounts(counts), std::memory_order_relaxed);
    chunk.extras[index].liquid_cell_count.store(static_cast<uint8_t>(counts[5]), std::memory_order_relaxed);
}

} // namespace

void PathFindingNodeChunk::DeriveNodeFlags(int32_t nx0, int32_t ny0, int32_t nx1, int32_t ny1)
{
    for (int32_t ny = ny0; ny < ny1; ++ny) {
        for (int32_t nx = nx0; nx < nx1; ++nx) {
            DeriveNode(*this, nx, ny);
        }
    }
}

// A node's flags depend on its own 16 bytes only, and every node's flags were derived from the bytes
// it holds: only the nodes whose bytes changed need deriving again. Most nodes of an updated area
// hold the same bytes as before (air, ground, the insides of bodies).
bool PathFindingGrid::RefreshRect(const GridChunkMap& cells, int32_t x0, int32_t y0, int32_t x1, int32_t y1)
{
    const int32_t min_x = (x0 / kPathNodeSize) * kPathNodeSize;
    const int32_t min_y = (y0 / kPathNodeSize) * kPathNodeSize;
    PathFindingNodeChunk* chunk = FindChunk(min_x, min_y);
    if (!chunk) {
        logger_error << "pf_chunk == NULL\n";
        return false;
    }
    // An update area never spans two chunks; clamp in case a rectangle does.
    const int32_t max_x = std::min((x1 / kPathNodeSize) * kPathNodeSize, chunk->origin_x + kPathChunkSize);
    const int32_t max_y = std::min((y1 / kPathNodeSize) * kPathNodeSize, chunk->origin_y + kPathChunkSize);
    if (max_x <= min_x || max_y <= min_y) {
        return true;
    }
    const GridChunk* source = cells.FindChunk(min_x, min_y);
    const int32_t cx = min_x - chunk->origin_x;
    const int32_t end_y = max_y - chunk->origin_y;
    const int32_t nodes = (max_x - min_x) / kPathNodeSize;
    // The first row is asked for too: its cells would otherwise come one miss after another.
    PrefetchCellsOfRow(source, cx, min_y - chunk->origin_y, max_x - min_x);
    PrefetchBytes(chunk->cell_bytes + (min_y - chunk->origin_y) * kPathChunkSize + cx, max_x - min_x);
    for (int32_t cy = min_y - chunk->origin_y; cy < end_y; cy += kPathNodeSize) {
        NodeRowMask changed{};
        for (int32_t y = cy; y < cy + kPathNodeSize; ++y) {
            if (y + 1 < end_y) {
                PrefetchCellsOfRow(source, cx, y + 1, max_x - min_x);
                PrefetchBytes(chunk->cell_bytes + (y + 1) * kPathChunkSize + cx, max_x - min_x);
            }
            WriteCellBytesOfRow(source, cx, y, nodes, chunk->cell_bytes + y * kPathChunkSize + cx, changed);
        }
        for (size_t word = 0; word < changed.size(); ++word) {
            for (uint64_t bits = changed[word]; bits != 0; bits &= bits - 1) {
                const int32_t node = static_cast<int32_t>(word * 64) + __builtin_ctzll(bits);
                DeriveNode(*chunk, cx / kPathNodeSize + node, cy / kPathNodeSize);
            }
        }
    }
    return true;
}

void PathFindingGrid::RefreshAreas(const GridChunkMap& cells, const std::vector<CellRect>& rects,
                                   JobQueue* pool)
{
    const auto start = std::chrono::steady_clock::now();
    RunShared(pool, static_cast<int32_t>(rects.size()), [this, &cells, &rects](int32_t i) {
        const CellRect& r = rects[static_cast<size_t>(i)];
        RefreshRect(cells, r.x, r.y, r.x + r.w, r.y + r.h);
    });
    mRefreshSeconds += std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

std::unique_ptr<PathFindingNodeChunk> BuildPathFindingNodeChunk(const GridChunk& cells, int32_t x, int32_t y,
                                                                int32_t frame)
{
    auto chunk = std::make_unique<PathFindingNodeChunk>(x & ~(kPathChunkSize - 1), y & ~(kPathChunkSize - 1));
    chunk->creation_frame = frame;
    const int32_t width = std::min(cells.GetWidth(), kPathChunkSize);
    const int32_t height = std::min(cells.GetHeight(), kPathChunkSize);
    for (int32_t r = 0; r < height; ++r) {
        for (int32_t c = 0; c < width; ++c) {
            chunk->cell_bytes[r * kPathChunkSize + c] = ComputePathFindingCellByte(cells.Get(c, r));
        }
    }
    chunk->DeriveAllNodeFlags();
    return chunk;
}

} // namespace grid
