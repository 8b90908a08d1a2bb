#pragma once
// The base library's own self-tests: a process-wide list of tests, filled before main by static
// registration objects, and a runner that runs them in list order and prints a report to
// standard output. Nothing in the game calls the runner; it is a developer's check.

#include <string>
#include <vector>

namespace kuvo::test {

// A test returns 0 when it passed, anything else when it failed.
using TestFunction = int (*)();

struct TestEntry
{
    TestFunction function = nullptr;
    std::string name;
    std::string sourceFile;
};

// A static object of this type adds one test to the list: the twelve self-tests of the base library and
// the sprite tree take their fixed places, from AnimationsTest to CSafeArray_Test, whatever the order of
// construction; any other test follows them, in the order of construction.
class TestRegistration
{
public:
    TestRegistration(TestFunction function, const char* name, const char* sourceFile);
};

// The registered tests, in list order.
const std::vector<TestEntry>& GetRegisteredTests();

// Runs every registered test and prints the report. Returns 0 whatever the outcome.
int RunAllTests();

// Runs the given tests and prints the report, as RunAllTests does for the registered ones.
int RunTests(const std::vector<TestEntry>& tests);

// The self-tests of the bound member-function wrappers and of CAnyValue casts.
int CFunctionPtr_Test();
int IGenericFunctionPtr_Test();
int AnyCast_Test();
extern const char* const kFunctionPtrSelfTestFile;
// The self-tests of a vector of ints and of CSafeArray.
int VectorTest();
int CSafeArray_Test();
extern const char* const kContainerSelfTestFile;

} // namespace kuvo::test
