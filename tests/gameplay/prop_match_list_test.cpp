// A prop's match list holds its entries in its record up to a count and on the heap beyond: whichever way
// it grows or shrinks across that count, it holds what an ascending vector holds after the same steps.

#include "component_updators/world_props/prop_match_list.h"

#include <algorithm>
#include <gtest/gtest.h>
#include <random>
#include <vector>

namespace {

void ExpectSame(const PropMatchList& list, const std::vector<int32_t>& model)
{
    ASSERT_EQ(list.size(), model.size());
    EXPECT_EQ(list.empty(), model.empty());
    EXPECT_TRUE(std::equal(list.begin(), list.end(), model.begin()));
}

TEST(PropMatchListTest, InsertsAndErasuresAcrossTheInlineCountKeepTheAscendingEntries)
{
    std::mt19937 random(7);
    PropMatchList list;
    std::vector<int32_t> model;
    // Values from a small range: repeats, and erasures of several equal entries at once.
    for (int step = 0; step < 4000; ++step) {
        const int32_t entity = static_cast<int32_t>(random() % 24);
        // Grows to about twice the inline count, then shrinks, then grows again.
        const bool grow = (step / 400) % 2 == 0 ? random() % 4 != 0 : random() % 4 == 0;
        if (grow) {
            list.InsertAfterEqual(entity);
            model.insert(std::upper_bound(model.begin(), model.end(), entity), entity);
        } else {
            list.EraseAll(entity);
            model.erase(std::remove(model.begin(), model.end(), entity), model.end());
        }
        ExpectSame(list, model);
    }
}

TEST(PropMatchListTest, PushedEntriesPastTheInlineCountAndAClearLeaveWhatAVectorLeaves)
{
    for (const uint32_t count : {0u, 1u, PropMatchList::kInline, PropMatchList::kInline + 1, 40u}) {
        PropMatchList list;
        std::vector<int32_t> model;
        for (uint32_t i = 0; i < count; ++i) {
            list.push_back(static_cast<int32_t>(i * 3));
            model.push_back(static_cast<int32_t>(i * 3));
        }
        ExpectSame(list, model);
        list.clear();
        ExpectSame(list, {});
        list.push_back(5);
        ExpectSame(list, {5});
    }
}

} // namespace
