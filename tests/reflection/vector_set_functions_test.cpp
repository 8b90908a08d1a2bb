/*
 * Exercises helpers on std::vector for sorted insertion, unique addition, searching, removal,
 * shuffling and picking, along with padded text.
 */
#include "reflection/vector_set_functions.h"

#include <gtest/gtest.h>

namespace {

TEST(VectorSet, InsertSortedPutsEqualValuesAfterOthers)
{
    std::vector<unsigned int> values;
    for (unsigned int v : {5u, 1u, 9u, 5u}) {
        VectorInsertSorted(values, v);
    }
    EXPECT_EQ(values, (std::vector<unsigned int>{1, 5, 5, 9}));
}

TEST(VectorSet, AddUniqueAndMemberNames)
{
    std::vector<std::string> names = {"speed"};
    EXPECT_FALSE(AddMemberName(names, "speed"));
    EXPECT_TRUE(AddMemberName(names, "Speed"));
    EXPECT_TRUE(AddMemberName(names, names[0] + "x"));
    std::vector<std::pair<int, int>> pairs = {{1, 2}};
    // Pairs count as equal by their first member alone, so (1, 3) is refused beside (1, 2).
    EXPECT_FALSE(VectorAddUnique(pairs, std::pair<int, int>(1, 3)));
    std::vector<int> self = {4};
    EXPECT_FALSE(VectorAddUnique(self, self[0]));
}

TEST(VectorSet, BinarySearchOverSmallSizes)
{
    int index = -1;
    // A search of an empty vector still writes the index: -1 becomes 0.
    EXPECT_FALSE(VectorBinarySearch(std::vector<int>{}, 1, &index));
    EXPECT_EQ(index, 0);
    EXPECT_TRUE(VectorBinarySearch(std::vector<int>{3}, 3, &index));
    const std::vector<int> two = {2, 7};
    for (int value : {2, 7}) {
        EXPECT_TRUE(VectorBinarySearch(two, value, &index));
        EXPECT_EQ(two[index], value);
    }
    EXPECT_FALSE(VectorBinarySearch(two, 5));
    // The value exceeds the range of a signed int, so the comparison has to stay unsigned.
    EXPECT_TRUE(FindInSortedList({1u, 4000000000u}, 4000000000u));
}

TEST(VectorSet, RemoveSwapAllEmptiesAnAllEqualVector)
{
    std::vector<int> values = {3, 3, 3};
    EXPECT_TRUE(VectorRemoveSwapAll(values, 3));
    EXPECT_TRUE(values.empty());
    std::vector<int> mixed = {3, 1, 3, 2, 3};
    EXPECT_TRUE(VectorRemoveSwapAll(mixed, 3));
    // Elements from the end fill the gaps, so order is not kept: 1 and 2 come out as 2, 1.
    EXPECT_EQ(mixed, (std::vector<int>{2, 1}));
}

TEST(VectorSet, ShuffleAndPickAreReproducible)
{
    std::vector<int> a = {1, 2, 3, 4, 5, 6};
    std::vector<int> b = a;
    VectorShuffleSeeded(a, 77);
    VectorShuffleSeeded(b, 77);
    EXPECT_EQ(a, b);

    const std::vector<int> source = {1, 2, 2, 1};
    kuvo::RandomGenerator random;
    random.SetSeed(5);
    std::vector<int> picked;
    // Five are asked for, but the source has two distinct values, so two come back.
    PickRandomUnique(source, 5, random, picked);
    EXPECT_EQ(picked.size(), 2u);
}

TEST(VectorSet, PaddedText)
{
    EXPECT_EQ(ToStringPadded(42, 5), "   42");
    // The width is a minimum; longer text is not cut.
    EXPECT_EQ(ToStringPadded(std::string("longer"), 2), "longer");
}

} // namespace
