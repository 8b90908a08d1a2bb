#include "utils/safearray/safe_array.h"
#include "utils/test/kuvo_test.h"

#include <vector>

namespace kuvo::test {

const char* const kContainerSelfTestFile = __FILE__;

// A vector of ints grown, read back, shrunk and copied: each step must keep what it held.
int VectorTest()
{
    std::vector<int> numbers;
    for (int i = 0; i < 32; ++i) {
        numbers.push_back(i * 3);
    }
    int sum = 0;
    for (const int n : numbers) {
        sum += n;
    }
    numbers.erase(numbers.begin(), numbers.begin() + 16);
    const std::vector<int> copy = numbers;
    const bool kept =
        sum == 3 * (31 * 32 / 2) && copy.size() == 16 && copy.front() == 48 && copy.back() == 93;
    return kept ? 0 : 1;
}

// Small int arrays of 20, 40 and 10 elements: allocated zero-filled, filled, copied and freed.
int CSafeArray_Test()
{
    bool kept = true;
    for (const int count : {20, 40, 10}) {
        CSafeArray<int> numbers;
        numbers.Resize(count);
        for (int i = 0; i < count; ++i) {
            kept = kept && numbers[i] == 0;
            numbers[i] = i + 1;
        }
        const CSafeArray<int> copy = numbers;
        numbers.Release();
        kept =
            kept && copy.size() == count && copy[0] == 1 && copy[count - 1] == count && numbers.size() == 0;
    }
    return kept ? 0 : 1;
}

} // namespace kuvo::test
