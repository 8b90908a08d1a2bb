#pragma once
// Asking for a body cell's memory ahead of its write-back. A solid cell takes 60 bytes at four-byte
// alignment (cell.h), so most cells of a run from the pool span two cache lines, and the flags at its
// end lie in the second one: both are asked for.

#include "grid/cells/cell.h"

namespace grid {

// Of a cell of any kind (one that a slot holds, say): at worst the line after a smaller cell's.
inline void PrefetchSolidCell(const void* cell)
{
    const char* at = static_cast<const char*>(cell);
    __builtin_prefetch(at);
    __builtin_prefetch(at + sizeof(CSolidCell) - 1);
}

} // namespace grid
