#pragma once
// Simplex noise: smooth gradient noise over a triangular (2D) or tetrahedral (3D) lattice, in about
// [-1, 1], the same value for the same point on every run and every thread. The 3D field turns the
// velocity of drifting particles and sparks.

namespace grid {

double SimplexNoise2D(double x, double y);
double SimplexNoise3D(double x, double y, double z);

} // namespace grid
