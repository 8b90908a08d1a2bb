/*
 * Rounds by sign: 2.5 gives 3 and -2.5 gives -3.
 */
#include "utils/math/scalar_ops.h"

#include <cmath>

float RoundToNearest(float x)
{
    if (x >= 0.0f) {
        return std::floor(x + 0.5f);
    }
    return std::ceil(x - 0.5f);
}
