#pragma once
// The noise kinds that biome files choose by name (GENERAL_NOISE for the nine 2D noises, NOISE_TYPE for
// the four cave-noise styles), the dispatcher over the kinds, and the inside noise of a biome.

#include "reflection/enum_tables.h"

#include <string>

namespace worldgen {

std::string GeneralNoiseToString(int32_t kind);
// An unknown text logs the enum-cast error and gives IQNoise (0).
GENERAL_NOISE::Enum GeneralNoiseFromString(const std::string& text);
std::string NoiseTypeToString(int32_t type);
NOISE_TYPE::Enum NoiseTypeFromString(const std::string& text);

// The kind's function at the float position (widened for the three double noises), narrowed to float;
// 0 for a kind outside 0..8.
float GetNoise(int32_t kind, float x, float y);
// The four-octave scheme of SimplexFbm2D over any kind.
float GetNoiseFbm(int32_t kind, float x, float y);

// A biome's inside-noise members, as the biome record holds them.
struct InsideNoiseSettings
{
    int32_t mInsideNoiseType = GENERAL_NOISE::IQNoise;
    bool mInsideNoiseFBM = false;
    double mInsidePerlinScaleX = 1.0;
    double mInsidePerlinScaleY = 1.0;
    bool mInsidePerlinSquared = false;
    bool mInsidePerlinClamped = false;
    bool mInsidePerlinScaled = false;
    float mInsidePerlinScaleMin = 0.0f;
    float mInsidePerlinScaleMax = 0.0f;
};

float GetInsideNoise(double x, double y, const InsideNoiseSettings& biome);

} // namespace worldgen
