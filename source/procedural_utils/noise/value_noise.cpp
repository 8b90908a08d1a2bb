/*
 * Provides the shared rounding and blending helpers, the value noises and the integer hashes
 * behind position-based random numbers. Most of the value noises split a position into a whole
 * cell and a fraction, hash the four corners and blend them with a smoothed fraction; they differ
 * mainly in the hash. DirtyPeeNoise2D, MixNoise2D and PositionRandom01 hash the position directly
 * without blending. The one table is built during static initialisation and only read afterwards,
 * so a result depends on the arguments alone.
 */
#include "procedural_utils/noise/noise_functions.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace worldgen {

namespace {

// k of each white-noise corner value (2k - 63) / 63; every k of 0..63 occurs four times.
constexpr uint8_t kWhiteNoiseK[256] = {
    9,  41, 42, 0,  44, 29, 1,  30, 41, 28, 32, 62, 18, 45, 33, 58, 31, 8,  6,  12, 22, 10, 56, 43, 17, 54,
    36, 33, 29, 16, 4,  23, 5,  6,  19, 7,  19, 8,  41, 15, 52, 41, 31, 40, 47, 2,  7,  49, 53, 11, 1,  51,
    56, 53, 38, 14, 60, 50, 26, 30, 25, 10, 35, 15, 37, 1,  28, 24, 44, 7,  25, 36, 60, 28, 23, 56, 31, 30,
    21, 53, 24, 60, 34, 53, 22, 21, 38, 48, 60, 31, 14, 44, 46, 27, 50, 63, 11, 21, 20, 32, 4,  0,  7,  37,
    5,  18, 43, 13, 13, 52, 54, 58, 61, 55, 33, 15, 9,  8,  25, 22, 26, 46, 39, 62, 49, 23, 38, 29, 56, 37,
    35, 9,  5,  10, 50, 55, 10, 50, 43, 47, 6,  57, 4,  27, 27, 12, 4,  13, 34, 23, 17, 3,  26, 51, 61, 52,
    39, 35, 59, 34, 46, 8,  17, 45, 9,  20, 18, 38, 55, 16, 40, 40, 20, 47, 59, 36, 54, 2,  63, 27, 3,  22,
    1,  51, 40, 6,  61, 54, 42, 45, 34, 11, 62, 57, 47, 49, 19, 0,  16, 2,  16, 28, 57, 42, 39, 37, 42, 59,
    57, 30, 12, 26, 58, 35, 51, 29, 48, 63, 32, 48, 12, 15, 63, 52, 18, 58, 14, 32, 45, 55, 24, 24, 61, 25,
    2,  59, 14, 11, 3,  48, 62, 21, 3,  44, 33, 5,  20, 13, 0,  19, 43, 49, 46, 36, 17, 39};

constexpr uint32_t kWhiteNoiseSeed = 1234567u;
constexpr float kSinHashFactor = 43758.547f;

// The values as written with six significant digits; built during static initialisation.
std::array<double, 256> MakeWhiteNoiseValues()
{
    std::array<double, 256> values{};
    for (int i = 0; i < 256; ++i) {
        char text[32];
        // Going through text rounds to six digits: k = 9 gives -45 / 63, stored as -0.714286.
        // Using the quotient directly would change the noise.
        std::snprintf(text, sizeof(text), "%.6g", (2.0 * kWhiteNoiseK[i] - 63.0) / 63.0);
        values[i] = std::strtod(text, nullptr);
    }
    return values;
}

const std::array<double, 256> kWhiteNoiseValues = MakeWhiteNoiseValues();

// The guard comes first because converting a NaN or an out-of-range float to an integer is
// undefined. As a float the limit is exactly 2^63.
int64_t TruncToInt64(float v)
{
    if (!std::isfinite(v) || std::fabs(v) >= 9.2233720e18f) {
        return 0;
    }
    return static_cast<int64_t>(v);
}

// The 57-stride lattice value noise shared by IQ, IQ2 and Qem.
template <typename Hash> float LatticeValue(float X, float Y, float u, float v, Hash hash)
{
    // Moving one row adds 57, so b and c are the lower corners and a and d the upper ones. Cells
    // (57, 0) and (0, 1) both give n = 57 and share a hash value.
    const float n = Y * 57.0f + X;
    const float a = hash(n + 57.0f);
    const float b = hash(n + 0.0f);
    const float c = hash(n + 1.0f);
    const float d = hash(n + 58.0f);
    return Lerp(Lerp(b, c, u), Lerp(a, d, u), v);
}

float SmoothOrLinear(float t, int32_t m)
{
    return m % 2 == 0 ? Smooth3(t) : t;
}

// One FNV-1a step per byte; the product wraps modulo 2^32. The byte order is part of the result.
void AppendBytes(uint32_t& hash, double value)
{
    unsigned char bytes[8];
    std::memcpy(bytes, &value, 8); // little-endian on every platform we build for
    for (unsigned char byte : bytes) {
        hash = (hash ^ byte) * 16777619u;
    }
}

double WhiteCorner(float a, float b)
{
    uint32_t hash = 2166136261u;
    AppendBytes(hash, static_cast<double>(a));
    AppendBytes(hash, static_cast<double>(b));
    AppendBytes(hash, static_cast<double>(kWhiteNoiseSeed));
    // Folding the second byte into the lowest lets more of the hash decide which of the 256
    // entries is read.
    return kWhiteNoiseValues[(hash ^ (hash >> 8)) & 255];
}

double LerpD(double a, double b, double t)
{
    return (b - a) * t + a;
}

} // namespace

// [SECTION] Building blocks

int32_t FloorInt(float v)
{
    // The cast truncates toward zero, so negative fractions need the step down: -1.5 becomes -1
    // and then -2, while -2.0 stays.
    int32_t i = static_cast<int32_t>(v);
    if (static_cast<float>(i) > v) {
        --i;
    }
    return i;
}

// The result can be exactly 1: for a tiny negative such as -1e-9, adding 1 rounds up to 1.
float Fract(float v)
{
    return v - static_cast<float>(FloorInt(v));
}

int32_t SimplexFloor(float v)
{
    const auto i = static_cast<int32_t>(v);
    return v > 0.0f ? i : i - 1;
}

float Smooth3(float t)
{
    return (3.0f - t * 2.0f) * (t * t);
}

// Its first and second derivatives are 0 at t = 0 and t = 1, where Smooth3 flattens only the
// first.
float Smooth5(float t)
{
    return ((t * 6.0f - 15.0f) * t + 10.0f) * t * t * t;
}

float Lerp(float a, float b, float t)
{
    return (b - a) * t + a;
}

uint32_t ToU32(double v)
{
    if (!std::isfinite(v) || std::fabs(v) >= 9223372036854775808.0) {
        return 0;
    }
    // Going through the signed type keeps negative values meaningful: -1.5 truncates to -1 and
    // gives 4294967295.
    return static_cast<uint32_t>(static_cast<uint64_t>(static_cast<int64_t>(v)));
}

double WhiteNoiseValue(int32_t index)
{
    return kWhiteNoiseValues[index & 255];
}

// [SECTION] Value noises and hashes

float SinHash(float n)
{
    // The sine is taken in double and rounded to float before the multiplication. One float step
    // near 1, about 6e-8, grows to about 0.0026 in the product, so other rounding would visibly
    // change the noise.
    const auto s = static_cast<float>(std::sin(static_cast<double>(n)));
    return Fract(s * kSinHashFactor);
}

float IQNoise1D(float x)
{
    const auto X = static_cast<float>(std::floor(static_cast<double>(x)));
    return Lerp(SinHash(X + 0.0f), SinHash(X + 1.0f), Smooth3(Fract(x)));
}

float IQNoise2D(float x, float y)
{
    const auto X = static_cast<float>(std::floor(static_cast<double>(x)));
    const auto Y = static_cast<float>(std::floor(static_cast<double>(y)));
    return LatticeValue(X, Y, Smooth3(Fract(x)), Smooth3(Fract(y)), SinHash);
}

float IQ2Noise2D(float x, float y)
{
    const auto X = static_cast<float>(std::floor(static_cast<double>(x)));
    const auto Y = static_cast<float>(std::floor(static_cast<double>(y)));
    const float fx = Fract(x);
    const float fy = Fract(y);
    const auto ix = static_cast<int32_t>(X);
    const auto iy = static_cast<int32_t>(Y);
    // The weight slides from the curve of this lattice line to that of the next, smooth on even
    // lines and linear on odd ones, so neighbouring cells use the same curve at their shared edge.
    const float u = Lerp(SmoothOrLinear(fx, ix), SmoothOrLinear(fx, ix + 1), fx);
    const float v = Lerp(SmoothOrLinear(fy, iy), SmoothOrLinear(fy, iy + 1), fy);
    return LatticeValue(X, Y, u, v, SinHash);
}

int32_t LatticeHash15(int32_t xi, int32_t yi, int32_t seed)
{
    uint32_t h =
        static_cast<uint32_t>(xi) + static_cast<uint32_t>(seed) * 514872u + static_cast<uint32_t>(yi) * 91u;
    // The sums and products are unsigned so that they wrap, while the right shifts are signed so
    // that the top bit is copied down.
    h = (h ^ static_cast<uint32_t>(static_cast<int32_t>(h) >> 13)) * 214013u + 2531011u;
    // The low four bits of xi choose a shift of 1 to 16.
    const int32_t shift = (xi & 15) + 1;
    return static_cast<int32_t>((h ^ static_cast<uint32_t>(static_cast<int32_t>(h) >> shift)) & 32767u);
}

double LatticeHashSigned(int32_t xi, int32_t yi, int32_t seed)
{
    // Maps 0..32767 to a range from just above -1 up to exactly 1.
    return static_cast<double>(LatticeHash15(xi, yi, seed) - 16383) * (1.0 / 16384.0);
}

double DirtyPeeNoise2D(double x, double y)
{
    // The casts truncate toward zero, so -0.9 and 0.9 fall into the same cell; the value is
    // constant within a cell.
    return LatticeHashSigned(static_cast<int32_t>(x), static_cast<int32_t>(y), 745789);
}

float LogisticHash(float n)
{
    const float s = Fract(n * 0.0001f + n * 0.02f);
    const float r = s * 0.29f + 3.7f;
    // Between 25 and 32.5; a half adds a whole round, so 25.5 runs 26 times.
    const float count = static_cast<float>(TruncToInt64(n) & 15) * 0.5f + 25.0f;
    float c = s * 0.25f + 0.1f;
    for (int32_t i = 0; static_cast<float>(i) < count;) {
        i = i + 1;
        // The logistic map. As r stays below 4, c remains between 0 and 1, but small rounding
        // differences grow with each round, so the two products must stay separate.
        c = c * (1.0f - c);
        c = c * r;
    }
    return c;
}

float QemNoise2D(float x, float y)
{
    const auto X = static_cast<float>(std::floor(static_cast<double>(x)));
    const auto Y = static_cast<float>(std::floor(static_cast<double>(y)));
    return LatticeValue(X, Y, Smooth3(Fract(x)), Smooth3(Fract(y)), LogisticHash) * 2.0f - 1.0f;
}

float WhiteNoise2D(float x, float y)
{
    const auto X0 = static_cast<float>(std::floor(static_cast<double>(x)));
    const auto Y0 = static_cast<float>(std::floor(static_cast<double>(y)));
    const double u = Smooth3(Fract(x));
    const double v = Smooth3(Fract(y));
    const double top = LerpD(WhiteCorner(X0, Y0 + 1.0f), WhiteCorner(X0 + 1.0f, Y0 + 1.0f), u);
    const double bottom = LerpD(WhiteCorner(X0, Y0), WhiteCorner(X0 + 1.0f, Y0), u);
    return static_cast<float>(LerpD(bottom, top, v));
}

// Each line uses the words changed by the lines before it, so their order is fixed, and the
// arithmetic wraps modulo 2^32. Three zeros give 0.
uint32_t JenkinsMix96(uint32_t a, uint32_t b, uint32_t c)
{
    a -= b;
    a -= c;
    a ^= c >> 13;
    b -= c;
    b -= a;
    b ^= a << 8;
    c -= a;
    c -= b;
    c ^= b >> 13;
    a -= b;
    a -= c;
    a ^= c >> 12;
    b -= c;
    b -= a;
    b ^= a << 16;
    c -= a;
    c -= b;
    c ^= b >> 5;
    a -= b;
    a -= c;
    a ^= c >> 3;
    b -= c;
    b -= a;
    b ^= a << 10;
    c -= a;
    c -= b;
    c ^= b >> 15;
    return c;
}

double MixNoise2D(double x, double y)
{
    const uint32_t a = ToU32(x * 4294967295.0);
    const uint32_t b = ToU32(y * 4294967295.0);
    uint32_t c = ToU32((x * y) * 7123.1234);
    // Replaces a zero coordinate so that the ratio below can be formed: (3, 0) becomes 3 / 3 and
    // gives c = 1020304. At (0, 0) y1 stays 0, the division is skipped and the noise is 0.
    const double y1 = y == 0.0 ? x + y : y;
    const double x1 = x == 0.0 ? x + y1 : x;
    if (c == 0 && y1 != 0.0) {
        c = ToU32((x1 / y1) * 1020304.1234);
    }
    return JenkinsMix96(a, b, c) / 4294967295.0;
}

double PositionRandom01(double x, double y, int32_t seed)
{
    const uint32_t a = ToU32(x * 134217727.0);
    uint32_t b = 0;
    // Here b also depends on a, tying the two coordinates together. The limit on y keeps the
    // product far below 2^63, beyond which ToU32 would return 0.
    if (std::fabs(y) < 102400.0 && std::fabs(x) > 1.0) {
        b = ToU32((y * 3483.328 + a) * y);
    } else {
        b = ToU32(y * 134217727.0);
    }
    // The seed is the third word of the mix. Dividing by 2^32 - 1 makes both 0 and 1 possible
    // results.
    return JenkinsMix96(a, b, static_cast<uint32_t>(seed)) / 4294967295.0;
}

} // namespace worldgen
