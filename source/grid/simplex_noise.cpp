#include "grid/simplex_noise.h"

#include "grid/hash_noise.h"

#include <cmath>
#include <cstdint>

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

} // namespace grid
