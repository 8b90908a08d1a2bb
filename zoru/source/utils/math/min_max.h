#pragma once
// kuvo::math::Max and Min with fixed tie-breaks: each returns a reference to one of its arguments,
// and callers rely on which one. Max keeps the earlier argument on a tie, Min the later one; a
// comparison with NaN is false, so Max then keeps the first argument and Min the second.

#include <type_traits>

namespace kuvo::math {

template <typename T>
requires std::is_arithmetic_v<T>
constexpr const T& Max(const T& a, const T& b)
{
    return b > a ? b : a;
}

template <typename T>
requires std::is_arithmetic_v<T>
constexpr const T& Max(const T& a, const T& b, const T& c)
{
    return Max(Max(a, b), c);
}

template <typename T>
requires std::is_arithmetic_v<T>
constexpr const T& Min(const T& a, const T& b)
{
    return a < b ? a : b;
}

template <typename T>
requires std::is_arithmetic_v<T>
constexpr const T& Min(const T& a, const T& b, const T& c)
{
    return Min(Min(a, b), c);
}

} // namespace kuvo::math
