#pragma once
// The easing curves' entry in the base library's self-tests (utils/test/kuvo_test.h).

namespace kuvo::test {

// 0 when every named curve starts at 0 and ends at 1 and an unknown name gives the linear curve.
int Easing_Test();
extern const char* const kEasingSelfTestFile;

} // namespace kuvo::test
