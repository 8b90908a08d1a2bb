// From cells to nodes: the cell byte of each cell, the node flags from their 16 cell bytes, and the
// refresh of the rectangles that the cell update touched.

#include "grid/cells/cell.h"
#include "grid/core/grid_chunk_map.h"
#include "grid/cells/solid_platform_types.h"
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

[[gnu::always_inline]] inline bool IsNamedSolid(SlotInfo info)
{
    return info.kind == kCellTypeSolid && info.material != kSlotNoMaterial;
}

// The cell bytes of an area's solid cells whose infos name their material, by material, for the
// materials none of whose solid cells was given a platform type of its own (MayHoldOwnPlatformTypes).
// Such a cell does not burn (SlotInfo), so that its byte is its material's dangers with the ground bits
// of the material's platform type: every one of them has the byte of the first one met, and the others
// are not read. In an area full of bodies, reading them was most of the refresh's memory traffic.
class NamedSolidBytes
{
public:
    // Whether the material's solid cells keep its platform type, asked once an area.
    bool Shares(uint8_t material)
    {
        const uint64_t bit = uint64_t{1} << (material & 63);
        if ((mAsked[material >> 6] & bit) == 0) {
            mAsked[material >> 6] |= bit;
            mShared[material >> 6] |= MayHoldOwnPlatformTypes(material) ? 0 : bit;
        }
        return (mShared[material >> 6] & bit) != 0;
    }
    // The byte of the cell, a solid one whose info names the material, one that Shares.
    uint8_t Of(uint8_t material, ICell* cell)
    {
        const uint64_t bit = uint64_t{1} << (material & 63);
        uint64_t& known = mKnown[material >> 6];
        if ((known & bit) == 0) {
            mBytes[material] = CellByteOf(cell);
            known |= bit;
        }
        return mBytes[material];
    }

private:
    std::array<uint64_t, 4> mAsked{};
    std::array<uint64_t, 4> mShared{};
    std::array<uint64_t, 4> mKnown{};
    std::array<uint8_t, 256> mBytes{};
};

// What a node's four infos tell of its cells: whether the refresh need not read them, that is when they
// are air, or air and solid cells all named by their infos as of one material whose cells keep its
// platform type (the inside and the edges of a body, NamedSolidBytes); that material's info and the
// place of the first of them; and the places that are not air. Any other node's cells are read as
// CellBytesOfSlots reads them.
struct NodeInfos
{
    bool told = false;
    SlotInfo solid;
    int32_t first = 0;
    uint32_t cells = 0; // 0xFF in the byte of each place that is not air
};

// Per 16-bit lane of v, its top bit set where the lane is not zero.
[[gnu::always_inline]] inline uint64_t NonZeroLanes(uint64_t v)
{
    constexpr uint64_t kLow = 0x7FFF7FFF7FFF7FFFull;
    return (((v & kLow) + kLow) | v) & ~kLow;
}

// The four infos are read as one word, each place's tested in its lane without a branch.
[[gnu::always_inline]] inline NodeInfos ReadNodeInfos(const SlotInfo* infos, NamedSolidBytes& named)
{
    static_assert(sizeof(SlotInfo) == 2, "an info is one 16-bit lane: kind low, material high");
    uint64_t four = 0;
    std::memcpy(&four, infos, sizeof(four));
    constexpr uint64_t kKinds = 0x00FF00FF00FF00FFull;
    const uint64_t kinds = four & kKinds;
    if (kinds == 0) {
        return {true, {}, 0, 0};
    }
    NodeInfos node;
    node.first = __builtin_ctzll(kinds) / 16;
    const uint64_t lane = (four >> (16 * node.first)) & 0xFFFFu;
    node.solid = {static_cast<uint8_t>(lane & 0xFFu), static_cast<uint8_t>(lane >> 8)};
    if (!IsNamedSolid(node.solid)) {
        return node;
    }
    const uint64_t cells = NonZeroLanes(kinds) >> 15; // bit 16 k for each place k that is not air
    const uint64_t others = NonZeroLanes(four ^ (lane * 0x0001000100010001ull)) >> 15;
    node.cells = static_cast<uint32_t>((cells & 1u) | ((cells >> 8) & 0x100u) | ((cells >> 16) & 0x10000u) |
                                       ((cells >> 24) & 0x1000000u)) *
                 0xFFu;
    node.told = (cells & others) == 0 && named.Shares(node.solid.material);
    return node;
}

// CellBytesOfSlots of a node's four slots whose infos tell them, without reading them.
[[gnu::always_inline]] inline uint32_t BytesOfToldNode(const NodeInfos& node, ICell* const* slots,
                                                       NamedSolidBytes& named)
{
    if (node.cells == 0) {
        return 0;
    }
    return (named.Of(node.solid.material, slots[node.first]) * 0x01010101u) & node.cells;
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

// The slots of one chunk's row from (x, y) on, with their infos when those are up to date (else null),
// as the refresh reads them.
struct SourceRow
{
    ICell* const* slots = nullptr;
    const SlotInfo* infos = nullptr;
    int32_t inside = 0; // the slots of the row that lie in the chunk, of those asked for
};

// The chunk's slots and infos (`infos`: those of its first slot, null when out of date).
struct SourceChunk
{
    const GridChunk* cells = nullptr;
    const SlotInfo* infos = nullptr;

    SourceRow Row(int32_t x, int32_t y, int32_t n) const
    {
        if (!cells || y >= cells->GetHeight()) {
            return {};
        }
        const int32_t inside = std::clamp(cells->GetWidth() - x, 0, n);
        if (inside == 0) {
            return {};
        }
        const ptrdiff_t at = static_cast<ptrdiff_t>(y) * cells->GetWidth() + x;
        return {cells->GetData() + at, infos ? infos + at : nullptr, inside};
    }
};

// The row's whole nodes whose infos tell their cells (NodeInfos), one bit a node, and their bytes.
struct ToldRow
{
    NodeRowMask nodes{};
    std::array<uint32_t, kPathChunkNodes> bytes;
};

// Gives the count of told nodes holding a cell.
[[gnu::always_inline]] inline int32_t TellNodes(const SourceRow& row, NamedSolidBytes& named, ToldRow& told)
{
    told.nodes = {};
    int32_t bodies = 0;
    for (int32_t node = 0; node < row.inside / kPathNodeSize; ++node) {
        const int32_t i = node * kPathNodeSize;
        const NodeInfos infos = ReadNodeInfos(row.infos + i, named);
        if (infos.told) {
            told.nodes[static_cast<size_t>(node >> 6)] |= uint64_t{1} << (node & 63);
            told.bytes[static_cast<size_t>(node)] = BytesOfToldNode(infos, row.slots + i, named);
            bodies += infos.cells != 0;
        }
    }
    return bodies;
}

// Writes the cell bytes of the slots of `nodes` whole nodes from (x, y) of the chunk (0 past its edges,
// and everywhere without a chunk) over the stored ones, walking its slot row instead of looking each
// slot up, and marks in `changed` the nodes whose four bytes of the row differ.
// `told`: the bytes of the nodes whose infos tell their cells (with kByInfos).
template <bool kByInfos>
[[gnu::always_inline]] inline void WriteCellBytesOfRow(const SourceRow& row, const ToldRow& told, int32_t nodes,
                                                       uint8_t* stored, NodeRowMask& changed)
{
    int32_t node = 0;
    for (; node < row.inside / kPathNodeSize; ++node) {
        const int32_t i = node * kPathNodeSize;
        const bool by_infos =
            kByInfos && ((told.nodes[static_cast<size_t>(node >> 6)] >> (node & 63)) & 1u) != 0;
        const uint32_t now =
            by_infos ? told.bytes[static_cast<size_t>(node)] : CellBytesOfSlots(row.slots + i, kPathNodeSize);
        StoreNodeRow(now, stored + i, node, changed);
    }
    // A node that the chunk's edge cuts, and those past it.
    for (; node < nodes; ++node) {
        const int32_t i = node * kPathNodeSize;
        const int32_t count = std::clamp(row.inside - i, 0, kPathNodeSize);
        StoreNodeRow(count > 0 ? CellBytesOfSlots(row.slots + i, count) : 0, stored + i, node, changed);
    }
}

// The byte rule reads a cell's first eight bytes only, whatever its kind: the base's six, a liquid's
// state and static flag, a body cell's platform type.
constexpr int32_t kCellBytesRead = 8;

[[gnu::always_inline]] inline void PrefetchCell(uintptr_t cell)
{
    const char* at = reinterpret_cast<const char*>(cell);
    __builtin_prefetch(at);
    __builtin_prefetch(at + kCellBytesRead - 1);
}

// Asks for the row's slots.
[[gnu::always_inline]] inline void PrefetchSlots(const SourceRow& row)
{
    for (int32_t i = 0; i < row.inside; i += 8) {
        __builtin_prefetch(row.slots + i);
    }
}

// Asks for the row's infos.
[[gnu::always_inline]] inline void PrefetchInfos(const SourceRow& row)
{
    for (int32_t i = 0; i < row.inside; i += 32) {
        __builtin_prefetch(row.infos + i);
    }
    if (row.inside > 0) {
        __builtin_prefetch(row.infos + row.inside - 1);
    }
}

[[gnu::always_inline]] inline bool IsTold(const NodeRowMask& told, int32_t node)
{
    return ((told[static_cast<size_t>(node >> 6)] >> (node & 63)) & 1u) != 0;
}

// Asks for the row's slots but those of pairs of nodes whose infos tell their cells.
[[gnu::always_inline]] inline void PrefetchUntoldSlots(const SourceRow& row, const NodeRowMask& told)
{
    for (int32_t i = 0; i < row.inside; i += 8) {
        const int32_t node = i / kPathNodeSize;
        if (IsTold(told, node) && (i + 8 > row.inside || IsTold(told, node + 1))) {
            continue;
        }
        __builtin_prefetch(row.slots + i);
    }
}

// Air asks for its own slot instead, which is at hand: a test per slot would miss as often as air and
// cells alternate.
[[gnu::always_inline]] inline void PrefetchCellOfSlot(ICell* const* slot)
{
    const uintptr_t cell = reinterpret_cast<uintptr_t>(*slot);
    PrefetchCell(cell != 0 ? cell : reinterpret_cast<uintptr_t>(slot));
}

// Asks for the cells of the row's slots, whose slots were asked for before, but (with kByInfos) those
// of nodes in `told`. A cell's first eight bytes fall into two cache lines at one place of
// the sixteen a cell can start at in a line, so both ends are asked for.
template <bool kByInfos>
[[gnu::always_inline]] inline void PrefetchCells(const SourceRow& row, const NodeRowMask& told)
{
    const int32_t whole = row.inside / kPathNodeSize * kPathNodeSize;
    for (int32_t i = 0; i < whole; i += kPathNodeSize) {
        if (!kByInfos || !IsTold(told, i / kPathNodeSize)) {
            for (int32_t k = 0; k < kPathNodeSize; ++k) {
                PrefetchCellOfSlot(row.slots + i + k);
            }
        }
    }
    for (int32_t i = whole; i < row.inside; ++i) {
        PrefetchCellOfSlot(row.slots + i);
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

namespace {

// The rows of a rectangle of whole nodes inside one node chunk, from the node chunk's column cx and
// rows cy0 to cy1 (excluded), `nodes` wide.
struct NodeRect
{
    int32_t cx = 0;
    int32_t cy0 = 0;
    int32_t cy1 = 0;
    int32_t nodes = 0;
};

// What the rows after row y need is asked for while row y is worked, each step from what the one before
// asked for: the cells of an area are scattered over memory, and an area's rows of slots (and infos)
// lie a chunk's row apart. Without infos: the cells of row y + 1 and the slots of row y + 2. With them:
// the infos of row y + 3, and of rows y + 2 and y + 1 only the slots and cells of the nodes whose infos
// do not tell them (their verdicts `told`, by row, kept from the row before), so that neither the
// cells nor the slots of air and bodies are read. Every step is forced inline down to the prefetches:
// as a call of its own a step changes no memory, and the compiler drops the call.
template <bool kByInfos> class RowsAhead
{
public:
    RowsAhead(const SourceChunk& source, const NodeRect& r, NamedSolidBytes& named)
        : mSource(source), mRect(r), mNamed(named)
    {
    }

    // The first rows, before row r.cy0 is worked.
    [[gnu::always_inline]] void Start()
    {
        const int32_t y = mRect.cy0;
        if (kByInfos) {
            PrefetchInfos(Row(y));
            PrefetchInfos(Row(y + 1));
            PrefetchInfos(Row(y + 2));
            mToldCells += TellNodes(Row(y), mNamed, Told(y));
            mToldCells += TellNodes(Row(y + 1), mNamed, Told(y + 1));
        }
        PrefetchSlots(Row(y));
        PrefetchCells<kByInfos>(Row(y), Told(y).nodes);
        PrefetchSlots(Row(y + 1));
    }
    // While row y is worked.
    [[gnu::always_inline]] void While(int32_t y)
    {
        PrefetchCells<kByInfos>(Row(y + 1), Told(y + 1).nodes);
        if (!kByInfos) {
            PrefetchSlots(Row(y + 2));
            return;
        }
        mToldCells += TellNodes(Row(y + 2), mNamed, Told(y + 2));
        PrefetchUntoldSlots(Row(y + 2), Told(y + 2).nodes);
        PrefetchInfos(Row(y + 3));
    }

    // The nodes of row y (one of the last three asked for) whose infos tell their cells, with their bytes.
    ToldRow& Told(int32_t y) { return mTold[static_cast<size_t>(y & 3)]; }
    // The told nodes so far that hold a cell.
    int32_t ToldCells() const { return mToldCells; }

private:
    SourceRow Row(int32_t y) const
    {
        return y < mRect.cy1 ? mSource.Row(mRect.cx, y, mRect.nodes * kPathNodeSize) : SourceRow{};
    }

    const SourceChunk& mSource;
    const NodeRect& mRect;
    NamedSolidBytes& mNamed;
    std::array<ToldRow, 4> mTold{};
    int32_t mToldCells = 0;
};

// Gives the count of nodes holding a cell that the infos told.
template <bool kByInfos>
int32_t RefreshRows(PathFindingNodeChunk& chunk, const SourceChunk& source, const NodeRect& r)
{
    const int32_t n = r.nodes * kPathNodeSize;
    NamedSolidBytes named;
    // The first rows are asked for too: their cells would otherwise come one miss after another.
    RowsAhead<kByInfos> ahead(source, r, named);
    ahead.Start();
    PrefetchBytes(chunk.cell_bytes + r.cy0 * kPathChunkSize + r.cx, n);
    for (int32_t cy = r.cy0; cy < r.cy1; cy += kPathNodeSize) {
        NodeRowMask changed{};
        for (int32_t y = cy; y < cy + kPathNodeSize; ++y) {
            if (y + 1 < r.cy1) {
                ahead.While(y);
                PrefetchBytes(chunk.cell_bytes + (y + 1) * kPathChunkSize + r.cx, n);
            }
            WriteCellBytesOfRow<kByInfos>(source.Row(r.cx, y, n), ahead.Told(y), r.nodes,
                                          chunk.cell_bytes + y * kPathChunkSize + r.cx, changed);
        }
        for (size_t word = 0; word < changed.size(); ++word) {
            for (uint64_t bits = changed[word]; bits != 0; bits &= bits - 1) {
                const int32_t node = static_cast<int32_t>(word * 64) + __builtin_ctzll(bits);
                DeriveNode(chunk, r.cx / kPathNodeSize + node, cy / kPathNodeSize);
            }
        }
    }
    return ahead.ToldCells();
}

// Where fewer than one node in this many holding cells was told by the infos, the next refreshes read
// every cell: in a field of cells of every kind, reading the infos costs more than it saves.
constexpr int32_t kToldNodesMin = 8;
constexpr uint8_t kInfoSkips = 31;

} // namespace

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
    const NodeRect rect{min_x - chunk->origin_x, min_y - chunk->origin_y, max_y - chunk->origin_y,
                        (max_x - min_x) / kPathNodeSize};
    SourceChunk source{cells.FindChunk(min_x, min_y), nullptr};
    std::atomic<uint8_t>& skips = chunk->info_skips[(rect.cy0 / 64) * (kPathChunkSize / 64) + rect.cx / 64];
    const uint8_t skipping = skips.load(std::memory_order_relaxed);
    // The cell chunk starts where the node chunk does: its infos from the first one's on.
    const SlotInfo* infos = source.cells && skipping == 0 ? cells.GetRowInfos(min_x, min_y) : nullptr;
    if (!infos) {
        RefreshRows<false>(*chunk, source, rect);
        skips.store(static_cast<uint8_t>(skipping > 0 ? skipping - 1 : 0), std::memory_order_relaxed);
        return true;
    }
    source.infos = infos - (static_cast<ptrdiff_t>(rect.cy0) * source.cells->GetWidth() + rect.cx);
    const int32_t told = RefreshRows<true>(*chunk, source, rect);
    const int32_t nodes = rect.nodes * ((rect.cy1 - rect.cy0) / kPathNodeSize);
    skips.store(told * kToldNodesMin < nodes ? kInfoSkips : 0, std::memory_order_relaxed);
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
