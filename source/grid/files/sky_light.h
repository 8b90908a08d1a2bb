#pragma once
// The sky-light grid: how much open sky lies above each 64 x 64-cell block of the world, 1 under the
// open sky, falling by 0.37/256 per unit of world-tree byte above the block, never below 0. A grid of
// 2048 x 2048 floats centred on the world origin; each frame refreshes only the 32 columns of the four
// chunk columns around the camera, top to bottom.

#include <cstdint>
#include <vector>

namespace grid {

class WorldTree;

class SkyLightGrid
{
public:
    static constexpr int32_t kSize = 2048;
    static constexpr int32_t kCellSize = 64;
    // Light lost per unit of tree byte above.
    static constexpr float kLossPerByte = 0.0014453125f;

    SkyLightGrid();

    // Refreshes the columns of the chunk left of the camera's chunk and the three right of it; skipped
    // when the strip leaves the grid.
    void Refresh(const WorldTree& tree, float camera_x);
    // The value at a world position; 0 outside the grid.
    float GetAt(float x, float y) const;
    // The grid cell (column, row) of a world position, truncated toward zero.
    static void WorldToCell(float x, float y, int32_t& column, int32_t& row);

    int32_t GetWidth() const { return kSize; }
    float GetValue(int32_t column, int32_t row) const
    {
        return mValues[static_cast<std::size_t>(row) * kSize + static_cast<std::size_t>(column)];
    }

private:
    void FillBand(const WorldTree& tree, int32_t band, int32_t strip_x, int32_t first_column, int32_t count,
                  float* running);

    std::vector<float> mValues;
};

} // namespace grid
