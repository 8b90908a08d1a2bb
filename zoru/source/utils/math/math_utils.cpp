/*
 * Stateless scalar helpers built from comparisons, casts and plain arithmetic. The pair Lerp runs
 * the double form on each member, and MeanAbsDifference rests on the float Abs.
 */
#include "utils/math/math_utils.h"

#include <bit>
#include <cstdint>

namespace kuvo::math {

float Sign(float x)
{
    return x < 0.0f ? -1.0f : 1.0f;
}

int Sign(int x)
{
    return x < 0 ? -1 : 1;
}

uint32_t SignBit(int x)
{
    return static_cast<uint32_t>(x) & 0x80000000u;
}

int Abs(int x)
{
    return x < -x ? -x : x;
}

float Abs(float x)
{
    return x < -x ? -x : x;
}

double Abs(double x)
{
    return x < -x ? -x : x;
}

int Lerp(int a, int b, float t)
{
    return static_cast<int>(static_cast<float>(a) + static_cast<float>(b - a) * t);
}

double Lerp(double a, double b, float t)
{
    return a + (b - a) * t;
}

std::pair<double, double> Lerp(const std::pair<double, double>& a, const std::pair<double, double>& b,
                               float t)
{
    return {Lerp(a.first, b.first, t), Lerp(a.second, b.second, t)};
}

bool Lerp(bool a, bool b, float t)
{
    return t < 0.5f ? a : b;
}

void LerpTowards(float& value, float target, float t)
{
    value = (target - value) * t + value;
}

float MeanAbsDifference(const std::array<float, 3>& a, const std::array<float, 3>& b)
{
    return (Abs(a[0] - b[0]) + Abs(a[1] - b[1]) + Abs(a[2] - b[2])) / 3.0f;
}

} // namespace kuvo::math

namespace kuvo {

int PositiveModulo(int a, int b)
{
    // The remainder takes the sign of a: -7 % 3 is -1, which becomes 2.
    const int remainder = a % b;
    return remainder < 0 ? remainder + b : remainder;
}

int WrapPositive(int a, int b)
{
    // Wide arithmetic: raising a value near the int minimum must not overflow.
    int64_t value = a;
    if (value < 0) {
        // The division truncates toward zero, so -7 with b = 3 gains (1 + 2) * 3 = 9 and becomes
        // 2.
        value += (1 - value / b) * static_cast<int64_t>(b);
    }
    // Also needed after the raise: -6 with b = 3 becomes 3, which must still wrap to 0.
    if (value >= b) {
        value %= b;
    }
    return static_cast<int>(value);
}

} // namespace kuvo

bool IsNaN(float x)
{
    const uint32_t bits = std::bit_cast<uint32_t>(x);
    return (bits & 0x7F800000u) == 0x7F800000u && (bits & 0x7FFFFFu) != 0;
}

double RadToDeg(double x)
{
    return x * static_cast<double>(57.295776f);
}

float RemapClamped(float x, float lo, float hi, float out_lo, float out_hi)
{
    // A NaN x fails both comparisons and carries through to the result. With 0..10 mapped onto
    // 0..100, x = 15 is cut to 10 and gives 100.
    if (x > hi) {
        x = hi;
    }
    if (x < lo) {
        x = lo;
    }
    return (x - lo) * (out_hi - out_lo) / (hi - lo) + out_lo;
}
