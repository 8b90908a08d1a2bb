#pragma once
// render::ChunkTable: a fixed table of 256 x 256 chunk records addressed by world position, one chunk
// being 512 x 512 cells. A record is made by the table's allocator when its slot is first asked for
// and lives as long as the table. The table wraps: positions 256 chunks apart share a slot. Main thread
// only.

#include <array>
#include <cstdint>
#include <functional>
#include <memory>

namespace render {

template <typename Record> class ChunkTable
{
public:
    static constexpr int32_t kChunkSize = 512; // cells
    static constexpr int32_t kSide = 256;      // slots along each axis
    static constexpr int32_t kSlots = kSide * kSide;

    using Allocator = std::function<std::unique_ptr<Record>()>;

    explicit ChunkTable(Allocator allocator = [] { return std::make_unique<Record>(); })
        : mAllocator(std::move(allocator)),
          mSlots(std::make_unique<std::array<std::unique_ptr<Record>, kSlots>>())
    {
    }

    // The slot's record, made now when the slot is empty; null for an index outside the table or when
    // the allocator makes nothing.
    Record* GetOrCreate(int32_t index)
    {
        if (index < 0 || index >= kSlots) {
            return nullptr;
        }
        std::unique_ptr<Record>& slot = (*mSlots)[static_cast<std::size_t>(index)];
        if (!slot) {
            slot = mAllocator();
            mCount += slot ? 1 : 0;
        }
        return slot.get();
    }

    // The record of the chunk holding the world position, whose origin (the chunk's top-left cell) is
    // stored in origin_x and origin_y.
    Record* GetOrCreateAt(int32_t x, int32_t y, int32_t& origin_x, int32_t& origin_y)
    {
        const int32_t cx = FloorDiv(x);
        const int32_t cy = FloorDiv(y);
        origin_x = cx * kChunkSize;
        origin_y = cy * kChunkSize;
        return GetOrCreate(Wrap(cy) * kSide + Wrap(cx));
    }

    static int32_t IndexAt(int32_t x, int32_t y) { return Wrap(FloorDiv(y)) * kSide + Wrap(FloorDiv(x)); }
    int32_t GetCount() const { return mCount; }

private:
    static int32_t FloorDiv(int32_t v) { return v >= 0 ? v / kChunkSize : -((-(v + 1)) / kChunkSize) - 1; }
    static int32_t Wrap(int32_t chunk) { return ((chunk % kSide) + kSide) % kSide; }

    Allocator mAllocator;
    std::unique_ptr<std::array<std::unique_ptr<Record>, kSlots>> mSlots;
    int32_t mCount = 0;
};

} // namespace render
