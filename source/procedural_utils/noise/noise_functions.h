#pragma once
// The noise library of world generation: stateless two- and three-dimensional noises, lattice hashes and
// one seeded random mapping. Everything position-dependent in a generated world is built from these, so
// the precision (float = single, double = double) and the order of every operation are part of the
// contract: this code is compiled without floating-point contraction and without fast-math.
//
// The only mutable state is the pink-noise table, filled from the world seed. All other tables are
// built before main runs (or at compile time), so worker threads never race to fill them.

#include "grid/generation/simplex_noise.h"

#include <array>
#include <cstdint>

namespace worldgen {

using grid::SimplexNoise2D;
using grid::SimplexNoise3D;

// [SECTION] Building blocks

// The floor for |v| below 2^31.
int32_t FloorInt(float v);
float Fract(float v);
// trunc(v) when v > 0, else trunc(v) - 1: whole numbers of zero and below map one lower.
int32_t SimplexFloor(float v);
float Smooth3(float t);
float Smooth5(float t);
float Lerp(float a, float b, float t);
// v truncated to a signed 64-bit integer, its low 32 bits; 0 for a value not finite or beyond 2^63.
uint32_t ToU32(double v);

// stb_perlin's 512-entry permutation table, read from the installed header.
const std::array<uint8_t, 512>& StbPermutation();
// Entry i of the 256 white-noise corner values.
double WhiteNoiseValue(int32_t index);

// [SECTION] Value noises and hashes

float SinHash(float n);
float IQNoise1D(float x);
float IQNoise2D(float x, float y);
float IQ2Noise2D(float x, float y);
int32_t LatticeHash15(int32_t xi, int32_t yi, int32_t seed);
double LatticeHashSigned(int32_t xi, int32_t yi, int32_t seed);
double DirtyPeeNoise2D(double x, double y);
float LogisticHash(float n);
float QemNoise2D(float x, float y);
float WhiteNoise2D(float x, float y);
uint32_t JenkinsMix96(uint32_t a, uint32_t b, uint32_t c);
double MixNoise2D(double x, double y);
double PositionRandom01(double x, double y, int32_t seed);

// [SECTION] Gradient noises

float Simplex1234Noise2D(float x, float y);
float Simplex1234Noise3D(float x, float y, float z);
float StbPerlinNoise2D(float x, float y);
float FastBlockNoise2D(float x, float y);
// Four octaves of SimplexNoise2D, each rotated and scaled from the last.
float SimplexFbm2D(float x, float y);

// [SECTION] Cell hashes and dots

// A hash of a cell position in [0, 1), and three more of the same cell.
float NoiseHash(float x, float y);
void NoiseHash3(float x, float y, float out[3]);
// One random dot per unit cell, 1 at its centre falling to 0 at its rim; 0 outside.
float PolkaDotNoise2D(float x, float y, float radius_low, float radius_high, bool boxed, float probability);

// [SECTION] Pink noise

// Fills the process-wide 1024-entry pink (1/f) table from the seed. Main thread; readers run after it.
void FillPinkNoiseTable(uint32_t seed);
// The table read with period 2048, the second half negated, smoothly interpolated.
float PinkNoise1D(float x);
// Entry i of the mirrored table (the second 1024 of each 2048 negated).
float PinkNoiseTableAt(int32_t i);

} // namespace worldgen
