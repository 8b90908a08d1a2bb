/*
 * Keeps a grid of light values by letting light fall down the columns near the camera. A refresh
 * picks a strip four chunks wide, starts each column at full light and goes down the world one
 * band of chunks at a time, taking off light for the tree bytes it passes. Columns outside the
 * strip keep the values of their last refresh, or 0 if they never had one.
 */
#include "grid/files/sky_light.h"

#include "grid/files/world_tree.h"

#include <algorithm>
#include <array>
#include <cmath>

namespace grid {

namespace {

constexpr int32_t kChunkSize = 512;
constexpr int32_t kStripChunks = 4;
// 512 / 64 = 8 grid rows to a chunk; chunks are square, so it also serves as the columns per
// chunk, and a strip is 4 * 8 = 32 columns.
constexpr int32_t kRowsPerBand = kChunkSize / SkyLightGrid::kCellSize;
constexpr int32_t kMaxStrip = kStripChunks * kRowsPerBand;

// Stands in for a chunk without a record: its zero bytes take no light away.
const WorldTreeChunk512& ZeroChunk()
{
    static const WorldTreeChunk512 zero{};
    return zero;
}

} // namespace

SkyLightGrid::SkyLightGrid() : mValues(static_cast<std::size_t>(kSize) * kSize, 0.0f) {}

void SkyLightGrid::WorldToCell(float x, float y, int32_t& column, int32_t& row)
{
    // The cast truncates after the offset is added, so x = -65537 still lands in column 0, while
    // GetAt floors and finds it outside.
    column = static_cast<int32_t>(x / kCellSize + kSize / 2);
    row = static_cast<int32_t>(y / kCellSize + kSize / 2);
}

float SkyLightGrid::GetAt(float x, float y) const
{
    const int64_t column = static_cast<int64_t>(std::floor(x / kCellSize)) + kSize / 2;
    const int64_t row = static_cast<int64_t>(std::floor(y / kCellSize)) + kSize / 2;
    if (column < 0 || row < 0 || column >= kSize || row >= kSize) {
        return 0.0f;
    }
    return GetValue(static_cast<int32_t>(column), static_cast<int32_t>(row));
}

void SkyLightGrid::Refresh(const WorldTree& tree, float camera_x)
{
    // Camera x 700 lies in chunk 1, so the strip starts at cell 0 and covers columns 1024 to 1055.
    // The floor keeps this right for negative positions: -100 lies in chunk -1 and the strip
    // starts at -1024.
    const int32_t strip_x = static_cast<int32_t>(std::floor(camera_x / kChunkSize)) * kChunkSize - kChunkSize;
    int32_t first = 0;
    int32_t last = 0;
    int32_t unused = 0;
    WorldToCell(static_cast<float>(strip_x), 0.0f, first, unused);
    WorldToCell(static_cast<float>(strip_x + kStripChunks * kChunkSize), 0.0f, last, unused);
    first = std::min(first, kSize);
    last = std::min(last, kSize);
    if (first < 0 || first >= kSize || last < 0 || last >= kSize) {
        return;
    }
    const int32_t count = last - first;
    std::array<float, kMaxStrip> running{};
    std::fill(running.begin(), running.begin() + count, 1.0f);
    std::fill(mValues.begin() + first, mValues.begin() + last, 1.0f);
    // The order matters: running carries the light left at the bottom of one band into the next.
    for (int32_t band = 0; band < kSize / kRowsPerBand; ++band) {
        FillBand(tree, band, strip_x, first, count, running.data());
    }
}

void SkyLightGrid::FillBand(const WorldTree& tree, int32_t band, int32_t strip_x, int32_t first_column,
                            int32_t count, float* running)
{
    // Band 0 starts at y -65536 and band 128 at the world origin.
    const int32_t y = -kSize / 2 * kCellSize + band * kChunkSize;
    std::array<const WorldTreeChunk512*, kStripChunks> chunks{};
    bool any = false;
    for (int32_t i = 0; i < kStripChunks; ++i) {
        chunks[static_cast<std::size_t>(i)] = tree.GetChunk(WorldTree::SlotAt(strip_x + i * kChunkSize, y));
        any = any || chunks[static_cast<std::size_t>(i)];
    }
    for (int32_t r = 0; r < kRowsPerBand; ++r) {
        float* row =
            mValues.data() + static_cast<std::size_t>(band * kRowsPerBand + r) * kSize + first_column;
        // Without a record in the whole band the light is unchanged and is just copied into the
        // eight rows.
        for (int32_t c = 0; any && c < count; ++c) {
            const WorldTreeChunk512* chunk = chunks[static_cast<std::size_t>(c / kRowsPerBand)];
            // The strip starts on a chunk edge, so c % 8 is the column inside the chunk: c = 13, r
            // = 2 reads byte 2 * 8 + 5 = 21 of the second chunk.
            const uint8_t b = (chunk ? *chunk : ZeroChunk()).bytes[static_cast<std::size_t>(r * 8 + c % 8)];
            // The block's own byte is taken off before its value is stored. A byte of 255 costs
            // about 0.369, so the third such block in a column reaches 0, and the light never
            // rises again further down.
            running[c] = std::max(running[c] - static_cast<float>(b) * kLossPerByte, 0.0f);
        }
        std::copy(running, running + count, row);
    }
}

} // namespace grid
