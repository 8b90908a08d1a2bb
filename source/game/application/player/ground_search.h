#pragma once
// The ground search that puts a new player (and the start's items) on the ground below a point. The
// world is asked through a predicate: whether a cell (x, y) holds anything. Pure; any thread.

#include <cstdint>
#include <functional>
#include <optional>

using CellOccupied = std::function<bool(int32_t x, int32_t y)>;

// The first row from y down to y + depth with any cell between x - half_width and x + half_width.
std::optional<int32_t> FirstGroundRow(const CellOccupied& occupied, int32_t x, int32_t y, int32_t half_width,
                                      int32_t depth);

// Where the search for the ground below (x, y) begins: y itself when the rows just above it are open,
// else the lowest row above y under which `headroom` open rows lie (the start stands inside a hill
// of this world: the hills' height differs from world to world). Gives up, keeping y, after `reach` rows.
int32_t OpenRowAbove(const CellOccupied& occupied, int32_t x, int32_t y, int32_t half_width, int32_t headroom,
                     int32_t reach);
