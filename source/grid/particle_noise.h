#pragma once
// The smooth 3D noise that turns the velocity of drifting particles and sparks: simplex noise in
// double precision over a fixed permutation of our own, so every run and every thread sees the same
// field. Safe to call from worker threads.

namespace grid {

// About [-1, 1].
double ParticleNoise3D(double x, double y, double z);

} // namespace grid
