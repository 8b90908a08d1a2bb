#pragma once
// Scalar helpers: signs, NaN test, modulo, absolute values, interpolation and remapping.

#include <array>
#include <cstdint>
#include <utility>

namespace kuvo::math {

// -1 for a negative x, else +1 (0 and -0 give +1).
float Sign(float x);
int Sign(int x);

// The sign bit itself (0 or 0x80000000), not 0 or 1.
uint32_t SignBit(int x);

int Abs(int x);
float Abs(float x);
double Abs(double x);

// a + (b - a)·t, computed in float and truncated toward zero.
int Lerp(int a, int b, float t);
double Lerp(double a, double b, float t);
std::pair<double, double> Lerp(const std::pair<double, double>& a, const std::pair<double, double>& b,
                               float t);
// a below t = 0.5, else b.
bool Lerp(bool a, bool b, float t);
// Moves value toward target by the fraction t: value = (target - value)·t + value.
void LerpTowards(float& value, float target, float t);

// (|a.x - b.x| + |a.y - b.y| + |a.z - b.z|) / 3.
float MeanAbsDifference(const std::array<float, 3>& a, const std::array<float, 3>& b);

} // namespace kuvo::math

namespace kuvo {

// a % b made non-negative: b is added to a negative remainder. b must not be 0.
int PositiveModulo(int a, int b);

// The wrap-around form for coordinates (b > 0): a negative a is raised by whole multiples of b, then a value
// not below b is reduced modulo b; a value already in [0, b) stays as it is.
int WrapPositive(int a, int b);

} // namespace kuvo

// True for every NaN bit pattern (all exponent bits set, mantissa not zero); infinities are not NaN.
bool IsNaN(float x);

// Radians to degrees with the single-precision factor 57.295776 (not the exact 180/π).
double RadToDeg(double x);

// x limited to [lo, hi], then mapped linearly onto [out_lo, out_hi]. hi must differ from lo.
float RemapClamped(float x, float lo, float hi, float out_lo, float out_hi);
