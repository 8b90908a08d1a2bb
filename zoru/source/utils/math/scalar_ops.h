#pragma once
// Squares and rounding of single numbers.

namespace kuvo::math {

// In the argument's own arithmetic: the int square wraps like any int product.
constexpr int Square(int x)
{
    return x * x;
}

constexpr float Square(float x)
{
    return x * x;
}

} // namespace kuvo::math

// The nearest integer, halves away from zero. The half is added (or subtracted) in float before
// flooring (or ceiling), so a value just below a half can round up.
float RoundToNearest(float x);
