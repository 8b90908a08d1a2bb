// The self-test list of a program that links the sprite tree, as the game does, but calls none of the
// tests' bodies itself: all twelve are registered before main, in their one order.

#include "utils/test/kuvo_test.h"

#include <gtest/gtest.h>
#include <string>
#include <vector>

TEST(SelfTestList, AProgramOfTheGamesLibrariesListsTheTwelveSelfTestsInOrder)
{
    const std::vector<std::string> expected = {
        "AnimationsTest",      "SheetTest",         "DisplayObjectContainerTest",
        "EventDispatcherTest", "VectorTest",        "CInterpolator_Test",
        "GTween_Test",         "CFunctionPtr_Test", "IGenericFunctionPtr_Test",
        "AnyCast_Test",        "Easing_Test",       "CSafeArray_Test"};
    std::vector<std::string> names;
    for (const kuvo::test::TestEntry& test : kuvo::test::GetRegisteredTests()) {
        names.push_back(test.name);
    }
    EXPECT_EQ(names, expected);

    testing::internal::CaptureStdout();
    EXPECT_EQ(kuvo::test::RunAllTests(), 0);
    const std::string report = testing::internal::GetCapturedStdout();
    EXPECT_NE(report.find("AnimationsTest [OK]\n"), std::string::npos);
    EXPECT_NE(report.find("GTween_Test [OK]\n"), std::string::npos);
    EXPECT_NE(report.find("All tests OK\n\n"), std::string::npos);
}
