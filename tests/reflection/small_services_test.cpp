/*
 * Checks a linear search over a list of pointers and a map lookup that reports through an output
 * argument, with attention to missing input and to what a miss leaves behind.
 */
#include "reflection/container_lookup.h"

#include <functional>
#include <gtest/gtest.h>
#include <map>
#include <string>
#include <vector>

namespace {

struct Item
{
    int weight = 0;
};

} // namespace

TEST(SmallServices, FindFirstIfReturnsEarliestMatchAndStopsThere)
{
    Item light{1};
    Item heavy{9};
    Item heavier{12};
    const std::vector<Item*> items = {&light, &heavy, &heavier};
    int tested = 0;
    const std::function<bool(Item*)> isHeavy = [&tested](Item* item) {
        ++tested;
        return item->weight > 5;
    };
    EXPECT_EQ(FindFirstIf(&items, isHeavy), &heavy);
    EXPECT_EQ(tested, 2);

    const std::function<bool(Item*)> none = [](Item*) { return false; };
    EXPECT_EQ(FindFirstIf(&items, none), nullptr);
}

TEST(SmallServices, FindFirstIfOnMissingOrEmptyListsGivesNull)
{
    // An empty std::function throws when called, so a null result proves that the predicate is not
    // run for a null or empty list; one element is enough to reach it.
    const std::function<bool(Item*)> empty;
    const std::vector<Item*> nothing;
    EXPECT_EQ(FindFirstIf<Item>(nullptr, empty), nullptr);
    EXPECT_EQ(FindFirstIf(&nothing, empty), nullptr);

    Item one{1};
    const std::vector<Item*> items = {&one};
    EXPECT_THROW(FindFirstIf(&items, empty), std::bad_function_call);
}

TEST(SmallServices, LookupMapValue)
{
    const std::map<std::string, int> values = {{"gold", 3}, {"zero", 0}};
    int out = -1;
    EXPECT_TRUE(LookupMapValue(values, "gold", out));
    EXPECT_EQ(out, 3);
    EXPECT_TRUE(LookupMapValue(values, "zero", out));
    EXPECT_EQ(out, 0);
    // A miss overwrites the output with 0, so the return value is what tells a stored zero from an
    // absent key.
    out = 42;
    EXPECT_FALSE(LookupMapValue(values, "Gold", out));
    EXPECT_EQ(out, 0);
    EXPECT_EQ(values.size(), 2u);
}
