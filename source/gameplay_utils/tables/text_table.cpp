/*
 * Scans the first column downward, so the topmost of several equal keys wins.
 */
#include "gameplay_utils/tables/text_table.h"

int32_t FindTextTableRow(const std::vector<std::string>& cells, int32_t width, int32_t height,
                         const std::string& key)
{
    // Widened before multiplying, so large dimensions cannot overflow int32_t.
    if (width < 1 || height < 2 || cells.size() < static_cast<size_t>(width) * static_cast<size_t>(height)) {
        return -1;
    }
    for (int32_t row = 1; row < height; ++row) {
        if (cells[static_cast<size_t>(row) * static_cast<size_t>(width)] == key) {
            return row;
        }
    }
    return -1;
}
