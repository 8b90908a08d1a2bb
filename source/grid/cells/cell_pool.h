#pragma once
// The pooled allocator of cells. Every occupied pixel is one cell object, so a full chunk holds
// 262,144 of them; cells are carved from 2 MiB blocks (one large page where the system gives it) per
// size class instead of one heap allocation each. Freed cells go back to their class's free list and
// are reused first; blocks are kept until TrimCellPool finds their class empty.
//
// Any thread may allocate and free (chunks are generated on worker threads, cells are freed on the
// main thread); one lock per size class.

#include <cstddef>

namespace grid {

// Storage of bytes size for one cell; never null (the heap is used beyond the largest size class).
void* AllocateCellStorage(std::size_t size);
// Returns storage from AllocateCellStorage with the same size.
void FreeCellStorage(void* storage, std::size_t size);

struct CellPoolStats
{
    std::size_t blocks = 0;         // 2 MiB blocks taken from the heap
    std::size_t bytes_reserved = 0; // bytes of those blocks
    std::size_t cells_in_use = 0;
    std::size_t bytes_in_use = 0; // slot bytes of the cells in use (their size classes, not sizeof)
};
CellPoolStats GetCellPoolStats();

// While one lives on a thread, the storage that thread frees waits in it, with no lock, for that
// thread's next cells of the same size, and a size with none waiting takes a batch from the pool under
// one lock; what is left goes back to the pool when it ends. A replay that turns thousands of cells a
// frame into others frees one cell and makes the next, and the lock around each would hold every cell's
// memory traffic behind the last one's. The pool counts the waiting storage as in use until the end (so
// TrimCellPool keeps its blocks). A scope inside another on the same thread changes nothing.
class CellRecyclingScope
{
public:
    CellRecyclingScope();
    ~CellRecyclingScope();
    CellRecyclingScope(const CellRecyclingScope&) = delete;
    CellRecyclingScope& operator=(const CellRecyclingScope&) = delete;

private:
    bool mOwner = false;
};

// Gives the blocks of every size class that holds no cell back to the heap, so that cells made next
// come in address order from fresh blocks instead of from a free list scattered by earlier frees.
void TrimCellPool();

} // namespace grid
