/*
 * Releases a list's blocks and nodes in one walk.
 */
#include "utils/vector_utils/aligned_block_list.h"

#include <cstdlib>

void AlignedBlockList::FreeAll()
{
    AlignedBlockListNode* node = first;
    while (node != nullptr) {
        // Saved first, because the node is deleted before the step.
        AlignedBlockListNode* next = node->next;
        std::free(node->block_start);
        delete node;
        node = next;
    }
    first = nullptr;
    last = nullptr;
    bytes_allocated = 0;
}
