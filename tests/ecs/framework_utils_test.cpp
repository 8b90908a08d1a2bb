// Small routines of the framework and the game module.

#include "component_framework/framework_utils.h"
#include "component_framework/game_utils.h"

#include <gtest/gtest.h>

TEST(GameUtils, FormatsFramesAsHoursMinutesSeconds)
{
    // Sixty frames make a second and a started second is dropped, so 59 frames still read 0:00:00.
    // Hours are neither padded nor wrapped: 101 * 216000 frames give 101:00:00.
    const std::pair<int, const char*> cases[] = {{59, "0:00:00"},
                                                 {59 * 60, "0:00:59"},
                                                 {3725 * 60, "1:02:05"},
                                                 {216000, "1:00:00"},
                                                 {101 * 216000, "101:00:00"}};
    for (const auto& [frames, text] : cases) {
        EXPECT_EQ(FormatFramesAsTime(frames), text) << frames;
    }
}

TEST(GameUtils, CommandLineDropsTheProgramName)
{
    const char* argv[] = {"tolvek", "-build_schemas_n_exit", "x"};
    EXPECT_EQ(CommandLineToList(3, argv), (std::vector<std::string>{"-build_schemas_n_exit", "x"}));
    EXPECT_TRUE(CommandLineToList(1, argv).empty());
    EXPECT_EQ(GreatestResolvedName({}), "");
    EXPECT_EQ(GreatestResolvedName({"no/such/file_a.xml", "no/such/file_b.xml"}), "");
}

TEST(FrameworkUtils, InverseLerpAndMatrixProduct)
{
    // Equal ends give 1 instead of a division by zero. Otherwise the third argument is placed
    // between the first two: 1 between 0 and 4 is 0.25.
    EXPECT_EQ(InverseLerp(2, 2, 5), 1.0f);
    EXPECT_EQ(InverseLerp(0, 4, 1), 0.25f);
    kuvo::math::CVector2<float> out;
    const kuvo::math::CMat22 matrix({1, 2}, {3, 4}); // columns (a, c) = (1, 2), (b, d) = (3, 4)
    EXPECT_EQ(&MulMat22Vec2(out, matrix, {1, 1}), &out);
    // x is 1 * 1 + 3 * 1 = 4 and y is 2 * 1 + 4 * 1 = 6; taking the pairs as rows would give 3 and
    // 7.
    EXPECT_EQ(out.x, 4.0f);
    EXPECT_EQ(out.y, 6.0f);
}

TEST(FrameworkUtils, PopLargestRectTakesTheLastOfEqualAreas)
{
    IntRect six{0, 0, 2, 3};
    IntRect nine_a{0, 0, 3, 3};
    IntRect nine_b{1, 1, 4, 4};
    std::vector<IntRect*> rects{&six, &nine_a, &nine_b};
    EXPECT_EQ(PopLargestRect(rects), &nine_b);
    EXPECT_EQ(rects, (std::vector<IntRect*>{&six, &nine_a}));
    std::vector<IntRect*> empty;
    EXPECT_EQ(PopLargestRect(empty), nullptr);
    IntRect negative{2, 0, 0, 1};
    std::vector<IntRect*> only_negative{&negative};
    // Read as corners, this area is (0 - 2) * 1 = -2. A search starting from a best area of zero
    // would return null here.
    EXPECT_EQ(PopLargestRect(only_negative), &negative);
}

namespace {
struct HeldTarget
{
    int Twice(int value) { return value * 2; }
};
} // namespace

TEST(FrameworkUtils, FunctionHolderKeepsACloneAndEmptiesOnNull)
{
    HeldTarget target;
    auto* bound = kuvo::impl::NewObjectFuncReturn1(&target, &HeldTarget::Twice);
    kuvo::CFunctionHolder holder;
    holder = bound;
    ASSERT_NE(holder.Get(), nullptr);
    // The holder has a clone of its own, so the caller still owns the bound function and deletes
    // it below.
    EXPECT_NE(holder.Get(), bound);
    EXPECT_EQ(kuvo::AnyCast<int>(holder.Get()->Call(kuvo::CAnyValue(21))), 42);
    delete bound;
    holder = nullptr;
    EXPECT_EQ(holder.Get(), nullptr);
}
