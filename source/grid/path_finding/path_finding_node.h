#pragma once
// The path-finding grid's storage: one node per 4 x 4 cells, kept in chunks of 512 x 512 cells (128 x 128
// nodes) that follow the cell world's loaded chunks.
//
// Threads: the terrain flags, the liquid counts and the cell bytes are written by the cell world's node
// jobs, the marks (WORK, herd, marked frame) by the grid markers on the main thread, the search fields
// and the clearances by the one search worker. Whatever more than one thread touches is a relaxed
// atomic: a search accepts a value that changes under it, it only must not tear.

#include <atomic>
#include <cstdint>

namespace grid {

constexpr int32_t kPathNodeSize = 4;     // cells per node side
constexpr int32_t kPathChunkSize = 512;  // cells per chunk side
constexpr int32_t kPathChunkNodes = 128; // nodes per chunk side
constexpr int32_t kPathChunkNodeCount = 128 * 128;
constexpr int32_t kPathChunkTableSize = 65536;

// search_flags
constexpr uint8_t kPathOpen = 0x01;
constexpr uint8_t kPathClosed = 0x02;
constexpr uint8_t kPathJumped = 0x04;
constexpr uint8_t kPathInterior = 0x08; // the four neighbours are in the same chunk, by index
constexpr uint8_t kPathWork = 0x10;     // a player's marker stands here

// terrain_flags; the four low bits are the danger bits a search compares with its danger mask
constexpr uint8_t kPathDangerFire = 0x01;
constexpr uint8_t kPathDangerPoison = 0x02;
constexpr uint8_t kPathDangerRadioactive = 0x04;
constexpr uint8_t kPathDangerWater = 0x08;
constexpr uint8_t kPathDangerBits = 0x0F;
constexpr uint8_t kPathFull = 0x10;
constexpr uint8_t kPathLiquid = 0x20;
constexpr uint8_t kPathSolid = 0x40;

// Cell byte bits (one byte per cell): the four dangers as above, then solid and liquid ground.
constexpr uint8_t kCellPathSolid = 0x10;
constexpr uint8_t kCellPathLiquid = 0x20;

constexpr uint8_t kNoClearance = 0;
constexpr uint8_t kOpenClearance = 5; // no solid node within the 7 x 7 window; 4 never occurs

struct PathFindingNode
{
    PathFindingNode* parent = nullptr;
    float jump_velocity_x = 0.0f; // pixels per second, when reached by a jump
    float jump_velocity_y = 0.0f;
    uint16_t index = 0;
    std::atomic<uint8_t> search_flags{0};
    std::atomic<uint8_t> terrain_flags{0};
    std::atomic<int8_t> herd_id{-1};       // herd of the marker standing here, -1 none
    std::atomic<int32_t> marked_frame{-1}; // game frame + 1 of the last marking ray
    float f = 0.0f;
    float g = 0.0f;

    bool HasTerrain(uint8_t bits) const
    {
        return (terrain_flags.load(std::memory_order_relaxed) & bits) != 0;
    }
    uint8_t Terrain() const { return terrain_flags.load(std::memory_order_relaxed); }
    uint8_t Dangers() const { return Terrain() & kPathDangerBits; }
    bool HasSearch(uint8_t bits) const { return (search_flags.load(std::memory_order_relaxed) & bits) != 0; }
    void SetSearch(uint8_t bits) { search_flags.fetch_or(bits, std::memory_order_relaxed); }
    void ClearSearch(uint8_t bits)
    {
        search_flags.fetch_and(static_cast<uint8_t>(~bits), std::memory_order_relaxed);
    }
    bool IsSolid() const { return HasTerrain(kPathSolid); }
};

// Per node beside the nodes: the liquid cell count (0..16), the clearance (0..5) and the overlay colour.
struct PathFindingNodeExtras
{
    std::atomic<uint8_t> liquid_cell_count{0};
    std::atomic<uint8_t> clearance{0};
    std::atomic<uint8_t> debug_colour{0};

    uint8_t Clearance() const { return clearance.load(std::memory_order_relaxed); }
    uint8_t LiquidCount() const { return liquid_cell_count.load(std::memory_order_relaxed); }
    void SetDebugColour(uint8_t colour) { debug_colour.store(colour, std::memory_order_relaxed); }
};

// One heap object per loaded 512 x 512 chunk. The nodes come first, so that a node's chunk is found from
// the node alone (ChunkOfNode).
struct PathFindingNodeChunk
{
    // Every node with its index and INTERIOR, no herd and no mark; clearances 0 until the distance field
    // reaches the chunk.
    PathFindingNodeChunk(int32_t origin_x, int32_t origin_y);

    PathFindingNode nodes[kPathChunkNodeCount];
    PathFindingNodeExtras extras[kPathChunkNodeCount];
    uint8_t cell_bytes[kPathChunkSize * kPathChunkSize]; // row by row
    uint8_t touched = 0;                                 // in the grid's touched list
    uint8_t release = 0;                                 // waits in the grid's release list
    int32_t origin_x = 0;                                // multiples of 512
    int32_t origin_y = 0;
    int32_t creation_frame = 0;
    uint8_t distance_field_done = 0;
    // Per 64 x 64 cells, by the refresh of the rectangle starting in them: how many more refreshes
    // read every cell rather than tell cells by their slots' infos, which did not pay there the last
    // time. Either way gives the same bytes; rectangles refreshed at once may start in one square.
    std::atomic<uint8_t> info_skips[(kPathChunkSize / 64) * (kPathChunkSize / 64)] = {};

    // The flags and liquid counts of the nodes of [nx0, nx1) x [ny0, ny1) (node columns and rows) from
    // their 16 cell bytes each.
    void DeriveNodeFlags(int32_t nx0, int32_t ny0, int32_t nx1, int32_t ny1);
    void DeriveAllNodeFlags() { DeriveNodeFlags(0, 0, kPathChunkNodes, kPathChunkNodes); }
};

inline PathFindingNodeChunk* ChunkOfNode(const PathFindingNode* node)
{
    return reinterpret_cast<PathFindingNodeChunk*>(const_cast<PathFindingNode*>(node - node->index));
}

inline PathFindingNodeExtras& ExtrasOf(const PathFindingNode* node)
{
    return ChunkOfNode(node)->extras[node->index];
}

// The node's top-left cell.
inline int32_t NodeX(const PathFindingNode* node)
{
    return ChunkOfNode(node)->origin_x + (node->index % kPathChunkNodes) * kPathNodeSize;
}
inline int32_t NodeY(const PathFindingNode* node)
{
    return ChunkOfNode(node)->origin_y + (node->index / kPathChunkNodes) * kPathNodeSize;
}

// The terrain flags of a node from the counts of its 16 cells per cell bit (0..5).
uint8_t NodeFlagsFromCounts(const int32_t counts[6]);

} // namespace grid
