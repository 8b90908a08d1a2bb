/*
 * Stores how full each 64 x 64 area is in per-chunk records created on first need, with chunk
 * coordinates wrapped into 256 x 256 slots.
 */
#include "grid/core/coarse_map.h"

#include <algorithm>

namespace grid {

// The masks wrap negative chunks too; positions 131072 cells apart share a slot.
size_t CoarseMap::SlotOf(int32_t x, int32_t y)
{
    const int32_t cx = x >> 9;
    const int32_t cy = y >> 9;
    return (static_cast<size_t>(cy & 0xff) << 8) + static_cast<size_t>(cx & 0xff);
}

void CoarseMap::SetAreaCellCount(int32_t origin_x, int32_t origin_y, int32_t cell_count)
{
    std::unique_ptr<Record>& record = mRecords[SlotOf(origin_x, origin_y)];
    if (!record) {
        if (cell_count == 0) {
            return;
        }
        record = std::make_unique<Record>();
        record->fill(0);
        ++mRecordCount;
    }
    const int32_t cx = origin_x >> 9;
    const int32_t cy = origin_y >> 9;
    // Origin (576, 128) is in chunk (1, 0), giving 2 * 8 + 1 = 17.
    const int32_t index = ((origin_y - cy * 512) / 64) * 8 + (origin_x - cx * 512) / 64;
    (*record)[static_cast<size_t>(index)] =
        static_cast<uint8_t>(std::min(std::max(cell_count / 16 - 1, 0), 255));
}

const CoarseMap::Record* CoarseMap::FindRecord(int32_t x, int32_t y) const
{
    return mRecords[SlotOf(x, y)].get();
}

} // namespace grid
