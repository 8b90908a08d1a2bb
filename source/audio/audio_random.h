#pragma once
// The sound side's own random numbers: pitch and volume spreads, music picks, ambience placement.
// Sounds and music follow the audio clock, which no replay reproduces, so drawing them from the
// gameplay generator would send every later creature decision elsewhere. Any thread.

#include <cstdint>

// low .. high, both reachable; low without a draw when high is below it.
float AudioRandomFloat(float low, float high);
// low .. high, both included; low without a draw when high is below it.
int32_t AudioRandomInRange(int32_t low, int32_t high);
