#pragma once
// The carver's draw notation, each one draw of the carver's generator: whole(lo..hi), lerp(lo..hi) and
// percent (0..100), plus the shafts that share them.

#include "grid/generation/caves_setup.h"
#include "procedural_utils/biome/bitmap_noise.h"
#include "utils/random/random.h"

namespace worldgen {

struct CaveDraws
{
    kuvo::RandomGenerator& generator;

    double D() { return generator.Next(); }
    float R() { return static_cast<float>(generator.Next()); }
    int32_t Whole(int32_t lo, int32_t hi)
    {
        return lo + static_cast<int32_t>(D() * (static_cast<double>(hi) - lo + 1.0));
    }
    float Lerp(float lo, float hi) { return lo + R() * (hi - lo); }
    int32_t Percent() { return static_cast<int32_t>(D() * 101.0); }
};

// The draw lo..hi of a side generator (the values that are no part of the carver's own sequence).
inline float SideLerp(kuvo::RandomGenerator& side, float lo, float hi)
{
    return static_cast<float>(side.Next()) * (hi - lo) + lo;
}

// The two shafts near the middle of the map; returns the side (+1 or -1) the second one left.
float CarveBeginningPaths(CaveDraws& r, const CavesSetup& setup, BitmapNoise& map);
// The hole straight down after the shafts.
void CarveBeginningDown(CaveDraws& r, kuvo::RandomGenerator& side, const CavesSetup& setup, BitmapNoise& map,
                        float side_sign);

} // namespace worldgen
