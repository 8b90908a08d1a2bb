/*
 * Keeps a table from chunk slots to small records that come out of a pool. Records are made on
 * demand, go back to a free list when the tree is cleared, and are zeroed when taken rather than
 * when returned. The pool's blocks are neither moved nor freed while the tree lives, which the
 * table and the mark queue rely on, since both hold bare addresses into them. Saving and loading
 * go through the same slot numbers that world positions map to.
 */
#include "grid/files/world_tree.h"

#include "reflection/serializer.h"
#include "utils/logger/logger.h"

#include <algorithm>

namespace grid {

namespace {

// Records handed out by the pool at a time.
constexpr int32_t kPoolBlockSize = 1024;
// Slot index and record bytes.
constexpr uint32_t kTreeRecordBytes = 4 + sizeof(WorldTreeChunk512);

} // namespace

WorldTree::WorldTree() : mSlots(kSlotCount, nullptr) {}

WorldTreeChunk512* WorldTree::GetChunk(int32_t slot) const
{
    if (slot < 0 || slot >= kSlotCount) {
        return nullptr;
    }
    return mSlots[static_cast<size_t>(slot)];
}

WorldTreeChunk512* WorldTree::CreateChunk(int32_t slot)
{
    if (slot < 0 || slot >= kSlotCount) {
        return nullptr;
    }
    // A reference to the table entry, so that the assignment below fills the slot itself.
    WorldTreeChunk512*& entry = mSlots[static_cast<size_t>(slot)];
    if (!entry) {
        entry = TakeFromPool();
        ++mCount;
    }
    return entry;
}

void WorldTree::Clear()
{
    // The returned records keep their old bytes until TakeFromPool resets them.
    for (WorldTreeChunk512*& entry : mSlots) {
        if (entry) {
            mFree.push_back(entry);
            entry = nullptr;
        }
    }
    mCount = 0;
}

WorldTreeChunk512* WorldTree::TakeFromPool()
{
    if (mFree.empty()) {
        mBlocks.push_back(std::make_unique<WorldTreeChunk512[]>(kPoolBlockSize));
        // Pushed from last to first, because records are taken from the back: a new block is
        // handed out from its index 0 upwards.
        for (int32_t i = kPoolBlockSize - 1; i >= 0; --i) {
            mFree.push_back(&mBlocks.back()[i]);
        }
    }
    // Whether the record is new or was used before Clear, it is reset before it leaves.
    WorldTreeChunk512* record = mFree.back();
    mFree.pop_back();
    *record = WorldTreeChunk512{};
    return record;
}

int64_t WorldTree::GetPoolBytesUsed() const
{
    // One record taken from a single block gives 65536 - 1023 * 64 = 64 bytes.
    return GetPoolBytesReserved() - static_cast<int64_t>(mFree.size() * sizeof(WorldTreeChunk512));
}

int64_t WorldTree::GetPoolBytesReserved() const
{
    return static_cast<int64_t>(mBlocks.size()) * kPoolBlockSize *
           static_cast<int64_t>(sizeof(WorldTreeChunk512));
}

bool WorldTree::BitSerialize(network_utils::ISerializer* stream)
{
    int version = 0;
    stream->IO(version);
    if (stream->IsLoading()) {
        // Emptied before anything else is read, so records of the old world never mix with the
        // loaded ones, even when the load fails.
        Clear();
        return ReadRecords(stream);
    }
    // Written ahead of the records because ReadRecords takes exactly this many.
    auto count = static_cast<unsigned int>(mCount);
    stream->IO(count);
    for (int32_t slot = 0; slot < kSlotCount; ++slot) {
        WorldTreeChunk512* record = mSlots[static_cast<size_t>(slot)];
        if (!record) {
            continue;
        }
        int index = slot;
        stream->IO(index);
        for (uint8_t& byte : record->bytes) {
            char value = static_cast<char>(byte);
            stream->IO(value);
        }
    }
    return true;
}

bool WorldTree::ReadRecords(network_utils::ISerializer* stream)
{
    unsigned int count = 0;
    stream->IO(count);
    // Tested before the loop, so a damaged count is refused at once: 10 records need 680 bytes, 68
    // each.
    if (stream->HasFailed() || !stream->CanHold(count, kTreeRecordBytes)) {
        return false;
    }
    for (unsigned int i = 0; i < count; ++i) {
        int slot = 0;
        stream->IO(slot);
        // Filled apart from the tree, so a record cut off by the end of the stream is not stored.
        // If a slot comes twice, the later record replaces the earlier one.
        WorldTreeChunk512 read;
        for (uint8_t& byte : read.bytes) {
            char value = 0;
            stream->IO(value);
            byte = static_cast<uint8_t>(value);
        }
        if (stream->HasFailed()) {
            return false;
        }
        // Must precede the store below, which writes through CreateChunk's result, null for such a
        // slot.
        if (slot < 0 || slot >= kSlotCount) {
            logger_error << "Error! WorldTree::BitSerialize - slot index " << slot << " of record " << i
                         << " is outside the table; the rest is not read\n";
            return false;
        }
        *CreateChunk(slot) = read;
    }
    return true;
}

void WorldTree::ClearSlots()
{
    // Unlike Clear, this gives nothing to mFree, so the forgotten records still count as used and
    // are not handed out again.
    std::fill(mSlots.begin(), mSlots.end(), nullptr);
}

void WorldTree::MarkChunkAt(int32_t x, int32_t y)
{
    // The masks wrap negative chunks to the end of the table: (1000, -1) is chunk column 1, row
    // 255, slot 255 * 256 + 1 = 65281.
    const int32_t slot = ((y >> 9) & 255) * 256 + ((x >> 9) & 255);
    if (WorldTreeChunk512* record = GetChunk(slot)) {
        MarkOnceAndQueue(mMarked, &record->bytes[1]);
    }
}

void MarkOnceAndQueue(std::vector<uint8_t*>& queue, uint8_t* flag)
{
    // Any non-zero byte counts as marked, not only 1; a null flag is ignored.
    if (flag && *flag == 0) {
        *flag = 1;
        queue.push_back(flag);
    }
}

kuvo::math::CVector2<float> WorldTree::FindCoarseGround(float x) const
{
    const int32_t column_x = static_cast<int32_t>(x);
    const int32_t chunk_x = column_x >> 9;
    // The chunk's left edge is taken off first, so the division works on 0 to 511: x = -100 in
    // chunk -1 gives 412 / 64 = area 6.
    const int32_t area_column = (column_x - chunk_x * 512) / 64;
    // The 256 steps visit each chunk row once, from the smallest y, so the first hit is the
    // highest one.
    for (int32_t top = -65536; top < 65536; top += 512) {
        const WorldTreeChunk512* chunk = GetChunk(SlotAt(column_x, top));
        if (!chunk) {
            continue;
        }
        for (int32_t row = 0; row < 8; ++row) {
            // Eight areas to a row: a hit in row 3 of the chunk at top 512 returns y 512 + 3 * 64
            // = 704.
            if (chunk->bytes[static_cast<size_t>(area_column + 8 * row)] != 0) {
                return {static_cast<float>(column_x), static_cast<float>(top + 64 * row)};
            }
        }
    }
    return {static_cast<float>(column_x), 65536.0f};
}

} // namespace grid
