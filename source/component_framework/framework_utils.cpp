/*
 * Independent helpers for interpolation, rectangle picking, matrix products and function
 * ownership, sharing no state.
 */
#include "component_framework/framework_utils.h"

float InverseLerp(double a, double b, double value)
{
    // Avoids a division by zero. Other results are not clamped: a = 2, b = 4, value = 5 gives 1.5.
    if (a == b) {
        return 1.0f;
    }
    return static_cast<float>((value - a) / (b - a));
}

IntRect* PopLargestRect(std::vector<IntRect*>& rects)
{
    if (rects.empty()) {
        return nullptr;
    }
    int64_t best_area = 0;
    std::size_t best = 0;
    for (std::size_t i = 0; i < rects.size(); ++i) {
        const int64_t area = rects[i]->Area();
        // With >= a later equal wins: areas 6, 9, 9, 4 choose index 2, and the 4 then moves there,
        // leaving 6, 9, 4.
        if (area >= best_area) {
            best_area = area;
            best = i;
        }
    }
    IntRect* chosen = rects[best];
    rects[best] = rects.back();
    rects.pop_back();
    return chosen;
}

kuvo::math::CVector2<float>& MulMat22Vec2(kuvo::math::CVector2<float>& out, const kuvo::math::CMat22& matrix,
                                          const kuvo::math::CVector2<float>& vector)
{
    // The product is complete before out is written, so out and vector may be the same object.
    out = kuvo::math::CVector2<float>(matrix.ex.x * vector.x + matrix.ey.x * vector.y,
                                      matrix.ex.y * vector.x + matrix.ey.y * vector.y);
    return out;
}

namespace kuvo {

CFunctionHolder::~CFunctionHolder()
{
    delete mFunction;
    mFunction = nullptr;
}

CFunctionHolder& CFunctionHolder::operator=(const impl::IGenericFunctionPtr* function)
{
    // Cloning before the delete lets the holder be assigned the very object it holds.
    impl::IGenericFunctionPtr* clone = function ? function->Clone() : nullptr;
    delete mFunction;
    mFunction = clone;
    return *this;
}

} // namespace kuvo
