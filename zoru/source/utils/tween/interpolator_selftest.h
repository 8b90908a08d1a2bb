#pragma once
// The interpolators' entry in the base library's self-tests (utils/test/kuvo_test.h).

namespace kuvo::test {

// 0 when int, float and getter-setter interpolators write their start, middle and end values and a
// killed one writes nothing.
int CInterpolator_Test();
extern const char* const kInterpolatorSelfTestFile;

} // namespace kuvo::test
