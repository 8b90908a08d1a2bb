/*
 * Turns noise kinds and types to text and back, and evaluates a noise chosen by number at run
 * time. GetInsideNoise scales a world position, samples it through GetNoise or the four-octave
 * GetNoiseFbm, and then shapes the result as the biome's settings ask. Nothing is stored between
 * calls.
 */
#include "procedural_utils/noise/noise_kinds.h"

#include "procedural_utils/noise/noise_functions.h"

#include <algorithm>

namespace worldgen {

std::string GeneralNoiseToString(int32_t kind)
{
    return GENERAL_NOISE::ToString(static_cast<GENERAL_NOISE::Enum>(kind));
}

GENERAL_NOISE::Enum GeneralNoiseFromString(const std::string& text)
{
    return GENERAL_NOISE::FromString(text);
}

std::string NoiseTypeToString(int32_t type)
{
    return NOISE_TYPE::ToString(static_cast<NOISE_TYPE::Enum>(type));
}

NOISE_TYPE::Enum NoiseTypeFromString(const std::string& text)
{
    return NOISE_TYPE::FromString(text);
}

float GetNoise(int32_t kind, float x, float y)
{
    switch (kind) {
    case GENERAL_NOISE::IQNoise:
        return IQNoise2D(x, y);
    case GENERAL_NOISE::DirtyPeeNoise:
        return static_cast<float>(DirtyPeeNoise2D(x, y));
    case GENERAL_NOISE::QemNoise:
        return QemNoise2D(x, y);
    case GENERAL_NOISE::WhiteNoise:
        return WhiteNoise2D(x, y);
    case GENERAL_NOISE::MixNoise:
        return static_cast<float>(MixNoise2D(x, y));
    case GENERAL_NOISE::SimplexNoise:
        return static_cast<float>(SimplexNoise2D(x, y));
    case GENERAL_NOISE::STB_Perlin:
        return StbPerlinNoise2D(x, y);
    case GENERAL_NOISE::FastBlockNoise:
        return FastBlockNoise2D(x, y);
    case GENERAL_NOISE::SimplexNoise1234:
        return Simplex1234Noise2D(x, y);
    default:
        return 0.0f;
    }
}

// For SimplexNoise this gives the same result as SimplexFbm2D, so the constants and the order of
// operations in both must stay in step.
float GetNoiseFbm(int32_t kind, float x, float y)
{
    const auto rotate = [](float& px, float& py, float scale) {
        const float rx = 0.84147f * px + 0.5403f * py;
        const float ry = 0.5403f * px - 0.84147f * py;
        px = rx * scale;
        py = ry * scale;
    };
    float px = x;
    float py = y;
    float f = GetNoise(kind, px, py) * 0.5f;
    rotate(px, py, 2.02f);
    f = GetNoise(kind, px, py) * 0.25f + f;
    rotate(px, py, 2.33f);
    f = GetNoise(kind, px, py) * 0.125f + f;
    rotate(px, py, 2.01f);
    return (GetNoise(kind, px, py) * 0.0625f + f) / 0.9375f;
}

float GetInsideNoise(double x, double y, const InsideNoiseSettings& biome)
{
    // One noise cell spans about 19 units at scale 1. The 0.1 keeps position 0 off a lattice
    // point, where StbPerlinNoise2D, for one, is 0.
    const auto sx = static_cast<float>((x * 0.05243442) * biome.mInsidePerlinScaleX + 0.1);
    const auto sy = static_cast<float>((y * 0.05243442) * biome.mInsidePerlinScaleY + 0.1);
    float n = biome.mInsideNoiseFBM ? GetNoiseFbm(biome.mInsideNoiseType, sx, sy)
                                    : GetNoise(biome.mInsideNoiseType, sx, sy);
    // The order of the three steps matters. With all of them on, a minimum of 0 and a maximum of
    // 0.3, a noise of -0.6 is squared to 0.36, clamped to 0.3 and scaled to 0.3 * 0.65 = 0.195.
    if (biome.mInsidePerlinSquared) {
        n = n * n;
    }
    if (biome.mInsidePerlinClamped) {
        // Should the minimum exceed the maximum, the minimum wins.
        n = std::max(std::min(n, biome.mInsidePerlinScaleMax), biome.mInsidePerlinScaleMin);
    }
    if (biome.mInsidePerlinScaled) {
        n = (biome.mInsidePerlinScaleMax - biome.mInsidePerlinScaleMin) * (n * 0.5f + 0.5f) +
            biome.mInsidePerlinScaleMin;
    }
    return n;
}

} // namespace worldgen
