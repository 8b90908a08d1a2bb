/*
 * Computes the gradient noises and, beside them, one value noise that shares their permutation
 * table. The two Simplex1234 functions skew the point onto a simplex grid, hash the corners
 * through the grid module's permutation and add up fading corner contributions. The stb pair works
 * on the square lattice with a copy of stb_perlin's table, blending four corners with Smooth5.
 * SimplexFbm2D layers the grid module's own simplex noise instead. The functions only read their
 * tables, so calls do not affect one another.
 */
#include "procedural_utils/noise/noise_functions.h"

// Only stb_perlin's permutation table is used; its functions stay unused here.
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wunused-function"
#pragma GCC diagnostic ignored "-Wunused-variable"
#define STB_PERLIN_IMPLEMENTATION
#include <stb/stb_perlin.h>
#pragma GCC diagnostic pop

#include <cstring>

namespace worldgen {

namespace {

// The table is copied byte for byte, so its size is checked at compile time. Its 512 entries let a
// byte plus a masked coordinate, at most 255 + 255 = 510, index it without another wrap.
std::array<uint8_t, 512> CopyStbTable()
{
    std::array<uint8_t, 512> table{};
    static_assert(sizeof(stb__perlin_randtab) == 512);
    std::memcpy(table.data(), stb__perlin_randtab, 512);
    return table;
}

const std::array<uint8_t, 512> kStbPermutation = CopyStbTable();

constexpr float kGrad2x8[8][2] = {{-1, 0}, {1, 0}, {0, -1}, {0, 1}, {-1, -1}, {-1, 1}, {1, -1}, {1, 1}};

constexpr float kF2 = 0.3660254f;
constexpr float kG2 = 0.21132487f;
constexpr float kF3 = 0.33333334f;
constexpr float kG3 = 0.16666667f;

// The low three bits choose one of eight gradients, (±1, ±2) or (±2, ±1): hash 0 gives x + 2y and
// hash 5 gives 2x - y.
float Grad2(int hash, float x, float y)
{
    const int h = hash & 7;
    const float u = h < 4 ? x : y;
    const float v = h < 4 ? y : x;
    return ((h & 1) ? -u : u) + ((h & 2) ? -2.0f * v : 2.0f * v);
}

// Sixteen codes cover the twelve directions with one zero component; codes 12 to 15 repeat four of
// them, for example 12 gives x + y just as 0 does.
float Grad3(int hash, float x, float y, float z)
{
    const int h = hash & 15;
    const float u = h < 8 ? x : y;
    const float v = h < 4 ? y : (h == 12 || h == 14 ? x : z);
    return ((h & 1) ? -u : u) + ((h & 2) ? -v : v);
}

// The weight (0.5 - r²)^4 reaches 0 at the edge of the corner's reach, so cutting it off there
// leaves no step in the noise.
float Contribution2(float x, float y, int hash)
{
    float t = 0.5f - x * x - y * y;
    if (t < 0.0f) {
        return 0.0f;
    }
    t *= t;
    return t * t * Grad2(hash, x, y);
}

float Contribution3(float x, float y, float z, int hash)
{
    float t = 0.6f - x * x - y * y - z * z;
    if (t < 0.0f) {
        return 0.0f;
    }
    t *= t;
    return t * t * Grad3(hash, x, y, z);
}

float StbGrad(int hash, float a, float b)
{
    return kGrad2x8[hash & 7][0] * a + kGrad2x8[hash & 7][1] * b;
}

struct FbmPoint
{
    float x;
    float y;
};

// The matrix has determinant of about -1: it turns and mirrors the point but keeps its length, so
// the frequency is set by the caller's scale alone.
FbmPoint Rotate(FbmPoint p)
{
    return {0.84147f * p.x + 0.5403f * p.y, 0.5403f * p.x - 0.84147f * p.y};
}

float Simplex(FbmPoint p)
{
    return static_cast<float>(SimplexNoise2D(p.x, p.y));
}

} // namespace

const std::array<uint8_t, 512>& StbPermutation()
{
    return kStbPermutation;
}

float Simplex1234Noise2D(float x, float y)
{
    const auto& perm = grid::PerlinPermutation();
    const float s = (x + y) * kF2;
    // SimplexFloor puts the origin into cell (-1, -1). The far corner then has x2 and y2 of about
    // 0, so the noise there still comes out as about 0.
    const int i = SimplexFloor(x + s);
    const int j = SimplexFloor(y + s);
    const float t = static_cast<float>(i + j) * kG2;
    const float x0 = x - (static_cast<float>(i) - t);
    const float y0 = y - (static_cast<float>(j) - t);
    // The larger offset decides which middle corner is used, (1, 0) or (0, 1); a tie takes (0, 1).
    const int i1 = x0 > y0 ? 1 : 0;
    const int j1 = x0 > y0 ? 0 : 1;
    const float x1 = x0 - static_cast<float>(i1) + kG2;
    const float y1 = y0 - static_cast<float>(j1) + kG2;
    const float x2 = x0 - 1.0f + 2.0f * kG2;
    const float y2 = y0 - 1.0f + 2.0f * kG2;
    // Masking also wraps negative cells, -1 to 255. With entries up to 255 the largest index below
    // is 255 + 1 + 255 = 511.
    const int ii = i & 0xff;
    const int jj = j & 0xff;
    const float n0 = Contribution2(x0, y0, perm[ii + perm[jj]]);
    const float n1 = Contribution2(x1, y1, perm[ii + i1 + perm[jj + j1]]);
    const float n2 = Contribution2(x2, y2, perm[ii + 1 + perm[jj + 1]]);
    return 40.0f * (n0 + n1 + n2);
}

float Simplex1234Noise3D(float x, float y, float z)
{
    const auto& perm = grid::PerlinPermutation();
    const float s = (x + y + z) * kF3;
    const int i = SimplexFloor(x + s);
    const int j = SimplexFloor(y + s);
    const int k = SimplexFloor(z + s);
    const float t = static_cast<float>(i + j + k) * kG3;
    const float x0 = x - (static_cast<float>(i) - t);
    const float y0 = y - (static_cast<float>(j) - t);
    const float z0 = z - (static_cast<float>(k) - t);
    const grid::SimplexCornerOffsets o = grid::SimplexCorners3(x0, y0, z0);
    // Each step to a further corner adds one more kG3 of unskewing, so the second, third and
    // fourth corners use one, two and three times kG3.
    const float x1 = x0 - static_cast<float>(o.i1) + kG3;
    const float y1 = y0 - static_cast<float>(o.j1) + kG3;
    const float z1 = z0 - static_cast<float>(o.k1) + kG3;
    const float x2 = x0 - static_cast<float>(o.i2) + 2.0f * kG3;
    const float y2 = y0 - static_cast<float>(o.j2) + 2.0f * kG3;
    const float z2 = z0 - static_cast<float>(o.k2) + 2.0f * kG3;
    const float x3 = x0 - 1.0f + 3.0f * kG3;
    const float y3 = y0 - 1.0f + 3.0f * kG3;
    const float z3 = z0 - 1.0f + 3.0f * kG3;
    const int ii = i & 0xff;
    const int jj = j & 0xff;
    const int kk = k & 0xff;
    const float n0 = Contribution3(x0, y0, z0, perm[ii + perm[jj + perm[kk]]]);
    const float n1 = Contribution3(x1, y1, z1, perm[ii + o.i1 + perm[jj + o.j1 + perm[kk + o.k1]]]);
    const float n2 = Contribution3(x2, y2, z2, perm[ii + o.i2 + perm[jj + o.j2 + perm[kk + o.k2]]]);
    const float n3 = Contribution3(x3, y3, z3, perm[ii + 1 + perm[jj + 1 + perm[kk + 1]]]);
    return 32.0f * (n0 + n1 + n2 + n3);
}

// The noise is 0 at whole positions, where the offset to the one corner that counts is zero, and
// it repeats every 256 cells along each axis.
float StbPerlinNoise2D(float x, float y)
{
    const auto& P = kStbPermutation;
    const int32_t ix = FloorInt(x);
    const int32_t iy = FloorInt(y);
    const float fx = x - static_cast<float>(ix);
    const float fy = y - static_cast<float>(iy);
    const float u = Smooth5(fx);
    const float v = Smooth5(fy);
    const int r0 = P[ix & 255];
    const int r1 = P[(ix + 1) & 255];
    const int y0 = iy & 255;
    const int y1 = (iy + 1) & 255;
    const float left = Lerp(StbGrad(P[r0 + y0], fx, fy), StbGrad(P[r0 + y1], fx, fy - 1.0f), v);
    const float right =
        Lerp(StbGrad(P[r1 + y0], fx - 1.0f, fy), StbGrad(P[r1 + y1], fx - 1.0f, fy - 1.0f), v);
    return Lerp(left, right, u);
}

// Blends the hashed bytes themselves rather than gradients, so whole positions are not held at 0:
// a corner byte of 0 gives -1 and 255 gives 1.
float FastBlockNoise2D(float x, float y)
{
    const auto& P = kStbPermutation;
    const int32_t ix = FloorInt(x);
    const int32_t iy = FloorInt(y);
    const float u = Smooth5(x - static_cast<float>(ix));
    const float v = Smooth5(y - static_cast<float>(iy));
    const int A = P[ix & 255];
    const int B = P[(ix + 1) & 255];
    const int y0 = iy & 255;
    const int y1 = (iy + 1) & 255;
    const float m = Lerp(P[A + y0] / 255.0f, P[A + y1] / 255.0f, v);
    const float h = Lerp(P[B + y0] / 255.0f, P[B + y1] / 255.0f, v);
    return (Lerp(m, h, u) - 0.5f) * 2.0f;
}

// The weights 0.5, 0.25, 0.125 and 0.0625 add up to 0.9375, and dividing by that keeps the range
// of a single octave. The frequencies relative to the input are 1, 2.02, about 4.71 and about
// 9.46.
float SimplexFbm2D(float x, float y)
{
    FbmPoint p{x, y};
    float f = Simplex(p) * 0.5f;
    p = Rotate(p);
    p = {p.x * 2.02f, p.y * 2.02f};
    f = Simplex(p) * 0.25f + f;
    p = Rotate(p);
    p = {p.x * 2.33f, p.y * 2.33f};
    f = Simplex(p) * 0.125f + f;
    p = Rotate(p);
    p = {p.x * 2.01f, p.y * 2.01f};
    return (Simplex(p) * 0.0625f + f) / 0.9375f;
}

} // namespace worldgen
