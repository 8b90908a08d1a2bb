#pragma once
// The product of two 2x2 matrices: chains two rotations into one.

#include "utils/math/mat22.h"

namespace kuvo::math {

// A · B, column by column: each column of B is multiplied by A.
constexpr CMat22 MulMatrixMatrix(const CMat22& a, const CMat22& b)
{
    return CMat22(MulMatrixVector(a, b.ex), MulMatrixVector(a, b.ey));
}

} // namespace kuvo::math
