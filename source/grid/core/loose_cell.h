#pragma once
// A place in the world and a cell held outside the chunks with the place it belongs to.

#include <cstdint>

namespace grid {

class ICell;

struct IntPoint
{
    int32_t x = 0;
    int32_t y = 0;
};

// A cell held outside the chunks (a release queue, a particle that could not fly) and the place it
// goes back from: a cell does not store its position, so whoever holds it keeps that beside it.
struct LooseCell
{
    ICell* cell = nullptr;
    IntPoint at;
    bool operator==(const LooseCell& other) const
    {
        return cell == other.cell && at.x == other.at.x && at.y == other.at.y;
    }
};

} // namespace grid
