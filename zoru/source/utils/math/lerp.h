#pragma once
// kuvo::math::Lerp of floats, vectors and colours: a + (b - a)·t; t outside 0..1 extrapolates. The
// int, double, pair and bool forms are in math_utils.h, included here so that every form is seen
// together and a float call never falls back to the double form.

#include "utils/math/color.h"
#include "utils/math/math_utils.h"
#include "utils/math/vector2.h"

namespace kuvo::math {

float Lerp(float a, float b, float t);
CVector2<float> Lerp(const CVector2<float>& a, const CVector2<float>& b, float t);
// Per channel r, g, b, a; the result's flag is clear.
CColorFloat Lerp(const CColorFloat& a, const CColorFloat& b, float t);

} // namespace kuvo::math
