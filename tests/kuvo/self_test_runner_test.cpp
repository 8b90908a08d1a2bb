/*
 * Checks the self-test runner by capturing what it prints and comparing the whole report. One part
 * runs the registered list and compares its names and source files with a fixed table; the other
 * passes lists made here to the runner, including one with a failing entry. The runner's return
 * value is 0 even after a failure, so the tests read the outcome from the text.
 */
#include "utils/test/kuvo_test.h"

#include <algorithm>
#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace {

const std::string kSeparator = std::string(66, '-') + " \n";
// The base library's own tests with the file each body is in.
const std::vector<std::pair<std::string, std::string>> kOwnTests = {
    {"VectorTest", "container_selftest.cpp"},
    {"CInterpolator_Test", "interpolator_selftest.cpp"},
    {"CFunctionPtr_Test", "function_ptr_selftest.cpp"},
    {"IGenericFunctionPtr_Test", "function_ptr_selftest.cpp"},
    {"AnyCast_Test", "function_ptr_selftest.cpp"},
    {"Easing_Test", "easing_selftest.cpp"},
    {"CSafeArray_Test", "container_selftest.cpp"},
};

int Passes()
{
    return 0;
}

// Any result other than 0 counts as a failure; the 3 does not show up in the report.
int Fails()
{
    return 3;
}

std::string Report(const std::vector<kuvo::test::TestEntry>& tests)
{
    testing::internal::CaptureStdout();
    // The return value must be 0 for a list with a failing test too, so it says nothing about the
    // outcome.
    EXPECT_EQ(kuvo::test::RunTests(tests), 0);
    return testing::internal::GetCapturedStdout();
}

} // namespace

// This program links the base library alone: its seven self-tests are the whole list, in their
// places, and this test calls none of their bodies itself.
TEST(SelfTest, RegisteredTestsRunInListOrderAndPass)
{
    const std::vector<kuvo::test::TestEntry>& tests = kuvo::test::GetRegisteredTests();
    std::vector<std::string> names;
    std::string expected = "Kuvo tester...\n" + kSeparator;
    for (const kuvo::test::TestEntry& test : tests) {
        names.push_back(test.name);
        // The expected report follows the registered list itself, so it would accept any order.
        // The order is settled by the comparison of the names with the fixed table below.
        expected += test.name + " [OK]\n";
    }
    expected += kSeparator + "All tests OK\n\n";
    std::vector<std::string> own;
    for (const auto& [name, file] : kOwnTests) {
        own.push_back(name);
    }
    EXPECT_EQ(names, own);

    testing::internal::CaptureStdout();
    EXPECT_EQ(kuvo::test::RunAllTests(), 0);
    EXPECT_EQ(testing::internal::GetCapturedStdout(), expected);
}

TEST(SelfTest, RegistrationsKeepTheirSourceFile)
{
    for (const kuvo::test::TestEntry& test : kuvo::test::GetRegisteredTests()) {
        for (const auto& [name, file] : kOwnTests) {
            if (test.name == name) {
                // Only the end of the path matters, so the file name is searched for inside the
                // stored text and a directory in front of it does no harm.
                EXPECT_NE(test.sourceFile.find(file), std::string::npos) << test.name;
            }
        }
    }
}

TEST(SelfTest, EmptyListReportsTitleTwoSeparatorsAndAllOk)
{
    EXPECT_EQ(Report({}), "Kuvo tester...\n" + kSeparator + kSeparator + "All tests OK\n\n");
}

TEST(SelfTest, FailingTestPrintsItsFiveLinesInPlaceAndTheRunGoesOn)
{
    const std::vector<kuvo::test::TestEntry> tests = {
        {Passes, "First", "first.cpp"},
        {Fails, "Broken", "broken_test.cpp"},
        {Passes, "Last", "last.cpp"},
    };
    // "Last [OK]" after the failure shows that the run was not cut short. One failure is enough to
    // change the closing line.
    EXPECT_EQ(Report(tests), "Kuvo tester...\n" + kSeparator +
                                 "First [OK]\n"
                                 "Broken FAILED!\n"
                                 " in the file broken_test.cpp.\n"
                                 "\n"
                                 " on the following test assert: \n"
                                 "\n"
                                 "Last [OK]\n" +
                                 kSeparator + "Some of the tests failed miserably\n\n");
}

TEST(SelfTest, FunctionPtrSelfTestsPassOnTheirOwn)
{
    // These calls check the return codes of the test bodies directly, without the registered list
    // and its report.
    EXPECT_EQ(kuvo::test::CFunctionPtr_Test(), 0);
    EXPECT_EQ(kuvo::test::IGenericFunctionPtr_Test(), 0);
    EXPECT_EQ(kuvo::test::AnyCast_Test(), 0);
    EXPECT_EQ(kuvo::test::VectorTest(), 0);
    EXPECT_EQ(kuvo::test::CSafeArray_Test(), 0);
}
