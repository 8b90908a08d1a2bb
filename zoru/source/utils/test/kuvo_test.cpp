#include "utils/test/kuvo_test.h"

#include "utils/easing/easing_selftest.h"
#include "utils/tween/interpolator_selftest.h"

#include <algorithm>
#include <array>
#include <iostream>
#include <string>

namespace kuvo::test {

namespace {

// Made on first use, by the first registration or by the runner.
std::vector<TestEntry>& TestList()
{
    static std::vector<TestEntry> tests;
    return tests;
}

// The list order of the twelve self-tests, whichever library registers each and in whatever order the
// program runs their registrations; a test of another name follows them, in registration order.
constexpr std::array<const char*, 12> kSelfTestOrder = {
    "AnimationsTest",      "SheetTest",         "DisplayObjectContainerTest",
    "EventDispatcherTest", "VectorTest",        "CInterpolator_Test",
    "GTween_Test",         "CFunctionPtr_Test", "IGenericFunctionPtr_Test",
    "AnyCast_Test",        "Easing_Test",       "CSafeArray_Test"};

std::size_t SelfTestRank(const std::string& name)
{
    const auto found = std::find(kSelfTestOrder.begin(), kSelfTestOrder.end(), name);
    return static_cast<std::size_t>(found - kSelfTestOrder.begin());
}

void PrintSeparator()
{
    std::cout << std::string(66, '-') << " "
              << "\n";
}

// The tests of the base library, in the order they run. They are registered here, beside the
// runner, so that linking the runner always brings them along.
const TestRegistration gVectorTest(VectorTest, "VectorTest", kContainerSelfTestFile);
const TestRegistration gInterpolatorTest(CInterpolator_Test, "CInterpolator_Test", kInterpolatorSelfTestFile);
const TestRegistration gFunctionPtrTest(CFunctionPtr_Test, "CFunctionPtr_Test", kFunctionPtrSelfTestFile);
const TestRegistration gGenericFunctionPtrTest(IGenericFunctionPtr_Test, "IGenericFunctionPtr_Test",
                                               kFunctionPtrSelfTestFile);
const TestRegistration gAnyCastTest(AnyCast_Test, "AnyCast_Test", kFunctionPtrSelfTestFile);
const TestRegistration gEasingTest(Easing_Test, "Easing_Test", kEasingSelfTestFile);
const TestRegistration gSafeArrayTest(CSafeArray_Test, "CSafeArray_Test", kContainerSelfTestFile);

} // namespace

TestRegistration::TestRegistration(TestFunction function, const char* name, const char* sourceFile)
{
    std::vector<TestEntry>& tests = TestList();
    const std::size_t rank = SelfTestRank(name);
    const auto place = std::find_if(tests.begin(), tests.end(),
                                    [rank](const TestEntry& test) { return SelfTestRank(test.name) > rank; });
    tests.insert(place, TestEntry{function, name, sourceFile});
}

const std::vector<TestEntry>& GetRegisteredTests()
{
    return TestList();
}

int RunAllTests()
{
    return RunTests(TestList());
}

int RunTests(const std::vector<TestEntry>& tests)
{
    std::cout << "Kuvo tester..."
              << "\n";
    PrintSeparator();
    bool anyFailed = false;
    for (const TestEntry& test : tests) {
        if (test.function() == 0) {
            std::cout << test.name << " [OK]"
                      << "\n";
            continue;
        }
        anyFailed = true;
        // The tests record no assertion texts, so both detail lines stay empty.
        const std::string failedAssert;
        const std::string detail;
        std::cout << test.name << " FAILED!"
                  << "\n";
        std::cout << " in the file " << test.sourceFile << ".\n"
                  << "\n";
        std::cout << " on the following test assert: " << failedAssert << "\n";
        std::cout << detail << "\n";
    }
    PrintSeparator();
    std::cout << (anyFailed ? "Some of the tests failed miserably" : "All tests OK") << "\n"
              << "\n";
    std::cout.flush();
    return 0;
}

} // namespace kuvo::test
