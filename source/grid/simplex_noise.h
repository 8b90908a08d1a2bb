#pragma once
// Two-dimensional simplex noise: smooth gradient noise over a triangular lattice, in about [-1, 1],
// the same value for the same point on every run and every thread.

namespace grid {

double SimplexNoise2D(double x, double y);

} // namespace grid
