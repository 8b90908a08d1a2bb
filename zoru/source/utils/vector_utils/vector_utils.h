#pragma once
// Small routines over std::vector that the game's object lists share.

#include <algorithm>
#include <vector>

namespace kuvo {

// Removes the first element equal to value by moving the last element into its place, so the
// removal costs no shifting; the order of the remaining elements changes. False when none matched.
template <typename T> bool VectorRemoveSwap(std::vector<T>& values, const T& value)
{
    const auto found = std::find(values.begin(), values.end(), value);
    if (found == values.end()) {
        return false;
    }
    *found = std::move(values.back());
    values.pop_back();
    return true;
}

} // namespace kuvo
