#pragma once
// Random grey-scale cave shapes for developers: noise blended into soft discs and added inside
// triangles, with one of the nine noise kinds each, written as a PNG. Every draw comes from the
// engine's global FastRand (main thread), in a fixed order.

#include "utils/safearray/array2d.h"

#include <cstdint>
#include <string>

namespace worldgen {

// Minimum width, minimum height, maximum width, maximum height.
struct CaveImageSizeBox
{
    int32_t min_width = 2;
    int32_t min_height = 2;
    int32_t max_width = 2;
    int32_t max_height = 2;
};

// The caller gives 2 <= minimum <= maximum on both axes and a maximum area of at least 5; a box outside
// that is refused (logged) because no image could ever qualify. False when nothing was written.
bool GenerateRandomCaveImage(const CaveImageSizeBox& box, const std::string& path);

// Variant kind + 1 of the nine, on a float image in [0, 1].
void BlendNoiseDisc(kuvo::CArray2D<float>& image, int32_t kind);
void AddNoiseTriangle(kuvo::CArray2D<float>& image, int32_t kind);
// Two separable passes over the four 8-bit channels of every pixel.
void GaussianBlurImage(float sigma, kuvo::CArray2D<uint32_t>& image);
// 0 inside the triangle (edges included), else the distance to its nearest edge.
float DistanceToTriangle(float px, float py, float ax, float ay, float bx, float by, float cx, float cy);

} // namespace worldgen
