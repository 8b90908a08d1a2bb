#include "grid/update/row_scan.h"

#include <gtest/gtest.h>
#include <random>
#include <vector>

namespace grid {
namespace {

constexpr SlotInfo kAir{kSlotAir, kSlotNoMaterial};
constexpr SlotInfo kQuietWood{kCellTypeSolid, 7};
constexpr SlotInfo kBusySolid{kCellTypeSolid, kSlotNoMaterial};
constexpr SlotInfo kWater{kCellTypeLiquid, 3};
constexpr SlotInfo kUnknown{kSlotUnknown, kSlotNoMaterial};

// The scan one place at a time, as the pass would meet the places.
int32_t PlaceByPlace(const std::vector<SlotInfo>& row, int32_t i, int32_t step, int32_t last, bool full,
                     int32_t& counted)
{
    for (;;) {
        counted += row[static_cast<size_t>(i)].kind == kSlotAir ? 0 : 1;
        if (i == last || !GoesBy(row[static_cast<size_t>(i + step)], full)) {
            return i;
        }
        i += step;
    }
}

void ExpectScansAlike(const std::vector<SlotInfo>& row, int32_t i, int32_t step, int32_t last, bool full)
{
    int32_t expected_count = 0;
    int32_t count = 0;
    const int32_t expected = PlaceByPlace(row, i, step, last, full, expected_count);
    EXPECT_EQ(LastGoneBy(row.data(), i, step, last, full, count), expected)
        << "from " << i << " step " << step << " to " << last << (full ? " full" : " quick");
    EXPECT_EQ(count, expected_count) << "from " << i << " step " << step << " to " << last;
}

// Runs ending inside a block, on its edges, at the last place and past whole blocks, both ways, on quick
// and full passes: the blocks of eight must end where the places one at a time end and count the same.
TEST(RowScan, EndsAndCountsAsPlaceByPlace)
{
    std::mt19937 random(17);
    const SlotInfo kinds[] = {kAir, kQuietWood, kBusySolid, kWater, kUnknown};
    for (int32_t round = 0; round < 20000; ++round) {
        const int32_t width = 1 + static_cast<int32_t>(random() % 64);
        // Long runs of air and quiet wood, as a body's rows make them, broken now and then.
        const uint32_t breaks = 2 + random() % 40;
        std::vector<SlotInfo> row(static_cast<size_t>(width));
        for (SlotInfo& info : row) {
            info = random() % breaks == 0 ? kinds[2 + random() % 3] : kinds[random() % 2];
        }
        const bool full = random() % 2 == 0;
        const int32_t i = static_cast<int32_t>(random() % static_cast<uint32_t>(width));
        if (!GoesBy(row[static_cast<size_t>(i)], full)) {
            continue;
        }
        const int32_t step = random() % 2 == 0 ? 1 : -1;
        const int32_t last = step > 0 ? i + static_cast<int32_t>(random() % static_cast<uint32_t>(width - i))
                                      : static_cast<int32_t>(random() % static_cast<uint32_t>(i + 1));
        ExpectScansAlike(row, i, step, last, full);
    }
}

TEST(RowScan, AWholeRowOfWoodIsGoneByOnlyOnQuickPasses)
{
    const std::vector<SlotInfo> row(24, kQuietWood);
    ExpectScansAlike(row, 0, 1, 23, false);
    ExpectScansAlike(row, 23, -1, 0, false);
    int32_t count = 0;
    EXPECT_EQ(LastGoneBy(row.data(), 0, 1, 23, false, count), 23);
    EXPECT_EQ(count, 24);
    EXPECT_TRUE(ReadsAny(row.data(), 8, 8, true));
    EXPECT_FALSE(ReadsAny(row.data(), 8, 8, false));
}

TEST(RowScan, ABlockWithOnePlaceToReadIsRead)
{
    for (int32_t at = 0; at < 8; ++at) {
        std::vector<SlotInfo> row(8, kAir);
        row[static_cast<size_t>(at)] = kBusySolid;
        EXPECT_TRUE(ReadsAny(row.data(), 0, 8, false)) << at;
        EXPECT_TRUE(ReadsAny(row.data(), at, 1, false)) << at;
        EXPECT_FALSE(ReadsAny(row.data(), 0, at, false)) << at;
    }
}

// The terrain pass's writes of no support one place at a time, in the pass's order, as it met the places
// of a run it goes by before it wrote them together.
ClearedSupport SupportPlaceByPlace(std::vector<uint8_t>& bytes, const std::vector<SlotInfo>& infos,
                                   bool leftwards)
{
    ClearedSupport out;
    const int32_t n = static_cast<int32_t>(bytes.size());
    for (int32_t i = 0; i < n; ++i) {
        const int32_t k = leftwards ? n - 1 - i : i;
        uint8_t& byte = bytes[static_cast<size_t>(k)];
        if (byte == kSupportNone) {
            continue;
        }
        byte = kSupportNone;
        out.changed = true;
        if (infos[static_cast<size_t>(k)].kind != kSlotAir) {
            out.named = k;
        }
    }
    return out;
}

// Runs of air and quiet wood whose bytes hold no support, one or several supports: both ways, the bytes,
// the change and the place that names the material are the ones of the writes one place at a time.
TEST(RowScan, ClearsSupportAsPlaceByPlace)
{
    std::mt19937 random(29);
    for (int32_t round = 0; round < 5000; ++round) {
        const size_t n = 1 + random() % 64;
        std::vector<SlotInfo> infos(n);
        std::vector<uint8_t> bytes(n);
        const uint32_t supported = 1 + random() % 12;
        for (size_t k = 0; k < n; ++k) {
            infos[k] = random() % 2 == 0 ? kAir : kQuietWood;
            bytes[k] = random() % supported == 0 ? static_cast<uint8_t>(1 + random() % 2) : kSupportNone;
        }
        const bool leftwards = random() % 2 == 0;
        std::vector<uint8_t> expected_bytes = bytes;
        const ClearedSupport expected = SupportPlaceByPlace(expected_bytes, infos, leftwards);
        const ClearedSupport cleared =
            ClearSupportRun(bytes.data(), infos.data(), static_cast<int32_t>(n), leftwards);
        ASSERT_EQ(bytes, expected_bytes) << "round " << round;
        ASSERT_EQ(cleared.changed, expected.changed) << "round " << round;
        ASSERT_EQ(cleared.named, expected.named) << "round " << round << (leftwards ? " leftwards" : "");
    }
}

} // namespace
} // namespace grid
