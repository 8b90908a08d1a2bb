/*
 * Keeps a map as two pixel layers, float values and 16-bit material entries, and reads or paints
 * it at map-pixel positions. One sampler blends the values smoothly, while the two fill samplers
 * answer only 0 or 1, with 0.5 as the line between empty and filled. The painters change the
 * values in place and leave the materials alone, so later samples see what was painted.
 */
#include "procedural_utils/biome/bitmap_noise.h"

#include "procedural_utils/noise/noise_functions.h"
#include "utils/logger/logger.h"
#include "utils/random/seeded_random.h"
#include "zoru/image_file.h"

#include <cmath>

namespace worldgen {

namespace {

// floor by truncation and correction.
int32_t FloorToInt(double v)
{
    // The cast truncates toward zero, so -0.25 becomes 0 and is corrected to -1, while -2.0 stays
    // -2.
    auto i = static_cast<int32_t>(v);
    if (static_cast<double>(i) > v) {
        --i;
    }
    return i;
}

int32_t RoundBySmoothstep(double v)
{
    const int32_t c = FloorToInt(v);
    return c + (Smooth3(static_cast<float>(v - c)) >= 0.5f ? 1 : 0);
}

uint8_t GreyByte(float value)
{
    // Clamping comes first because converting an out-of-range float to a byte is undefined. The
    // cast truncates: 0.5 gives 127.
    const float clamped = value < 0.0f ? 0.0f : (value > 1.0f ? 1.0f : value);
    return static_cast<uint8_t>(clamped * 255.0f);
}

} // namespace

BitmapNoise::BitmapNoise(int32_t seed) : mSeed(seed)
{
    kuvo::RandomGenerator generator = MakeSeededGenerator(static_cast<uint32_t>(seed));
    const auto r = static_cast<float>(generator.Next());
    // A draw of 0.25 gives -50000; the same seed repeats the same offset.
    mSampleOffset = static_cast<float>(static_cast<double>(r) * 200000.0 - 100000.0);
}

// [SECTION] Samplers

float BitmapNoise::SampleBlended(double x, double y) const
{
    const int32_t ix = FloorToInt(x);
    const int32_t iy = FloorToInt(y);
    const float u = Smooth3(static_cast<float>(x - ix));
    const float v = Smooth3(static_cast<float>(y - iy));
    const float m = Lerp(V(ix, iy), V(ix + 1, iy), u);
    const float t = Lerp(V(ix, iy + 1), V(ix + 1, iy + 1), u);
    return Lerp(m, t, v);
}

float BitmapNoise::SampleDiagonalFill(double x, double y) const
{
    // The half-pixel shift makes (c, d) the pixel with the nearest centre, and fx and fy run from
    // 0 to 1 across it.
    x += 0.5;
    y += 0.5;
    const int32_t c = FloorToInt(x);
    const int32_t d = FloorToInt(y);
    const double fx = x - c;
    const double fy = y - d;
    if (V(c, d) > 0.5f) {
        return 1.0f;
    }
    const auto M = [this](int32_t px, int32_t py) { return mMaterials.GetWrapped(px, py); };
    const uint16_t m0 = M(c, d);
    // An empty pixel's corner fills only when both neighbours beside it are filled and share the
    // pixel's own material entry, so a slope never bridges two materials.
    const auto joins = [&](int32_t dx, int32_t dy) {
        return V(c + dx, d) >= 0.5f && V(c, d + dy) >= 0.5f && M(c + dx, d) == m0 && M(c, d + dy) == m0;
    };
    // At fx 0.8, fy 0.3 the right and upper neighbours are tried first, then, as 0.3 exceeds 0.2,
    // the right and lower ones.
    if (fx >= fy ? joins(1, -1) : joins(-1, 1)) {
        return 1.0f;
    }
    const int32_t s = fy <= 1.0 - fx ? -1 : 1;
    return joins(s, s) ? 1.0f : 0.0f;
}

float BitmapNoise::SampleEdgeFill(double x, double y) const
{
    x += 0.5;
    y += 0.5;
    const int32_t c = FloorToInt(x);
    const int32_t d = FloorToInt(y);
    const double fx = x - c;
    const double fy = y - d;
    if (V(c, d) > 0.5f) {
        return 1.0f;
    }
    // The diagonals cut the pixel into four triangles, and across is the neighbour on the
    // triangle's outer edge: fx 0.9, fy 0.4 gives (c + 1, d).
    const bool lower_left = fy < 1.0 - fx;
    IntPair across{c, d};
    if (fx >= fy) {
        across = lower_left ? IntPair{c, d - 1} : IntPair{c + 1, d};
    } else {
        across = lower_left ? IntPair{c - 1, d} : IntPair{c, d + 1};
    }
    if (V(across.x, across.y) >= 0.5f) {
        return 1.0f;
    }
    const int32_t g = fx < 0.5 ? c - 1 : c + 1;
    const int32_t h = fy < 0.5 ? d - 1 : d + 1;
    if (V(g, h) < 0.5f) {
        return 0.0f;
    }
    // One of these two is across, already found empty, so the other side neighbour must be filled
    // along with the diagonal one.
    return V(g, d) >= 0.5f || V(c, h) >= 0.5f ? 1.0f : 0.0f;
}

int32_t BitmapNoise::GetMaterialIndexAt(double x, double y) const
{
    return NearestGridValue(mMaterials, x, y);
}

// [SECTION] Painters

void BitmapNoise::BlendPixel(IntPair pos, float value, float weight)
{
    if (!mValues.IsValid(pos.x, pos.y)) {
        return;
    }
    float& p = mValues.GetData()[pos.x + pos.y * mValues.GetWidth()];
    p = (value - p) * weight + p;
}

// Only ever lowers a value, so overlapping carves end the same in any order.
void BitmapNoise::MinPixel(IntPair pos, float value)
{
    if (!mValues.IsValid(pos.x, pos.y)) {
        return;
    }
    float& p = mValues.GetData()[pos.x + pos.y * mValues.GetWidth()];
    if (value < p) {
        p = value;
    }
}

void BitmapNoise::BlendDisc(IntPair centre, float radius, float value)
{
    if (radius <= 1.0f) {
        MinPixel(centre, value);
        return;
    }
    const auto n = static_cast<int32_t>(radius + 0.5f);
    const float r2 = radius * radius;
    for (int32_t dy = -n; dy <= n; ++dy) {
        for (int32_t dx = -n; dx <= n; ++dx) {
            const auto d2 = static_cast<float>(dx * dx + dy * dy);
            if (d2 > r2) {
                continue;
            }
            // Squaring softens the rim: at radius 2, one pixel from the centre, 0.75 becomes
            // 0.5625, and at the rim the weight is 0.
            const float w = (r2 - d2) / r2;
            BlendPixel({centre.x + dx, centre.y + dy}, value, w * w);
        }
    }
}

void BitmapNoise::CarveDisc(IntPair centre, float radius, float value, bool fade_top)
{
    if (radius <= 1.0f) {
        MinPixel(centre, value);
        return;
    }
    const auto n = static_cast<int32_t>(radius + 0.5f);
    const float r2 = radius * radius;
    // Scales the carve by the centre's row, not each pixel's: row 20 keeps about 0.17 of the
    // depth, row 0 none.
    const float fade = std::pow(static_cast<float>(centre.y) / 25.0f, 8.0f);
    for (int32_t dy = -n; dy <= n; ++dy) {
        for (int32_t dx = -n; dx <= n; ++dx) {
            const auto d2 = static_cast<float>(dx * dx + dy * dy);
            if (d2 > r2) {
                continue;
            }
            // Runs from value at the centre to 1 at the rim: radius 2, value 0, one pixel out
            // gives 0.25.
            float w = (r2 - d2) / r2 * (value - 1.0f) + 1.0f;
            if (fade_top && centre.y < 25) {
                w = (w - 1.0f) * fade + 1.0f;
            }
            MinPixel({centre.x + dx, centre.y + dy}, w);
        }
    }
}

// [SECTION] Grid values and debug output

int32_t GridValueAt(const kuvo::CArray2D<uint16_t>& layer, int32_t x, int32_t y)
{
    // Entries are stored one above the material index, so a stored 0 comes back as -1, no
    // material.
    return static_cast<int32_t>(layer.GetWrapped(x, y)) - 1;
}

int32_t NearestGridValue(const kuvo::CArray2D<uint16_t>& layer, double x, double y)
{
    return GridValueAt(layer, RoundBySmoothstep(x), RoundBySmoothstep(y));
}

bool SaveBitmapNoiseToPng(const BitmapNoise& map, const std::string& file,
                          const std::vector<uint32_t>& wang_colors)
{
    const int32_t w = map.GetWidth();
    const int32_t h = map.GetHeight();
    logger << "SaveBitmapNoiseToPng: " << file << w << ", " << h << "\n";
    ColorImage image(w, h);
    for (int32_t y = 0; y < h; ++y) {
        for (int32_t x = 0; x < w; ++x) {
            const int32_t material = GridValueAt(map.mMaterials, x, y);
            uint32_t color = 0;
            // A pixel whose index has no entry in wang_colors is drawn as its value in opaque
            // grey.
            if (material >= 0 && material < static_cast<int32_t>(wang_colors.size()) &&
                HasStorage(map.mMaterials)) {
                color = wang_colors[material];
            } else {
                const uint32_t g = GreyByte(map.mValues.Get(x, y));
                color = 0xFF000000u | g << 16 | g << 8 | g;
            }
            image.GetData()[x + y * w] = color;
        }
    }
    return zoru::SaveImage(file, image);
}

} // namespace worldgen
