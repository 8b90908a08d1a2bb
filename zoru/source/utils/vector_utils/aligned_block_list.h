#pragma once
// AlignedBlockList: a singly linked list of aligned memory blocks from which fixed-size records are
// taken (the cell world's tree and other game structures). Users append nodes and take records from
// the last node's block themselves; the list only frees everything at once.
//
// Memory: each block comes from std::aligned_alloc (released with std::free), each node from new.

#include <cstddef>
#include <cstdint>

struct AlignedBlockListNode
{
    std::byte* block_start = nullptr;
    std::byte* next_free = nullptr; // where the next record of this block is taken
    std::byte* block_end = nullptr;
    AlignedBlockListNode* next = nullptr;
};

struct AlignedBlockList
{
    AlignedBlockList() = default;
    explicit AlignedBlockList(std::size_t record_size) : record_size(record_size) {}
    // The list owns its blocks: freeing them twice is impossible, so it cannot be copied.
    AlignedBlockList(const AlignedBlockList&) = delete;
    AlignedBlockList& operator=(const AlignedBlockList&) = delete;
    ~AlignedBlockList() { FreeAll(); }

    // Frees every block and node, then clears the first node, the last node and the byte count; the
    // record size stays. Safe to call on an empty list and more than once.
    void FreeAll();

    AlignedBlockListNode* first = nullptr;
    AlignedBlockListNode* last = nullptr; // where the next record is taken
    std::uint64_t bytes_allocated = 0;
    std::size_t record_size = 0;
};
