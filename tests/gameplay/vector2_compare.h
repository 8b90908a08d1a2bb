#pragma once
// Exact comparison and printing of float vectors for the tests' EXPECT_EQ.

#include "utils/math/vector2.h"

#include <ostream>

namespace kuvo::math {

inline bool operator==(const CVector2<float>& a, const CVector2<float>& b)
{
    return a.x == b.x && a.y == b.y;
}

inline void PrintTo(const CVector2<float>& v, std::ostream* out)
{
    *out << "(" << v.x << ", " << v.y << ")";
}

} // namespace kuvo::math
