/*
 * Evaluates the curves as closed formulas of t and finds them by name. In the classic families Out
 * mirrors In, and most InOut forms double t and join two half-size pieces at t = 0.5. No curve
 * clamps t, so keeping it in [0, 1] is up to the caller. The formulas hold no state, except that
 * the two random curves share one generator, which each call moves on. GetEasingByName hands out
 * the same objects as Shared, so its results can be compared by pointer.
 */
#include "utils/easing/easing.h"

#include "utils/random/random.h"

#include <cmath>

namespace kuvo::easing {

namespace {

// The classic curves take these constants as written, so their values match the usual tables.
constexpr double kHalfPi = 1.570796325;
constexpr double kPi = 3.14159265;
constexpr double kTwoPi = 6.2831853;
// The two factors differ by 1, which makes Back end at 1: at t = 1 EaseIn gives 2.70158 - 1.70158.
constexpr float kBackS = 1.70158f;
constexpr float kBackSPlusOne = 2.70158f;
constexpr float kBackInOutS = 2.5949094f; // 1.70158 * 1.525
constexpr float kBackInOutSPlusOne = 3.5949094f;
constexpr float kElasticPeriod = 0.3f;
constexpr float kElasticInOutPeriod = 0.3f * 1.5f;

float Pow2(float x)
{
    return std::pow(2.0f, x);
}

// The quarter-period shift makes the sine -1 at x = 0, which lets EaseOut start at 0, EaseIn end
// at 1 and both halves of EaseInOut meet at 0.5.
float ElasticWave(float x, float period)
{
    const float shift = period * 0.25f;
    return static_cast<float>(std::sin((x - shift) * kTwoPi / period));
}

// Only Randomf and BooleanRandom draw from it, so their sequence follows from the seed alone.
kuvo::RandomGenerator& CurveRandom()
{
    // The lambda runs once, on the first draw; both random curves then use this one object, so a
    // draw by either changes what the other gets next.
    static kuvo::RandomGenerator generator = [] {
        kuvo::RandomGenerator seeded;
        seeded.SetSeed(42589);
        return seeded;
    }();
    return generator;
}

} // namespace

// [SECTION] Linear

float Linear::EaseIn::operator()(float t) const
{
    return t;
}

float Linear::EaseOut::operator()(float t) const
{
    return t;
}

float Linear::EaseInOut::operator()(float t) const
{
    return t;
}

float Linear::EaseNone::operator()(float t) const
{
    return t;
}

// [SECTION] Powers

float Quad::EaseIn::operator()(float t) const
{
    return t * t;
}

float Quad::EaseOut::operator()(float t) const
{
    return -t * (t - 2.0f);
}

float Quad::EaseInOut::operator()(float t) const
{
    const float u = 2.0f * t;
    if (u < 1.0f) {
        return 0.5f * u * u;
    }
    // Both branches approach 0.5 at t = 0.5; for t = 0.75, u is 1.5 and the result is -0.5 * (0.5
    // * -1.5 - 1) = 0.875.
    return -0.5f * ((u - 1.0f) * (u - 3.0f) - 1.0f);
}

float Cubic::EaseIn::operator()(float t) const
{
    return t * t * t;
}

float Cubic::EaseOut::operator()(float t) const
{
    // v runs from -1 to 0, so its odd power does too, and adding 1 lifts it: t = 0.5 gives -0.125
    // + 1 = 0.875.
    const float v = t - 1.0f;
    return v * v * v + 1.0f;
}

float Cubic::EaseInOut::operator()(float t) const
{
    const float u = 2.0f * t;
    if (u < 1.0f) {
        return 0.5f * u * u * u;
    }
    const float w = u - 2.0f;
    return 0.5f * (w * w * w + 2.0f);
}

float Quart::EaseIn::operator()(float t) const
{
    return t * t * t * t;
}

float Quart::EaseOut::operator()(float t) const
{
    const float v = t - 1.0f;
    // An even power loses the sign of v, hence the negation: t = 0.5 gives -(0.0625 - 1) = 0.9375.
    return -(v * v * v * v - 1.0f);
}

float Quart::EaseInOut::operator()(float t) const
{
    const float u = 2.0f * t;
    if (u < 1.0f) {
        return 0.5f * u * u * u * u;
    }
    const float w = u - 2.0f;
    return -0.5f * (w * w * w * w - 2.0f);
}

float Quint::EaseIn::operator()(float t) const
{
    return t * t * t * t * t;
}

float Quint::EaseOut::operator()(float t) const
{
    const float v = t - 1.0f;
    return v * v * v * v * v + 1.0f;
}

float Quint::EaseInOut::operator()(float t) const
{
    const float u = 2.0f * t;
    if (u < 1.0f) {
        return 0.5f * u * u * u * u * u;
    }
    const float w = u - 2.0f;
    return 0.5f * (w * w * w * w * w + 2.0f);
}

// [SECTION] Sine, Expo, Circ

float Sine::EaseIn::operator()(float t) const
{
    return static_cast<float>(1.0 - std::cos(kHalfPi * t));
}

float Sine::EaseOut::operator()(float t) const
{
    return static_cast<float>(std::sin(kHalfPi * t));
}

float Sine::EaseInOut::operator()(float t) const
{
    return static_cast<float>(-0.5 * (std::cos(kPi * t) - 1.0));
}

float Expo::EaseIn::operator()(float t) const
{
    // The power never reaches 0 here: without this case t = 0 would give 2^-10, about 0.001.
    if (t == 0.0f) {
        return 0.0f;
    }
    return Pow2(10.0f * (t - 1.0f));
}

float Expo::EaseOut::operator()(float t) const
{
    if (t == 1.0f) {
        return 1.0f;
    }
    return 1.0f - Pow2(-10.0f * t);
}

float Expo::EaseInOut::operator()(float t) const
{
    if (t == 0.0f) {
        return 0.0f;
    }
    if (t == 1.0f) {
        return 1.0f;
    }
    const float u = 2.0f * t;
    if (u < 1.0f) {
        return 0.5f * Pow2(10.0f * (u - 1.0f));
    }
    return 0.5f * (2.0f - Pow2(-10.0f * (u - 1.0f)));
}

// The quarter circle exists only up to t = 1: a t even slightly above makes the root's argument
// negative and the result NaN.
float Circ::EaseIn::operator()(float t) const
{
    return -(std::sqrt(1.0f - t * t) - 1.0f);
}

float Circ::EaseOut::operator()(float t) const
{
    const float v = t - 1.0f;
    return std::sqrt(1.0f - v * v);
}

float Circ::EaseInOut::operator()(float t) const
{
    const float u = 2.0f * t;
    if (u < 1.0f) {
        return -0.5f * (std::sqrt(1.0f - u * u) - 1.0f);
    }
    const float w = u - 2.0f;
    return 0.5f * (std::sqrt(1.0f - w * w) + 1.0f);
}

// [SECTION] Back, Elastic, Bounce

float Back::EaseIn::operator()(float t) const
{
    // Negative for t between 0 and 1.70158 / 2.70158, about 0.63: t = 0.5 gives 0.25 * (1.35079 -
    // 1.70158), about -0.088.
    return t * t * (kBackSPlusOne * t - kBackS);
}

float Back::EaseOut::operator()(float t) const
{
    const float v = t - 1.0f;
    return v * v * (kBackSPlusOne * v + kBackS) + 1.0f;
}

float Back::EaseInOut::operator()(float t) const
{
    const float u = 2.0f * t;
    if (u < 1.0f) {
        return 0.5f * u * u * (kBackInOutSPlusOne * u - kBackInOutS);
    }
    const float w = u - 2.0f;
    return 0.5f * (w * w * (kBackInOutSPlusOne * w + kBackInOutS) + 2.0f);
}

float Elastic::EaseIn::operator()(float t) const
{
    // The formula only comes close to 0 at the start: without this case t = 0 would give about
    // -0.0005.
    if (t == 0.0f) {
        return 0.0f;
    }
    if (t == 1.0f) {
        return 1.0f;
    }
    const float v = t - 1.0f;
    return -Pow2(10.0f * v) * ElasticWave(v, kElasticPeriod);
}

float Elastic::EaseOut::operator()(float t) const
{
    if (t == 0.0f) {
        return 0.0f;
    }
    if (t == 1.0f) {
        return 1.0f;
    }
    return Pow2(-10.0f * t) * ElasticWave(t, kElasticPeriod) + 1.0f;
}

float Elastic::EaseInOut::operator()(float t) const
{
    if (t == 0.0f) {
        return 0.0f;
    }
    const float u = 2.0f * t;
    if (u == 2.0f) {
        return 1.0f;
    }
    const float e = u - 1.0f;
    const float wave = ElasticWave(e, kElasticInOutPeriod);
    // e is negative in the first half, so the swing grows towards the middle, and positive in the
    // second, where it decays.
    if (u < 1.0f) {
        return -0.5f * Pow2(10.0f * e) * wave;
    }
    return 0.5f * Pow2(-10.0f * e) * wave + 1.0f;
}

float Bounce::EaseOut::operator()(float t) const
{
    // Four parabolas of the same steepness, each meeting the next at about 1, with lows of 0.75,
    // 0.9375 and 0.984375 in between: t = 0.5 falls in the second and gives 7.5625 * 0.00207 +
    // 0.75, about 0.766.
    if (t < 0.36363637f) {
        return 7.5625f * t * t;
    }
    if (t < 0.72727275f) {
        const float v = t - 0.54545456f;
        return 7.5625f * v * v + 0.75f;
    }
    if (t < 0.9090909090909091) {
        const float v = t - 0.8181818f;
        return 7.5625f * v * v + 0.9375f;
    }
    const float v = t - 0.95454544f;
    return 7.5625f * v * v + 0.984375f;
}

float Bounce::EaseIn::operator()(float t) const
{
    return 1.0f - Bounce::EaseOut()(1.0f - t);
}

float Bounce::EaseInOut::operator()(float t) const
{
    if (t < 0.5f) {
        return 0.5f * Bounce::EaseIn()(2.0f * t);
    }
    return 0.5f * Bounce::EaseOut()(2.0f * t - 1.0f) + 0.5f;
}

// [SECTION] TovikHacks

float TovikHacks::SinGoTo2AndBack::operator()(float t) const
{
    return static_cast<float>(2.0 * std::sin(3.141596 * t));
}

float TovikHacks::DimishingShakeBack::operator()(float t) const
{
    // The cosine factor falls from 1 to about 0 and damps the sine, which takes 30 * t in radians
    // and so swings a little under five times.
    return static_cast<float>(0.5 * (std::cos(3.1415 * t) + 1.0) * std::sin(30.0 * t));
}

float TovikHacks::DimishingShake::operator()(float t) const
{
    return DimishingShakeBack()(t) + t;
}

float TovikHacks::LittleBackAndForth::operator()(float t) const
{
    // The offset keeps 1 / v finite at t = 0 and v positive, as a negative base with a fractional
    // exponent gives NaN. The scale and the constant added below bring t = 1 to about 1.
    const double v = t + 0.17f;
    return static_cast<float>(std::pow(v, static_cast<double>(1.3f)) * std::sin(1.0 / v) * 1.043 + 0.035);
}

float TovikHacks::Randomf::operator()(float /*t*/) const
{
    return static_cast<float>(CurveRandom().Next());
}

float TovikHacks::BooleanRandom::operator()(float /*t*/) const
{
    // The cast truncates: a draw of 0.3 gives 0.6 and so 0, a draw of 0.7 gives 1.4 and so 1.
    return static_cast<float>(static_cast<int>(2.0 * CurveRandom().Next()));
}

// [SECTION] Names

IEasingFunc* GetEasingByName(const std::string& name)
{
    struct NamedCurve
    {
        const char* name;
        IEasingFunc* curve;
    };
    // Built on the first call, from pointers that stay valid for the whole run; a new curve can be
    // reached by name only once it has a line here.
    static const NamedCurve kCurves[] = {
        {"Back::easeIn", Shared<Back::EaseIn>()},
        {"Back::easeOut", Shared<Back::EaseOut>()},
        {"Back::easeInOut", Shared<Back::EaseInOut>()},
        {"Bounce::easeIn", Shared<Bounce::EaseIn>()},
        {"Bounce::easeOut", Shared<Bounce::EaseOut>()},
        {"Bounce::easeInOut", Shared<Bounce::EaseInOut>()},
        {"Circ::easeIn", Shared<Circ::EaseIn>()},
        {"Circ::easeOut", Shared<Circ::EaseOut>()},
        {"Circ::easeInOut", Shared<Circ::EaseInOut>()},
        {"Cubic::easeIn", Shared<Cubic::EaseIn>()},
        {"Cubic::easeOut", Shared<Cubic::EaseOut>()},
        {"Cubic::easeInOut", Shared<Cubic::EaseInOut>()},
        {"Elastic::easeIn", Shared<Elastic::EaseIn>()},
        {"Elastic::easeOut", Shared<Elastic::EaseOut>()},
        {"Elastic::easeInOut", Shared<Elastic::EaseInOut>()},
        {"Expo::easeIn", Shared<Expo::EaseIn>()},
        {"Expo::easeOut", Shared<Expo::EaseOut>()},
        {"Expo::easeInOut", Shared<Expo::EaseInOut>()},
        {"Linear::easeIn", Shared<Linear::EaseIn>()},
        {"Linear::easeOut", Shared<Linear::EaseOut>()},
        {"Linear::easeInOut", Shared<Linear::EaseInOut>()},
        {"Quad::easeIn", Shared<Quad::EaseIn>()},
        {"Quad::easeOut", Shared<Quad::EaseOut>()},
        {"Quad::easeInOut", Shared<Quad::EaseInOut>()},
        {"Quart::easeIn", Shared<Quart::EaseIn>()},
        {"Quart::easeOut", Shared<Quart::EaseOut>()},
        {"Quart::easeInOut", Shared<Quart::EaseInOut>()},
        {"Quint::easeIn", Shared<Quint::EaseIn>()},
        {"Quint::easeOut", Shared<Quint::EaseOut>()},
        {"Quint::easeInOut", Shared<Quint::EaseInOut>()},
        {"Sine::easeIn", Shared<Sine::EaseIn>()},
        {"Sine::easeOut", Shared<Sine::EaseOut>()},
        {"Sine::easeInOut", Shared<Sine::EaseInOut>()},
        {"TovikHacks::sinGoTo2AndBack", Shared<TovikHacks::SinGoTo2AndBack>()},
        {"TovikHacks::dimishingShakeBack", Shared<TovikHacks::DimishingShakeBack>()},
        // The name says shake on the way to the end, so it gives that curve, not the back-shake.
        {"TovikHacks::dimishingShake", Shared<TovikHacks::DimishingShake>()},
        {"TovikHacks::littleBackAndForth", Shared<TovikHacks::LittleBackAndForth>()},
        {"TovikHacks::randomf", Shared<TovikHacks::Randomf>()},
        {"TovikHacks::booleanRandom", Shared<TovikHacks::BooleanRandom>()},
    };
    for (const NamedCurve& entry : kCurves) {
        if (name == entry.name) {
            return entry.curve;
        }
    }
    // Callers may dereference the result unchecked, but a mistyped name shows up only as a
    // straight line.
    return Shared<Linear::EaseIn>();
}

} // namespace kuvo::easing
