#include "utils/vector_utils/aligned_block_list.h"
#include "utils/vector_utils/vector_utils.h"

#include <cstdlib>
#include <gtest/gtest.h>
#include <string>
#include <vector>

TEST(ArrayRemoveSwap, MovesTheLastElementIntoTheRemovedPlace)
{
    std::vector<int> values = {1, 2, 3};
    EXPECT_TRUE(kuvo::VectorRemoveSwap(values, 1));
    EXPECT_EQ(values, (std::vector<int>{3, 2}));

    // Only the first equal element goes.
    std::vector<std::string> names = {"a", "b", "a", "c"};
    EXPECT_TRUE(kuvo::VectorRemoveSwap(names, std::string("a")));
    EXPECT_EQ(names, (std::vector<std::string>{"c", "b", "a"}));

    std::vector<int> last = {4, 5};
    EXPECT_TRUE(kuvo::VectorRemoveSwap(last, 5));
    EXPECT_EQ(last, (std::vector<int>{4}));
}

TEST(ArrayRemoveSwap, AbsentValueOrEmptyVectorChangesNothing)
{
    std::vector<int> values = {1, 2, 3};
    EXPECT_FALSE(kuvo::VectorRemoveSwap(values, 7));
    EXPECT_EQ(values, (std::vector<int>{1, 2, 3}));

    std::vector<int> empty;
    EXPECT_FALSE(kuvo::VectorRemoveSwap(empty, 0));
    EXPECT_TRUE(empty.empty());
}

namespace {
// Appends one block the way the list's users do: aligned block memory, node from new.
void AppendBlock(AlignedBlockList& list, std::size_t bytes)
{
    auto* node = new AlignedBlockListNode;
    node->block_start = static_cast<std::byte*>(std::aligned_alloc(64, bytes));
    node->next_free = node->block_start;
    node->block_end = node->block_start + bytes;
    if (list.last != nullptr) {
        list.last->next = node;
    } else {
        list.first = node;
    }
    list.last = node;
    list.bytes_allocated += bytes;
}
} // namespace

TEST(ArrayAlignedBlockList, FreeAllClearsTheListButKeepsTheRecordSize)
{
    AlignedBlockList list(48);
    AppendBlock(list, 256);
    AppendBlock(list, 512);
    ASSERT_EQ(list.bytes_allocated, 768u);

    list.FreeAll();
    EXPECT_EQ(list.first, nullptr);
    EXPECT_EQ(list.last, nullptr);
    EXPECT_EQ(list.bytes_allocated, 0u);
    EXPECT_EQ(list.record_size, 48u);

    // Freeing again, or an empty list, only clears the head again.
    list.FreeAll();
    EXPECT_EQ(list.first, nullptr);
    EXPECT_EQ(list.record_size, 48u);

    // A list started afresh after FreeAll works and is freed by its destructor.
    AppendBlock(list, 128);
    EXPECT_EQ(list.first, list.last);
}
