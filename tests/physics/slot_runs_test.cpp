#include "physics/bridge/slot_runs.h"

#include <cstdint>
#include <gtest/gtest.h>
#include <vector>

namespace grid {
namespace {

constexpr intptr_t kStride = 64;
constexpr uintptr_t kFirst = 0x10000;

ICell* Strided(int32_t k)
{
    return reinterpret_cast<ICell*>(kFirst + static_cast<uintptr_t>(k * kStride));
}

// Every length a row of a body takes up to a few groups, with the wrong slot at each place in turn: the
// groups, the overlapping last group and the short stretches below a group each see it.
TEST(SlotRuns, StridedSlotsHeldOnlyWhenEverySlotMatches)
{
    for (int32_t n = 0; n <= 21; ++n) {
        std::vector<ICell*> slots(static_cast<size_t>(n) + 1, nullptr);
        for (int32_t k = 0; k < n; ++k) {
            slots[static_cast<size_t>(k)] = Strided(k);
        }
        EXPECT_TRUE(HoldsStrided(slots.data(), kFirst, kStride, n)) << n;
        for (int32_t wrong = 0; wrong < n; ++wrong) {
            slots[static_cast<size_t>(wrong)] = Strided(wrong + 1);
            EXPECT_FALSE(HoldsStrided(slots.data(), kFirst, kStride, n)) << n << " at " << wrong;
            slots[static_cast<size_t>(wrong)] = Strided(wrong);
        }
    }
}

TEST(SlotRuns, WritesStridedSlotsAndNothingPast)
{
    for (int32_t n = 0; n <= 9; ++n) {
        std::vector<ICell*> slots(static_cast<size_t>(n) + 1, nullptr);
        WriteStrided(slots.data(), kFirst, kStride, n);
        for (int32_t k = 0; k < n; ++k) {
            EXPECT_EQ(slots[static_cast<size_t>(k)], Strided(k)) << n << " at " << k;
        }
        EXPECT_EQ(slots.back(), nullptr) << n;
    }
}

// The copy is exact and stops at n, and tells an info that names no material wherever it lies.
TEST(SlotRuns, CopiesInfosAndTellsUnnamedOnes)
{
    for (int32_t n = 0; n <= 21; ++n) {
        std::vector<SlotInfo> from(static_cast<size_t>(n));
        for (int32_t k = 0; k < n; ++k) {
            // The kinds run through 255: only the material byte tells an unnamed info.
            from[static_cast<size_t>(k)] =
                SlotInfo{static_cast<uint8_t>(250 + k), static_cast<uint8_t>(100 + k)};
        }
        for (int32_t unnamed = -1; unnamed < n; ++unnamed) {
            if (unnamed >= 0) {
                from[static_cast<size_t>(unnamed)].material = kSlotNoMaterial;
            }
            const SlotInfo untouched{7, 7};
            std::vector<SlotInfo> to(static_cast<size_t>(n) + 1, untouched);
            EXPECT_EQ(CopyInfos(from.data(), to.data(), n), unnamed >= 0) << n << " at " << unnamed;
            for (int32_t k = 0; k < n; ++k) {
                EXPECT_EQ(to[static_cast<size_t>(k)].kind, from[static_cast<size_t>(k)].kind);
                EXPECT_EQ(to[static_cast<size_t>(k)].material, from[static_cast<size_t>(k)].material);
            }
            EXPECT_EQ(to.back().kind, untouched.kind) << n;
            EXPECT_EQ(to.back().material, untouched.material) << n;
            if (unnamed >= 0) {
                from[static_cast<size_t>(unnamed)].material = static_cast<uint8_t>(100 + unnamed);
            }
        }
    }
}

} // namespace
} // namespace grid
