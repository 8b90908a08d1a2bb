#pragma once
// CoarseMap: one byte per 64 x 64 update area telling how full of cells it was at its last update,
// in records of 8 x 8 areas per 512 x 512 chunk. The sky light reads it.

#include <array>
#include <cstdint>
#include <memory>

namespace grid {

class CoarseMap
{
public:
    using Record = std::array<uint8_t, 64>;

    // Stores max(cell count / 16 - 1, 0) for the area at the origin; an empty area of a chunk
    // without a record creates none.
    void SetAreaCellCount(int32_t origin_x, int32_t origin_y, int32_t cell_count);
    // The record of the chunk holding (x, y), or null.
    const Record* FindRecord(int32_t x, int32_t y) const;
    int32_t GetRecordCount() const { return mRecordCount; }

private:
    static size_t SlotOf(int32_t x, int32_t y);

    std::array<std::unique_ptr<Record>, 256 * 256> mRecords;
    int32_t mRecordCount = 0;
};

} // namespace grid
