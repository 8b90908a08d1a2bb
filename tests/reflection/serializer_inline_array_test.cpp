// Fixed-capacity arrays in the binary form: an array stored with a count other than the capacity is not
// taken at all, yet every stored element is read, so the members after the array stay in step.

#include "reflection/serializer.h"

#include <array>
#include <gtest/gtest.h>

namespace {

using Array4 = std::array<unsigned int, 4>;

// Writes `count` elements 10, 11, ... and then the marker 777 as the next member.
std::string StoredArrayThenMarker(int count)
{
    network_utils::CSerialSaver saver;
    saver.IO(count);
    for (int i = 0; i < count; ++i) {
        unsigned int v = 10u + static_cast<unsigned int>(i);
        saver.IO(v);
    }
    int marker = 777;
    saver.IO(marker);
    return saver.mBuffer;
}

TEST(SerializerInlineArray, StoredCountsOtherThanTheCapacityKeepTheStreamInStep)
{
    const struct
    {
        int stored;
        Array4 expected;
    } cases[] = {
        {4, {10, 11, 12, 13}},
        {2, {9, 9, 9, 9}}, // fewer: the array keeps its values
        {6, {9, 9, 9, 9}}, // more: likewise
    };
    for (const auto& c : cases) {
        network_utils::CSerialLoader loader(StoredArrayThenMarker(c.stored));
        ComponentSerializer serializer(&loader);
        Array4 array{9, 9, 9, 9};
        int marker = 0;
        SerializeMember(serializer, array);
        SerializeMember(serializer, marker);
        EXPECT_FALSE(loader.HasFailed()) << c.stored;
        EXPECT_EQ(array, c.expected) << c.stored;
        EXPECT_EQ(marker, 777) << c.stored;
    }
}

TEST(SerializerInlineArray, ACountBeyondTheBytesFailsTheStream)
{
    network_utils::CSerialSaver saver;
    int count = 1000000;
    saver.IO(count);
    network_utils::CSerialLoader loader(saver.mBuffer);
    ComponentSerializer serializer(&loader);
    Array4 array{1, 2, 3, 4};
    SerializeMember(serializer, array);
    EXPECT_TRUE(loader.HasFailed());
    EXPECT_EQ(array, (Array4{1, 2, 3, 4}));
}

} // namespace
