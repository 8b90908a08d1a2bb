#pragma once
// DebugTextEntry: a queued developer marker in the world: a text at a position with a small shape
// (0 circle, 1 cross of the extent's first value; 2 arrow, 3 line, 4 box to the extent as a second
// point) in a colour, removed after it is drawn in its expiry frame (−1: never).

#include "utils/math/color.h"
#include "utils/math/vector2.h"

#include <cstdint>
#include <string>

struct DebugTextEntry
{
    kuvo::math::CVector2<float> position{0.0f, 0.0f};
    kuvo::math::CVector2<float> extent{5.0f, 0.0f};
    std::string text;
    kuvo::CColorFloat color{0.0f, 0.0f, 0.0f, 0.0f};
    int32_t shape = 0;
    int32_t expiry_frame = -1;
    bool flag = false;
};
