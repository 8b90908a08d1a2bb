#pragma once
// Small routines that systems and loaders call by name: an inverse interpolation, the largest of a list
// of rectangles, a 2x2 matrix product and an owning holder of bound function objects.

#include "utils/functionptr/function_ptr.h"
#include "utils/math/mat22.h"
#include "utils/math/vector2.h"

#include <cstdint>
#include <vector>

// An integer rectangle: corners (x0, y0) and (x1, y1).
struct IntRect
{
    int32_t x0 = 0;
    int32_t y0 = 0;
    int32_t x1 = 0;
    int32_t y1 = 0;

    int64_t Area() const { return int64_t{x1 - x0} * int64_t{y1 - y0}; }
};

// (value - a) / (b - a) in double, as a float; 1 when a equals b.
float InverseLerp(double a, double b, double value);
// Removes and returns the rectangle of largest area (the last of equals); null for an empty list. The
// last element takes the place of the one removed.
IntRect* PopLargestRect(std::vector<IntRect*>& rects);
// out := matrix * vector (columns ex, ey); returns out.
kuvo::math::CVector2<float>& MulMat22Vec2(kuvo::math::CVector2<float>& out, const kuvo::math::CMat22& matrix,
                                          const kuvo::math::CVector2<float>& vector);

namespace kuvo {

// Owns one bound function object (null when empty); assigning holds a clone of the given one.
class CFunctionHolder
{
public:
    CFunctionHolder() = default;
    CFunctionHolder(const CFunctionHolder&) = delete;
    CFunctionHolder& operator=(const CFunctionHolder&) = delete;
    ~CFunctionHolder();

    CFunctionHolder& operator=(const impl::IGenericFunctionPtr* function);
    impl::IGenericFunctionPtr* Get() const { return mFunction; }

private:
    impl::IGenericFunctionPtr* mFunction = nullptr;
};

} // namespace kuvo
