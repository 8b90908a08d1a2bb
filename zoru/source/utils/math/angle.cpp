#include "utils/math/angle.h"

#include <cmath>

namespace kuvo::math {

CAngle::CAngle(float a)
{
    while (a < 0.0f) {
        const float raised = a + kTwoPi;
        if (raised == a) {
            // So large that one turn is below the float's precision: stepping would never end.
            a = static_cast<float>(std::fmod(static_cast<double>(a), static_cast<double>(kTwoPi)) +
                                   static_cast<double>(kTwoPi));
            break;
        }
        a = raised;
    }
    mRadians = static_cast<float>(std::fmod(static_cast<double>(a), static_cast<double>(kTwoPi)));
}

} // namespace kuvo::math
