#pragma once
// Simplex noise in double precision: smooth gradient noise over a triangular (2D) or tetrahedral (3D)
// lattice, in about [-1, 1], the published public-domain reference form (skew, true floor, gradient
// index permMod12 over the reference permutation). The same point gives the same value on every run and
// every thread. The cell world uses it for the wobble of biome borders and the drift of sparks; world
// generation builds most of its noise on it.
//
// Compiled with floating-point contraction off: the order and precision of every operation is part of
// what a generated world looks like.

#include <array>
#include <cstdint>

namespace grid {

// The reference permutation of 0..255 of improved gradient noise, stored twice so that an index up to
// 511 needs no wrap.
const std::array<uint8_t, 512>& PerlinPermutation();

// The second and third corners (i1, j1, k1 and i2, j2, k2) of the tetrahedron that holds a point of
// the unit cube, from the point's offsets from the first corner. Comparisons only, so every precision
// of 3D simplex noise shares it.
struct SimplexCornerOffsets
{
    int i1, j1, k1, i2, j2, k2;
};

template <typename T> SimplexCornerOffsets SimplexCorners3(T x0, T y0, T z0)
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

double SimplexNoise2D(double x, double y);
double SimplexNoise3D(double x, double y, double z);

} // namespace grid
