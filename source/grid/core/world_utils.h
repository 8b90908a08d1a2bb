#pragma once
// Small tools that world generation, pixel scenes, debug tools and scripts share with the cell world:
// int images, colour-to-material lookups, a fractal noise, a biased random draw, bit strings and
// inspection images.

#include "grid/core/igrid_world.h"
#include "utils/math/vector2.h"
#include "utils/safearray/array2d.h"

#include <array>
#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

class CellFactory;

namespace kuvo {
class RandomGenerator;
}

namespace zoru {
class ITexture;
}

namespace grid {

using IntImage = kuvo::CArray2D<int32_t>;

// [SECTION] Int images

// Cropping is CArray2D::Crop.
// The most frequent non-zero value (the first to reach the top count wins); 0 for none.
int16_t MostFrequentValue(const int16_t* values, int32_t count);
// Moves the 4-connected non-zero region around start from source to target, counting its pixels;
// visited (indexed like the source, at least as large) marks the pixels taken.
void ExtractConnectedRegion(IntImage& source, IntPoint start, IntImage& target, int32_t& count,
                            kuvo::CArray2D<uint8_t>& visited);
// The key of the first entry, in key order, that maps to value; 0 when none.
int32_t FindKeyOfValue(const std::map<int32_t, int32_t>& map, int32_t value);
// The image file as -1 where its pixel is 0 and 0 elsewhere, loaded once per name and kept.
const IntImage& GetCachedImageMask(const std::string& file_name);
// Writes the image as a 32-bit BMP (alpha top, red lowest), each value through FindKeyOfValue when a
// map is given. False when the file could not be written.
bool SaveImageAsBmp(const std::string& file_name, const IntImage& image,
                    const std::map<int32_t, int32_t>* value_map = nullptr);
// A copy of the texture's kept pixels with the first and third byte of each exchanged; null when the
// texture keeps no pixels.
std::unique_ptr<IntImage> TextureToSwappedArray(zoru::ITexture& texture);

// [SECTION] Colours to materials

class ColorPalette
{
public:
    explicit ColorPalette(std::vector<uint32_t> colors) : mColors(std::move(colors)) {}
    // The first entry whose low 24 bits equal the colour's; 0 when none. Hits are cached.
    int32_t IndexOf(uint32_t color);

private:
    std::vector<uint32_t> mColors;
    uint32_t mCachedColor = 0;
    int32_t mCachedIndex = -1;
};

// The material of the installed registry (GetMaterialRegistry) whose wang colour has the colour's low
// 24 bits: 0 for air's colour, -1 for none. Each thread remembers its last answer. Without an installed
// registry the empty fallback answers: -1.
int32_t GetMaterialByWangColor(uint32_t color);

// Overrides by 24-bit colour first, then the registry's wang colours.
class WangColorMaterialMap
{
public:
    int32_t GetMaterial(uint32_t color) const;

    CellFactory* mCellFactory = nullptr;
    std::map<uint32_t, int32_t> mOverrides;
};

// The process-wide map of the pixel scenes, and its lookup.
WangColorMaterialMap& GetPixelSceneColorMap();
int32_t GetPixelSceneMaterialByColor(uint32_t color);

// [SECTION] Noise and random draws

// The world generator's noise of a kind at a point.
using NoiseOfKindFunction = float (*)(int32_t kind, float x, float y);
// Four octaves of the noise, each point rotated by one radian and scaled (2.02, 2.33, 2.01).
float FractalNoise4(NoiseOfKindFunction noise, int32_t kind, float x, float y);
// Noise-map coordinates (10 cells each) back to world cells, given the generator's world offset.
kuvo::math::CVector2<float> NoiseMapToWorld(float x, float y, double offset_x, double offset_y);
// A draw in [0, 1) that prefers values near target: sharper with a larger sharpness, nearly uniform
// with baseline 1.
float RandomBiasedFraction(float target, float sharpness, float baseline, kuvo::RandomGenerator& generator);

// Two inspection images of a biome's noise: "<name>" shows the noise in grey, green-blue where the
// mask is set; "<name>_materials" is the same with each pixel of the material map (0 none, else id + 1)
// painted in its material's wang colour. Nothing without noise values.
void SaveNoiseBitmap(const kuvo::CArray2D<float>* noise, const kuvo::CArray2D<uint8_t>* mask,
                     const kuvo::CArray2D<uint16_t>* materials, const std::string& name);
// During frames 11 to 14 only: the n x n bytes as "<frame>.png", red where set and white elsewhere.
void DumpMaskImageEarly(const uint8_t* bytes, int32_t n);

// [SECTION] Numbers and text

// "I" .. "XX" for 1 .. 20, "" otherwise.
std::string ToRomanNumeral(int32_t n);
float PointDistance(IntPoint a, IntPoint b);
float PointDistanceSquared(kuvo::math::CVector2<float> a, kuvo::math::CVector2<float> b);
// The squared distance from p to the nearest point of the segment a-b.
float SegmentDistanceSquared(IntPoint a, IntPoint b, IntPoint p);
float SegmentDistanceSquared(kuvo::math::CVector2<float> a, kuvo::math::CVector2<float> b,
                             kuvo::math::CVector2<float> p);
std::array<float, 4> IntVec4ToFloat(int32_t a, int32_t b, int32_t c, int32_t d);
// The character at position (A-Z lower-cased); 0 past the end.
char CharToLowerAt(const std::string& text, size_t position);
// Character i of the first 64 sets bit 63 - i when it is '1'.
uint64_t ParseBitString64(const std::string& text);
// The bits, most significant first, eight to a line, then an empty line, on the general logger.
void LogBitRows64(uint64_t bits);

} // namespace grid
