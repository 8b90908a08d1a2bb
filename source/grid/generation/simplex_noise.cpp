/*
 * Evaluates 2D and 3D simplex noise at a point by summing the fading contributions of the corners
 * of the triangle or tetrahedron around it. Both functions skew the point to find its lattice
 * cell, unskew the cell's origin to get the corner offsets, hash each corner through the
 * permutation tables into one of twelve gradients, and scale the sum. Tables and factors are
 * constant once initialised, so calls share no changing state and need no lock.
 */
#include "grid/generation/simplex_noise.h"

#include <cmath>

namespace grid {

namespace {

constexpr std::array<uint8_t, 256> kPerlinOrder = {
    151, 160, 137, 91,  90,  15,  131, 13,  201, 95,  96,  53,  194, 233, 7,   225, 140, 36,  103, 30,
    69,  142, 8,   99,  37,  240, 21,  10,  23,  190, 6,   148, 247, 120, 234, 75,  0,   26,  197, 62,
    94,  252, 219, 203, 117, 35,  11,  32,  57,  177, 33,  88,  237, 149, 56,  87,  174, 20,  125, 136,
    171, 168, 68,  175, 74,  165, 71,  134, 139, 48,  27,  166, 77,  146, 158, 231, 83,  111, 229, 122,
    60,  211, 133, 230, 220, 105, 92,  41,  55,  46,  245, 40,  244, 102, 143, 54,  65,  25,  63,  161,
    1,   216, 80,  73,  209, 76,  132, 187, 208, 89,  18,  169, 200, 196, 135, 130, 116, 188, 159, 86,
    164, 100, 109, 198, 173, 186, 3,   64,  52,  217, 226, 250, 124, 123, 5,   202, 38,  147, 118, 126,
    255, 82,  85,  212, 207, 206, 59,  227, 47,  16,  58,  17,  182, 189, 28,  42,  223, 183, 170, 213,
    119, 248, 152, 2,   44,  154, 163, 70,  221, 153, 101, 155, 167, 43,  172, 9,   129, 22,  39,  253,
    19,  98,  108, 110, 79,  113, 224, 232, 178, 185, 112, 104, 218, 246, 97,  228, 251, 34,  242, 193,
    238, 210, 144, 12,  191, 179, 162, 241, 81,  51,  145, 235, 249, 14,  239, 107, 49,  192, 214, 31,
    181, 199, 106, 157, 184, 84,  204, 176, 115, 121, 50,  45,  127, 4,   150, 254, 138, 236, 205, 93,
    222, 114, 67,  29,  24,  72,  243, 141, 128, 195, 78,  66,  215, 61,  156, 180};

// Built at compile time, so no thread ever sees a half-filled table.
struct SimplexTables
{
    // The tables repeat their 256 entries because a lookup adds a masked coordinate, a corner step
    // and a permutation value: at most 255 + 1 + 255 = 511.
    std::array<uint8_t, 512> perlin{};
    std::array<int16_t, 512> perm{};
    std::array<int16_t, 512> permMod12{};
};

constexpr SimplexTables MakeSimplexTables()
{
    SimplexTables tables;
    for (int i = 0; i < 512; ++i) {
        tables.perlin[i] = kPerlinOrder[i & 255];
        tables.perm[i] = kPerlinOrder[i & 255];
        // Taking the remainder here spares one per corner later: entry 0 is 151, and 151 % 12
        // selects gradient 7.
        tables.permMod12[i] = static_cast<int16_t>(tables.perm[i] % 12);
    }
    return tables;
}

constexpr SimplexTables kTables = MakeSimplexTables();

// Twelve gradients, the fourth component 0.
constexpr double kGrad3[12][4] = {{1, 1, 0, 0}, {-1, 1, 0, 0}, {1, -1, 0, 0}, {-1, -1, 0, 0},
                                  {1, 0, 1, 0}, {-1, 0, 1, 0}, {1, 0, -1, 0}, {-1, 0, -1, 0},
                                  {0, 1, 1, 0}, {0, -1, 1, 0}, {0, 1, -1, 0}, {0, -1, -1, 0}};

// Skew of the square lattice into the triangular one and back, computed once at start-up.
const double kF2 = 0.5 * (std::sqrt(3.0) - 1.0);
const double kG2 = (3.0 - std::sqrt(3.0)) / 6.0;
constexpr double kF3 = 1.0 / 3.0;
constexpr double kG3 = 1.0 / 6.0;

// Rounds toward minus infinity, where the cast alone rounds toward zero: -1.5 casts to -1, which
// is above x, so the result is -2, while -2.0 stays -2. x must fit in an int.
int FastFloor(double x)
{
    const int xi = static_cast<int>(x);
    return x < xi ? xi - 1 : xi;
}

double Corner2(int gi, double x, double y)
{
    double t = 0.5 - x * x - y * y;
    // Without this test the fourth power below would turn a negative t into a positive weight for
    // a corner that is out of reach.
    if (t < 0) {
        return 0.0;
    }
    t *= t;
    return t * t * (kGrad3[gi][0] * x + kGrad3[gi][1] * y);
}

double Corner3(int gi, double x, double y, double z)
{
    double t = 0.6 - x * x - y * y - z * z;
    if (t < 0) {
        return 0.0;
    }
    t *= t;
    return t * t * (kGrad3[gi][0] * x + kGrad3[gi][1] * y + kGrad3[gi][2] * z);
}

} // namespace

const std::array<uint8_t, 512>& PerlinPermutation()
{
    return kTables.perlin;
}

double SimplexNoise2D(double xin, double yin)
{
    const auto& perm = kTables.perm;
    const auto& permMod12 = kTables.permMod12;
    const double s = (xin + yin) * kF2;
    const int i = FastFloor(xin + s);
    const int j = FastFloor(yin + s);
    // Unskews the cell origin. For (1.0, 0.5), s is about 0.549, so i = j = 1, t is about 0.423,
    // and the offsets become x0 = 0.423 and y0 = -0.077.
    const double t = (i + j) * kG2;
    const double X0 = i - t;
    const double Y0 = j - t;
    const double x0 = xin - X0;
    const double y0 = yin - Y0;
    // The cell is split along its diagonal: x0 > y0 has the middle corner (1, 0), the other half,
    // ties included, has (0, 1).
    const int i1 = x0 > y0 ? 1 : 0;
    const int j1 = x0 > y0 ? 0 : 1;
    const double x1 = x0 - i1 + kG2;
    const double y1 = y0 - j1 + kG2;
    const double x2 = x0 - 1.0 + 2.0 * kG2;
    const double y2 = y0 - 1.0 + 2.0 * kG2;
    // The mask also brings negative cells into the table (-1 becomes 255), so the hashing repeats
    // every 256 cells along each skewed axis.
    const int ii = i & 255;
    const int jj = j & 255;
    const int gi0 = permMod12[ii + perm[jj]];
    const int gi1 = permMod12[ii + i1 + perm[jj + j1]];
    const int gi2 = permMod12[ii + 1 + perm[jj + 1]];
    const double n0 = Corner2(gi0, x0, y0);
    const double n1 = Corner2(gi1, x1, y1);
    const double n2 = Corner2(gi2, x2, y2);
    return 70.0 * (n0 + n1 + n2);
}

double SimplexNoise3D(double xin, double yin, double zin)
{
    const auto& perm = kTables.perm;
    const auto& permMod12 = kTables.permMod12;
    const double s = (xin + yin + zin) * kF3;
    const int i = FastFloor(xin + s);
    const int j = FastFloor(yin + s);
    const int k = FastFloor(zin + s);
    const double t = (i + j + k) * kG3;
    const double x0 = xin - (i - t);
    const double y0 = yin - (j - t);
    const double z0 = zin - (k - t);
    // For (0.5, 0.2, 0.1) the cell is (0, 0, 0), and x0 >= y0 >= z0 gives the middle corners (1,
    // 0, 0) and (1, 1, 0).
    const SimplexCornerOffsets o = SimplexCorners3(x0, y0, z0);
    const double x1 = x0 - o.i1 + kG3;
    const double y1 = y0 - o.j1 + kG3;
    const double z1 = z0 - o.k1 + kG3;
    const double x2 = x0 - o.i2 + 2.0 * kG3;
    const double y2 = y0 - o.j2 + 2.0 * kG3;
    const double z2 = z0 - o.k2 + 2.0 * kG3;
    // Unskewing adds kG3 once per unit step from the first corner, and this corner is three steps
    // away.
    const double x3 = x0 - 1.0 + 3.0 * kG3;
    const double y3 = y0 - 1.0 + 3.0 * kG3;
    const double z3 = z0 - 1.0 + 3.0 * kG3;
    const int ii = i & 255;
    const int jj = j & 255;
    const int kk = k & 255;
    const int gi0 = permMod12[ii + perm[jj + perm[kk]]];
    const int gi1 = permMod12[ii + o.i1 + perm[jj + o.j1 + perm[kk + o.k1]]];
    const int gi2 = permMod12[ii + o.i2 + perm[jj + o.j2 + perm[kk + o.k2]]];
    const int gi3 = permMod12[ii + 1 + perm[jj + 1 + perm[kk + 1]]];
    const double n0 = Corner3(gi0, x0, y0, z0);
    const double n1 = Corner3(gi1, x1, y1, z1);
    const double n2 = Corner3(gi2, x2, y2, z2);
    const double n3 = Corner3(gi3, x3, y3, z3);
    return 32.0 * (n0 + n1 + n2 + n3);
}

} // namespace grid
