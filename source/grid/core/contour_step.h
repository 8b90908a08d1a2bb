#pragma once
// The step rule of the boundary walks: at a lattice corner (x, y), the corner shared by the pixels
// (x - 1, y - 1), (x, y - 1), (x - 1, y) and (x, y), which way to go so that the filled pixels stay on
// one side. Pixels outside the image count as empty. The two diagonal cases follow the previous step.

#include <cstdint>

namespace grid {

enum ContourDirection : int32_t {
    kContourUp = 0,
    kContourDown = 1,
    kContourLeft = 2,
    kContourRight = 3,
    kContourNone = 4,
};

// The direction for a corner case: 1 (x-1, y-1) + 2 (x, y-1) + 4 (x-1, y) + 8 (x, y) filled.
int32_t ContourDirectionOfCase(int32_t corner_case, int32_t previous);

// filled(x, y) answers for pixels inside the image; the rule keeps the outside empty.
template <typename Filled>
int32_t MarchingSquaresStep(const Filled& filled, int32_t width, int32_t height, int32_t x, int32_t y,
                            int32_t previous)
{
    const auto at = [&](int32_t px, int32_t py) {
        return px >= 0 && py >= 0 && px < width && py < height && filled(px, py);
    };
    const int32_t corner_case =
        (at(x - 1, y - 1) ? 1 : 0) | (at(x, y - 1) ? 2 : 0) | (at(x - 1, y) ? 4 : 0) | (at(x, y) ? 8 : 0);
    return ContourDirectionOfCase(corner_case, previous);
}

} // namespace grid
