#include "utils/test/kuvo_test.h"

#include <algorithm>
#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace {

const std::string kSeparator = std::string(66, '-') + " \n";
const std::vector<std::string> kOwnTests = {"CFunctionPtr_Test", "IGenericFunctionPtr_Test", "AnyCast_Test"};

int Passes()
{
    return 0;
}

int Fails()
{
    return 3;
}

std::string Report(const std::vector<kuvo::test::TestEntry>& tests)
{
    testing::internal::CaptureStdout();
    EXPECT_EQ(kuvo::test::RunTests(tests), 0);
    return testing::internal::GetCapturedStdout();
}

} // namespace

// Other libraries' self-tests join the list when their code is linked in, so the expected
// report is built from the list; the base library's own three must be in it, in this order.
TEST(SelfTest, RegisteredTestsRunInListOrderAndPass)
{
    const std::vector<kuvo::test::TestEntry>& tests = kuvo::test::GetRegisteredTests();
    std::vector<std::string> names;
    std::string expected = "Kuvo tester...\n" + kSeparator;
    for (const kuvo::test::TestEntry& test : tests) {
        names.push_back(test.name);
        expected += test.name + " [OK]\n";
    }
    expected += kSeparator + "All tests OK\n\n";
    const auto own = std::search(names.begin(), names.end(), kOwnTests.begin(), kOwnTests.end());
    EXPECT_NE(own, names.end());

    testing::internal::CaptureStdout();
    EXPECT_EQ(kuvo::test::RunAllTests(), 0);
    EXPECT_EQ(testing::internal::GetCapturedStdout(), expected);
}

TEST(SelfTest, RegistrationsKeepTheirSourceFile)
{
    for (const kuvo::test::TestEntry& test : kuvo::test::GetRegisteredTests()) {
        if (std::find(kOwnTests.begin(), kOwnTests.end(), test.name) != kOwnTests.end()) {
            EXPECT_NE(test.sourceFile.find("function_ptr_selftest.cpp"), std::string::npos) << test.name;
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
    EXPECT_EQ(kuvo::test::CFunctionPtr_Test(), 0);
    EXPECT_EQ(kuvo::test::IGenericFunctionPtr_Test(), 0);
    EXPECT_EQ(kuvo::test::AnyCast_Test(), 0);
}
