#pragma once
// Lookups in text tables read from separator-separated files: `width` columns by `height` rows of
// cells stored row by row, row 0 holding the column titles.

#include <cstdint>
#include <string>
#include <vector>

// The first row from 1 on whose first cell equals the key byte for byte; -1 when none does, when the
// table has fewer than two rows, or when the cells do not fill width x height.
int32_t FindTextTableRow(const std::vector<std::string>& cells, int32_t width, int32_t height,
                         const std::string& key);
