/*
 * Paints noise into random discs and triangles on a float image, turns it into grey pixels and
 * saves it. GenerateRandomCaveImage drives this: it draws a size, blends the discs, adds the
 * triangles, and starts over with fresh draws until the image holds enough brightness. Discs
 * replace what is under them while triangles add to it, so discs go first. The optional blur works
 * on the finished 8-bit pixels, not on the floats.
 */
#include "procedural_utils/caves/cave_image.h"

#include "procedural_utils/noise/noise_kinds.h"
#include "utils/logger/logger.h"
#include "utils/random/random.h"
#include "zoru/image_file.h"

#include <algorithm>
#include <cmath>
#include <vector>

namespace worldgen {

namespace {

float Clamp01(float v)
{
    return std::clamp(v, 0.0f, 1.0f);
}

float Diagonal(int32_t w, int32_t h)
{
    // The sum is taken in int32_t, so the sides must stay small enough for their squares; 32767 on
    // both axes still fits.
    return static_cast<float>(std::sqrt(static_cast<double>(static_cast<float>(w * w + h * h))));
}

// Row by row and without a bounds check; callers loop inside the image's own size.
float& At(kuvo::CArray2D<float>& image, int32_t x, int32_t y)
{
    return image.GetData()[x + y * image.GetWidth()];
}

float SegmentDistance(float px, float py, float ax, float ay, float bx, float by)
{
    const float dx = bx - ax;
    const float dy = by - ay;
    const float length2 = dx * dx + dy * dy;
    // Position of the nearest point along the segment. A segment of no length, which two equal
    // corners give, uses its start point instead of dividing by zero.
    float t = length2 > 0.0f ? ((px - ax) * dx + (py - ay) * dy) / length2 : 0.0f;
    // Clamping holds the nearest point between the ends: for (0,0) to (10,0) and the point (13,4),
    // t = 1.3 becomes 1 and the distance is 5.
    t = Clamp01(t);
    const float ex = px - (ax + t * dx);
    const float ey = py - (ay + t * dy);
    return std::sqrt(ex * ex + ey * ey);
}

// The sign tells on which side of the line from a to b the point lies; 0 means on the line.
float Cross(float ax, float ay, float bx, float by, float px, float py)
{
    return (bx - ax) * (py - ay) - (by - ay) * (px - ax);
}

// One pass of the blur along x (horizontal) or y.
kuvo::CArray2D<uint32_t> BlurPass(const kuvo::CArray2D<uint32_t>& source, const std::vector<float>& kernel,
                                  bool horizontal)
{
    const int32_t w = source.GetWidth();
    const int32_t h = source.GetHeight();
    // The kernel has odd length, so R entries lie on each side of the centre.
    const auto R = static_cast<int32_t>(kernel.size() / 2);
    // A separate target, because neighbours still have to read the unblurred source.
    kuvo::CArray2D<uint32_t> result(w, h);
    for (int32_t y = 0; y < h; ++y) {
        for (int32_t x = 0; x < w; ++x) {
            float sums[4] = {0, 0, 0, 0};
            for (int32_t j = 0; j < static_cast<int32_t>(kernel.size()); ++j) {
                // Beyond the border the edge pixel is repeated, so the weights used still add up
                // to 1.
                const int32_t sx = horizontal ? std::clamp(x - R + j, 0, w - 1) : x;
                const int32_t sy = horizontal ? y : std::clamp(y - R + j, 0, h - 1);
                const uint32_t sample = source.Get(sx, sy);
                for (int32_t b = 0; b < 4; ++b) {
                    sums[b] += static_cast<float>((sample >> (8 * b)) & 0xFF) / 255.0f * kernel[j];
                }
            }
            uint32_t packed = 0;
            for (int32_t b = 0; b < 4; ++b) {
                // Truncates, so 0.5 gives 127; the mask keeps a channel from spilling into the
                // next byte.
                packed |= (static_cast<uint32_t>(static_cast<int32_t>(sums[b] * 255.0f)) & 0xFFu) << (8 * b);
            }
            result.GetData()[x + y * w] = packed;
        }
    }
    return result;
}

} // namespace

float DistanceToTriangle(float px, float py, float ax, float ay, float bx, float by, float cx, float cy)
{
    const float d1 = Cross(ax, ay, bx, by, px, py);
    const float d2 = Cross(bx, by, cx, cy, px, py);
    const float d3 = Cross(cx, cy, ax, ay, px, py);
    const bool has_negative = d1 < 0 || d2 < 0 || d3 < 0;
    const bool has_positive = d1 > 0 || d2 > 0 || d3 > 0;
    // A point inside lies on the same side of all three edges. Testing for mixed signs works for
    // either winding of the corners, and a zero counts as neither sign, which puts the edges
    // inside.
    if (!(has_negative && has_positive)) {
        return 0.0f;
    }
    return std::min({SegmentDistance(px, py, ax, ay, bx, by), SegmentDistance(px, py, bx, by, cx, cy),
                     SegmentDistance(px, py, cx, cy, ax, ay)});
}

void BlendNoiseDisc(kuvo::CArray2D<float>& image, int32_t kind)
{
    const int32_t W = image.GetWidth();
    const int32_t H = image.GetHeight();
    const float r = RandomFloat(0.5f, static_cast<float>(W) * 0.45f);
    const float d = r + 0.5f;
    const float cx = RandomFloat(d, static_cast<float>(W) - d);
    const float cy = RandomFloat(d, static_cast<float>(H) - d);
    const float diag = Diagonal(W, H);
    // One noise scale for the whole disc.
    const float f = RandomFloat(0.01f, 0.65f);
    for (int32_t y = 0; y < H; ++y) {
        for (int32_t x = 0; x < W; ++x) {
            const float ex = static_cast<float>(x) - cx;
            const float ey = static_cast<float>(y) - cy;
            const float dist = std::sqrt(ex * ex + ey * ey);
            float t = dist < r ? 0.0f : dist - r;
            // The soft rim is 1/333 of the diagonal wide. With a diagonal of 333, half a pixel
            // outside r gives t = 0.5 and a weight of 0.25, and a full pixel outside gives 0.
            t = Clamp01(t / diag * 333.0f);
            const float w = (1.0f - t) * (1.0f - t);
            const float n = GetNoise(kind, static_cast<float>(x) * f, static_cast<float>(y) * f);
            float& old = At(image, x, y);
            // Weight 1 replaces the old value entirely, so a later disc hides an earlier one.
            old = Clamp01(n * w + old * (1.0f - w));
        }
    }
}

void AddNoiseTriangle(kuvo::CArray2D<float>& image, int32_t kind)
{
    const int32_t W = image.GetWidth();
    const int32_t H = image.GetHeight();
    float corners[3][2];
    for (auto& corner : corners) {
        // y is drawn before x; swapping them would change the image a seed gives. The range 1 to
        // size - 1 needs sides of at least 2.
        corner[1] = static_cast<float>(RandomInRange(1, H - 1));
        corner[0] = static_cast<float>(RandomInRange(1, W - 1));
    }
    const float diag = Diagonal(W, H);
    const float f = RandomFloat(0.01f, 0.65f);
    for (int32_t y = 0; y < H; ++y) {
        for (int32_t x = 0; x < W; ++x) {
            const float dist =
                DistanceToTriangle(static_cast<float>(x), static_cast<float>(y), corners[0][0], corners[0][1],
                                   corners[1][0], corners[1][1], corners[2][0], corners[2][1]);
            // Fades out over a twentieth of the diagonal: with a diagonal of 200, a distance of 5
            // gives 0.5 and 10 gives 0.
            const float w = 1.0f - Clamp01(dist / diag * 20.0f);
            float& old = At(image, x, y);
            // Adds on top, so overlapping triangles grow brighter until the clamp stops them at 1.
            old = Clamp01(old + GetNoise(kind, static_cast<float>(x) * f, static_cast<float>(y) * f) * w);
        }
    }
}

void GaussianBlurImage(float sigma, kuvo::CArray2D<uint32_t>& image)
{
    // The kernel reaches two sigmas out: sigma 1.5 gives R = 3 and seven weights. Below 0.5, R is
    // 0 and no neighbour is mixed in. Sigma must be above 0, or the centre weight becomes 0 / 0.
    const auto R = static_cast<int32_t>(2.0f * sigma);
    std::vector<float> kernel(static_cast<size_t>(2 * R + 1));
    for (int32_t i = 0; i <= R; ++i) {
        const auto v = static_cast<float>(std::exp(-(static_cast<double>(i) * i) / (2.0 * sigma * sigma)));
        kernel[R + i] = v;
        kernel[R - i] = v;
    }
    float sum = 0.0f;
    for (float v : kernel) {
        sum += v;
    }
    for (float& v : kernel) {
        // Weights that add up to 1 keep the overall brightness.
        v /= sum;
    }
    image = BlurPass(BlurPass(image, kernel, true), kernel, false);
}

bool GenerateRandomCaveImage(const CaveImageSizeBox& box, const std::string& path)
{
    if (box.min_width < 2 || box.min_height < 2 || box.min_width > box.max_width ||
        box.min_height > box.max_height || box.max_width * box.max_height < 5) {
        logger_error << "GenerateRandomCaveImage - size box out of its limits: " << path << "\n";
        return false;
    }
    // Each pass draws a new size and new shapes. No cell exceeds 1, so the total cannot exceed the
    // area, and small sizes are rejected until a large enough one comes up.
    for (;;) {
        const int32_t height = RandomInRange(box.min_height, box.max_height);
        const int32_t width = RandomInRange(box.min_width, box.max_width);
        kuvo::CArray2D<float> shape(width, height);
        for (int32_t n = RandomInRange(0, 10); n > 0; --n) {
            BlendNoiseDisc(shape, RandomInRange(1, 9) - 1);
        }
        for (int32_t n = RandomInRange(0, 10); n > 0; --n) {
            AddNoiseTriangle(shape, RandomInRange(1, 9) - 1);
        }
        kuvo::CArray2D<uint32_t> output(width, height);
        float total = 0.0f;
        for (int32_t i = 0; i < width * height; ++i) {
            const float v = shape.GetData()[i];
            const uint32_t g = static_cast<uint32_t>(static_cast<int32_t>(v * 255.0f)) & 0xFFu;
            // The same byte goes into all four channels, alpha included: 0.5 becomes 0x7F7F7F7F.
            output.GetData()[i] = g | g << 8 | g << 16 | g << 24;
            total += v;
        }
        if (height < 1 || total < 5.0f) {
            continue;
        }
        // The total was taken before this, so the blur has no say in whether an image is accepted.
        if (RandomInRange(0, 100) < 50) {
            GaussianBlurImage(RandomFloat(0.1f, 1.5f), output);
        }
        return zoru::SaveImage(path, output);
    }
}

} // namespace worldgen
