#include "game_utils/tween/tween_selftest.h"

#include "game_utils/tween/tween.h"

#include <memory>

namespace as::test {

const char* const kTweenSelfTestFile = __FILE__;

// Steps its own tween only: UpdateAllTweens would also step every other live tween of the program.
int GTween_Test()
{
    float value = 0.0f;
    const auto tween = std::make_unique<GTween>(2.0f, true);
    tween->AddInterpolator(kuvo::NewInterpolator(&value, 10.0f, nullptr));
    const float expected[] = {2.5f, 5.0f, 7.5f, 10.0f};
    for (float step : expected) {
        if (tween->IsDead()) {
            return 1;
        }
        tween->Update(0.5f);
        if (value != step) {
            return 1;
        }
    }
    return tween->IsDead() ? 0 : 1;
}

} // namespace as::test
