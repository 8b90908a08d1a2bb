#pragma once
// The tweens' entry in the self-tests (utils/test/kuvo_test.h).

namespace as::test {

// 0 when a tween steps its value to the end and then marks itself dead.
int GTween_Test();
extern const char* const kTweenSelfTestFile;

} // namespace as::test
