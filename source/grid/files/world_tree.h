#pragma once
// The world tree: one 64-byte record per 512 x 512 chunk that has one, in a table of 65,536 slots.
// The records come from a pool the tree owns; their bytes mean what their users make of them. Saved
// as "??SAV/world/world_tree.bin" (SaveToFile / LoadFromFile of world_sim.h).
//
// File payload (big-endian serial stream): version (int, 0), record count C (uint), then C times the
// slot index (int) and the record's 64 bytes.

#include "utils/math/vector2.h"

#include <array>
#include <cstdint>
#include <memory>
#include <vector>

namespace network_utils {
class ISerializer;
}

namespace grid {

inline constexpr char kWorldTreeFile[] = "??SAV/world/world_tree.bin";

struct WorldTreeChunk512
{
    std::array<uint8_t, 64> bytes{};
};
static_assert(sizeof(WorldTreeChunk512) == 64);

class WorldTree
{
public:
    static constexpr int32_t kSlotCount = 65536;

    WorldTree();
    WorldTree(const WorldTree&) = delete;
    WorldTree& operator=(const WorldTree&) = delete;

    // Saving writes the count and every record in slot order. Loading empties the tree first and then
    // takes the records in; a count the stream cannot hold or a slot index outside the table is logged
    // and ends the read, keeping the whole records read before it. False when the stream was not
    // passed whole.
    bool BitSerialize(network_utils::ISerializer* stream);

    // The slot's record, null when it has none or the slot is outside the table.
    WorldTreeChunk512* GetChunk(int32_t slot) const;
    // The slot's record, taken from the pool (all zero) when the slot has none; null outside the table.
    WorldTreeChunk512* CreateChunk(int32_t slot);
    // Every record back to the pool.
    void Clear();
    int32_t GetCount() const { return mCount; }
    // Every slot forgets its record; the records stay in the pool's blocks and the count is kept.
    void ClearSlots();
    // The record of the chunk under the cell position is marked (its second byte set to 1) and queued
    // once; a position whose slot has no record is ignored.
    void MarkChunkAt(int32_t x, int32_t y);
    const std::vector<uint8_t*>& GetMarked() const { return mMarked; }
    // The pool's memory in bytes: the records handed out and not given back, and all its blocks hold.
    int64_t GetPoolBytesUsed() const;
    int64_t GetPoolBytesReserved() const;

    // The table slot of the chunk holding the world cell (arithmetic shifts; wraps every 131,072 cells).
    static int32_t SlotAt(int32_t x, int32_t y) { return ((y >> 9) & 255) * 256 + ((x >> 9) & 255); }
    // The top edge of the highest non-empty 64-cell area in the column of x, scanning from the top of
    // the map: (x truncated toward zero, that y), or y 65,536 when the column has none.
    kuvo::math::CVector2<float> FindCoarseGround(float x) const;

private:
    WorldTreeChunk512* TakeFromPool();
    bool ReadRecords(network_utils::ISerializer* stream);

    std::vector<WorldTreeChunk512*> mSlots;
    int32_t mCount = 0;
    // The pool: blocks of records that live as long as the tree, and the records not in a slot.
    std::vector<std::unique_ptr<WorldTreeChunk512[]>> mBlocks;
    std::vector<WorldTreeChunk512*> mFree;
    std::vector<uint8_t*> mMarked;
};

// Sets the flag byte to 1 and queues its address, unless it is set already.
void MarkOnceAndQueue(std::vector<uint8_t*>& queue, uint8_t* flag);

} // namespace grid
