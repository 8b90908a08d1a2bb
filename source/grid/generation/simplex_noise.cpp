#include "grid/generation/simplex_noise.h"

#include "grid/core/hash_noise.h"
#include "utils/random/seeded_random.h"

#include <array>
#include <cmath>
#include <cstdint>
#include <numeric>
#include <vector>

namespace grid {

namespace {

// Skew of the square lattice into the triangular one and back.
const double kSimplexSkew = 0.5 * (std::sqrt(3.0) - 1.0);
const double kSimplexUnskew = (3.0 - std::sqrt(3.0)) / 6.0;
// Brings the sum of the three corner terms to about [-1, 1].
constexpr double kSimplexScale = 70.0;
constexpr int32_t kSimplexHashSeed = 0x51;

// Gradient directions, picked per lattice point by a hash of the point.
constexpr double kSimplexGradients[12][2] = {{1, 1}, {-1, 1}, {1, -1}, {-1, -1}, {1, 0}, {-1, 0},
                                             {1, 0}, {-1, 0}, {0, 1},  {0, -1},  {0, 1}, {0, -1}};

// The falloff-weighted gradient term of one corner at offset (x, y) from the point.
double SimplexCorner(int32_t i, int32_t j, double x, double y)
{
    const double t = 0.5 - x * x - y * y;
    if (t < 0.0) {
        return 0.0;
    }
    const double* gradient = kSimplexGradients[IntHash(i, j, kSimplexHashSeed) % 12];
    const double t2 = t * t;
    return t2 * t2 * (gradient[0] * x + gradient[1] * y);
}

} // namespace

double SimplexNoise2D(double x, double y)
{
    const double skew = (x + y) * kSimplexSkew;
    const auto i = static_cast<int32_t>(std::floor(x + skew));
    const auto j = static_cast<int32_t>(std::floor(y + skew));
    const double unskew = static_cast<double>(i + j) * kSimplexUnskew;
    const double x0 = x - (i - unskew);
    const double y0 = y - (j - unskew);
    // The triangle of the cell that holds the point: lower (step x first) or upper.
    const int32_t i1 = x0 > y0 ? 1 : 0;
    const int32_t j1 = 1 - i1;
    const double x1 = x0 - i1 + kSimplexUnskew;
    const double y1 = y0 - j1 + kSimplexUnskew;
    const double x2 = x0 - 1.0 + 2.0 * kSimplexUnskew;
    const double y2 = y0 - 1.0 + 2.0 * kSimplexUnskew;
    return kSimplexScale * (SimplexCorner(i, j, x0, y0) + SimplexCorner(i + i1, j + j1, x1, y1) +
                            SimplexCorner(i + 1, j + 1, x2, y2));
}

// [SECTION] Three dimensions: a fixed permutation of our own, the same field on every thread.
namespace {

constexpr uint32_t kNoisePermutationSeed = 0x7A11u;
constexpr double kNoiseSkew = 1.0 / 3.0;
constexpr double kNoiseUnskew = 1.0 / 6.0;

constexpr int kNoiseGradients[12][3] = {{1, 1, 0}, {-1, 1, 0}, {1, -1, 0}, {-1, -1, 0},
                                        {1, 0, 1}, {-1, 0, 1}, {1, 0, -1}, {-1, 0, -1},
                                        {0, 1, 1}, {0, -1, 1}, {0, 1, -1}, {0, -1, -1}};

struct NoisePermutation
{
    std::array<int, 512> perm{};
    std::array<int, 512> mod12{};

    NoisePermutation()
    {
        std::vector<int> order(256);
        std::iota(order.begin(), order.end(), 0);
        ShuffleWithSeed(order, kNoisePermutationSeed);
        for (int i = 0; i < 512; ++i) {
            perm[i] = order[i & 255];
            mod12[i] = perm[i] % 12;
        }
    }
};

const NoisePermutation& GetNoisePermutation()
{
    static const NoisePermutation permutation;
    return permutation;
}

double NoiseCorner(int gradient, double x, double y, double z)
{
    double t = 0.6 - x * x - y * y - z * z;
    if (t < 0.0) {
        return 0.0;
    }
    t *= t;
    const int* g = kNoiseGradients[gradient];
    return t * t * (g[0] * x + g[1] * y + g[2] * z);
}

struct NoiseOffsets
{
    int i1, j1, k1, i2, j2, k2;
};

// The second and third corners of the simplex that holds the point.
NoiseOffsets NoiseSimplexCorners(double x0, double y0, double z0)
{
    if (x0 >= y0) {
        if (y0 >= z0) {
            return {1, 0, 0, 1, 1, 0};
        }
        if (x0 >= z0) {
            return {1, 0, 0, 1, 0, 1};
        }
        return {0, 0, 1, 1, 0, 1};
    }
    if (y0 < z0) {
        return {0, 0, 1, 0, 1, 1};
    }
    if (x0 < z0) {
        return {0, 1, 0, 0, 1, 1};
    }
    return {0, 1, 0, 1, 1, 0};
}

} // namespace

double SimplexNoise3D(double x, double y, double z)
{
    const NoisePermutation& p = GetNoisePermutation();
    const double s = (x + y + z) * kNoiseSkew;
    const int i = static_cast<int>(std::floor(x + s));
    const int j = static_cast<int>(std::floor(y + s));
    const int k = static_cast<int>(std::floor(z + s));
    const double t = (i + j + k) * kNoiseUnskew;
    const double x0 = x - (i - t);
    const double y0 = y - (j - t);
    const double z0 = z - (k - t);
    const NoiseOffsets o = NoiseSimplexCorners(x0, y0, z0);
    const int ii = i & 255;
    const int jj = j & 255;
    const int kk = k & 255;
    const auto gradient = [&](int di, int dj, int dk) {
        return p.mod12[ii + di + p.perm[jj + dj + p.perm[kk + dk]]];
    };
    double sum = NoiseCorner(gradient(0, 0, 0), x0, y0, z0);
    sum += NoiseCorner(gradient(o.i1, o.j1, o.k1), x0 - o.i1 + kNoiseUnskew, y0 - o.j1 + kNoiseUnskew,
                       z0 - o.k1 + kNoiseUnskew);
    sum += NoiseCorner(gradient(o.i2, o.j2, o.k2), x0 - o.i2 + 2.0 * kNoiseUnskew,
                       y0 - o.j2 + 2.0 * kNoiseUnskew, z0 - o.k2 + 2.0 * kNoiseUnskew);
    sum += NoiseCorner(gradient(1, 1, 1), x0 - 1.0 + 3.0 * kNoiseUnskew, y0 - 1.0 + 3.0 * kNoiseUnskew,
                       z0 - 1.0 + 3.0 * kNoiseUnskew);
    return 32.0 * sum;
}

} // namespace grid
