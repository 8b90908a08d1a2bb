/*
 * Fills the layers of a BitmapNoise from colour images and copies rectangles between maps.
 * LoadFromImageData clears the target rectangle, sends its pixels through ConvertPixel, then
 * repairs pixels without a material and widens the reachable region. The material, script and
 * marker layers get storage at the value layer's size when first needed, so the value layer must
 * be sized before a load or copy. Stored ids are one higher than the real ones, which leaves 0 to
 * mean none.
 */
#include "procedural_utils/biome/bitmap_noise.h"

#include <algorithm>
#include <array>

namespace worldgen {

namespace {

// White skips both lookups and ends as a grey level of 1, solid without a material.
constexpr uint32_t kWhite = 0xFFFFFFFFu;
constexpr uint32_t kMarkerAlpha = 0xFEu;
// The largest ids that still fit their layer after adding 1: 65535 in 16 bits, and 255 in 8 bits
// for scripts.
constexpr int32_t kLargestMaterial = 65534;
constexpr int32_t kLargestScript = 254;

// Unchecked access for writing; the caller must have clipped or tested the position.
template <typename T> T& Cell(kuvo::CArray2D<T>& layer, int32_t x, int32_t y)
{
    return layer.GetData()[x + y * layer.GetWidth()];
}

template <typename T> void SizeLike(kuvo::CArray2D<T>& layer, const kuvo::CArray2D<float>& values)
{
    layer.SetSize(values.GetWidth(), values.GetHeight());
}

// Clips to the layer's own size and passes ClearRect the x range first, then the y range. An
// absent layer stays absent.
template <typename T> void ZeroRect(kuvo::CArray2D<T>& layer, int32_t dx, int32_t dy, int32_t w, int32_t h)
{
    if (!HasStorage(layer)) {
        return;
    }
    layer.ClearRect(std::max(dx, 0), std::min(dx + w, layer.GetWidth()), std::max(dy, 0),
                    std::min(dy + h, layer.GetHeight()));
}

// The most common non-zero value of the four neighbours (left, right, above, below, wrapped); among
// equally common values the first to reach that count wins. 0 when all four are 0.
uint16_t MostCommonNeighbour(const kuvo::CArray2D<uint16_t>& layer, int32_t x, int32_t y)
{
    const std::array<uint16_t, 4> values = {layer.GetWrapped(x - 1, y), layer.GetWrapped(x + 1, y),
                                            layer.GetWrapped(x, y - 1), layer.GetWrapped(x, y + 1)};
    // A value is counted at the slot where it first appears. For left 5, right 7, above 7, below
    // 5, the 7 reaches a count of 2 first and the later 5 only equals it, so the result is 7.
    std::array<int32_t, 4> counts{};
    uint16_t best = 0;
    int32_t best_count = 0;
    for (size_t i = 0; i < values.size(); ++i) {
        if (values[i] == 0) {
            continue;
        }
        for (size_t j = 0; j <= i; ++j) {
            if (values[j] == values[i]) {
                ++counts[j];
                if (counts[j] > best_count) {
                    best_count = counts[j];
                    best = values[i];
                }
                break;
            }
        }
    }
    return best;
}

// Red is ignored and blue weighs twice as much as green. 0xFF808080 gives about 0.502, just solid,
// while full green without blue gives 1/3.
float GreyValue(uint32_t color)
{
    const auto green = static_cast<float>((color >> 8) & 0xFF);
    const auto blue = static_cast<float>((color >> 16) & 0xFF);
    return (green / 255.0f + 2.0f * blue / 255.0f) / 3.0f;
}

} // namespace

void BitmapNoise::Resize(int32_t width, int32_t height)
{
    mValues.SetSize(width, height);
    if (HasStorage(mMaterials)) {
        mMaterials.SetSize(width, height);
    }
    if (HasStorage(mScripts)) {
        mScripts.SetSize(width, height);
    }
}

// The index must lie between -1 and 254; -1 stores 0 and so removes the marker. Without a value
// layer there is no size to take, and nothing happens.
void BitmapNoise::SetScriptMarker(int32_t x, int32_t y, int32_t index)
{
    if (!HasStorage(mValues)) {
        return;
    }
    if (!HasStorage(mScripts)) {
        SizeLike(mScripts, mValues);
    }
    if (mScripts.IsValid(x, y)) {
        Cell(mScripts, x, y) = static_cast<uint8_t>(index + 1);
    }
}

void BitmapNoise::LoadFromImage(const ColorImage& image, bool convert_colours, bool fill_holes)
{
    ResizeValues(image.GetWidth(), image.GetHeight());
    LoadFromImageData(image, convert_colours, fill_holes, 0, 0, image.GetWidth(), image.GetHeight(), 0, 0);
}

void BitmapNoise::LoadFromImageData(const ColorImage& image, bool convert_colours, bool fill_holes,
                                    int32_t dx, int32_t dy, int32_t w, int32_t h, int32_t sx, int32_t sy)
{
    // The lookups are public members and may have been replaced since the last load, so their
    // remembered answers are dropped.
    mHasLastMaterial = false;
    mHasLastScript = false;
    // Needed because ConvertPixel leaves black, transparent and spawn pixels at the value found
    // here, and later steps take 0 to mean undecided.
    ZeroRect(mValues, dx, dy, w, h);
    ZeroRect(mMaterials, dx, dy, w, h);
    ZeroRect(mScripts, dx, dy, w, h);
    ZeroRect(mMarkers, dx, dy, w, h);
    const int32_t x0 = std::max(dx, 0);
    const int32_t y0 = std::max(dy, 0);
    const int32_t x1 = std::min(dx + w, mValues.GetWidth());
    const int32_t y1 = std::min(dy + h, mValues.GetHeight());
    int32_t script_count = 0;
    int32_t air_count = 0;
    for (int32_t y = y0; y < y1; ++y) {
        for (int32_t x = x0; x < x1; ++x) {
            const uint32_t color = image.GetWrapped(sx + x - x0, sy + y - y0);
            if (!convert_colours) {
                // Without conversion the green byte alone becomes the value, from 0 to 1, and no
                // other layer is written.
                Cell(mValues, x, y) = static_cast<float>((color >> 8) & 0xFF) / 255.0f;
                continue;
            }
            ConvertPixel(color, x, y, script_count, air_count);
        }
    }
    if (!convert_colours) {
        return;
    }
    if (fill_holes) {
        // Spawn pixels have value 0 and no material, so they are filled here like other holes.
        FillHoles(x0, y0, x1, y1);
    } else if (script_count > 0 && air_count > 0) {
        // Both counts above 0 also prove that the script and material layers have storage, which
        // the called method reads without testing.
        TurnSpawnPixelsInAirToAir(x0, y0, x1, y1);
    }
    if (HasStorage(mMarkers)) {
        GrowMarkers(x0, y0, x1, y1);
    }
}

void BitmapNoise::ConvertPixel(uint32_t color, int32_t x, int32_t y, int32_t& script_count,
                               int32_t& air_count)
{
    // Tested before the early return below, so a black pixel with this alpha still marks the
    // region.
    if ((color >> 24) == kMarkerAlpha) {
        if (!HasStorage(mMarkers)) {
            SizeLike(mMarkers, mValues);
        }
        Cell(mMarkers, x, y) = 1;
    }
    if (color == 0 || (color & 0xFFFFFF) == 0 || (color >> 24) == 0) {
        return;
    }
    int32_t material = -1;
    if (mColorToMaterial && color != kWhite) {
        // A negative answer is remembered as well, so a run of an unknown colour asks the lookup
        // once.
        if (!mHasLastMaterial || color != mLastMaterialColor) {
            mLastMaterial = mColorToMaterial(color);
            mLastMaterialColor = color;
            mHasLastMaterial = true;
        }
        material = mLastMaterial;
        if (material >= 0 && material <= kLargestMaterial) {
            if (!HasStorage(mMaterials)) {
                SizeLike(mMaterials, mValues);
            }
            Cell(mMaterials, x, y) = static_cast<uint16_t>(material + 1);
            // Material 0 is air: it is stored as 1 with value -1. Material 4 would be stored as 5
            // with value 1.
            Cell(mValues, x, y) = material == 0 ? -1.0f : 1.0f;
            air_count += material == 0 ? 1 : 0;
            return;
        }
    }
    // Material lookup takes precedence: a colour reaches the script lookup only when it names no
    // material.
    if (material < 0 && color != kWhite && mColorToScript.Get() != nullptr) {
        if (!mHasLastScript || color != mLastScriptColor) {
            const kuvo::CAnyValue index = mColorToScript.Call(kuvo::CAnyValue(color));
            mLastScript = index.IsEmpty() ? -1 : kuvo::AnyCast<int32_t>(index);
            mLastScriptColor = color;
            mHasLastScript = true;
        }
        if (mLastScript >= 0 && mLastScript <= kLargestScript) {
            if (!HasStorage(mScripts)) {
                SizeLike(mScripts, mValues);
            }
            // The value stays 0 and the material stays none, so that the steps after conversion
            // can recognise the pixel.
            Cell(mScripts, x, y) = static_cast<uint8_t>(mLastScript + 1);
            ++script_count;
            return;
        }
    }
    // An unrecognised pure red gives 0 here, so FillHoles treats it as a hole too.
    Cell(mValues, x, y) = GreyValue(color);
}

void BitmapNoise::FillHoles(int32_t x0, int32_t y0, int32_t x1, int32_t y1)
{
    if (!HasStorage(mMaterials)) {
        return;
    }
    // Neighbours are read from the old layer and results written to a copy, so a material spreads
    // by one pixel per load and the outcome does not depend on scan order. The value of a filled
    // pixel stays 0.
    kuvo::CArray2D<uint16_t> filled = mMaterials;
    for (int32_t y = y0; y < y1; ++y) {
        for (int32_t x = x0; x < x1; ++x) {
            if (mMaterials.Get(x, y) == 0 && mValues.Get(x, y) == 0.0f) {
                Cell(filled, x, y) = MostCommonNeighbour(mMaterials, x, y);
            }
        }
    }
    mMaterials = std::move(filled);
}

void BitmapNoise::TurnSpawnPixelsInAirToAir(int32_t x0, int32_t y0, int32_t x1, int32_t y1)
{
    for (int32_t y = y0; y < y1; ++y) {
        for (int32_t x = x0; x < x1; ++x) {
            // The stored 1 is air. Neighbours 1, 1, 5 and 0 turn the pixel to air; 5, 5, 1 and 0
            // leave it alone. The script entry is kept either way. The change is made in place, so
            // pixels visited later, to the right and below, count it as air.
            if (mScripts.Get(x, y) != 0 && mMaterials.Get(x, y) == 0 &&
                MostCommonNeighbour(mMaterials, x, y) == 1) {
                Cell(mMaterials, x, y) = 1;
                Cell(mValues, x, y) = -1.0f;
            }
        }
    }
}

void BitmapNoise::GrowMarkers(int32_t x0, int32_t y0, int32_t x1, int32_t y1)
{
    // Growing inside the layer being read would carry a mark along the scan to the far edge; the
    // copy limits growth to one pixel in four directions. Marks may step outside the rectangle but
    // not outside the layer.
    kuvo::CArray2D<uint8_t> grown = mMarkers;
    const IntPair steps[4] = {{-1, 0}, {1, 0}, {0, -1}, {0, 1}};
    for (int32_t y = y0; y < y1; ++y) {
        for (int32_t x = x0; x < x1; ++x) {
            if (mMarkers.Get(x, y) == 0) {
                continue;
            }
            for (const IntPair& s : steps) {
                if (grown.IsValid(x + s.x, y + s.y)) {
                    Cell(grown, x + s.x, y + s.y) = 1;
                }
            }
        }
    }
    mMarkers = std::move(grown);
}

// The target gains all three optional layers even when the source lacks them.
void BitmapNoise::CopyRect(const BitmapNoise& source, int32_t dx, int32_t dy, int32_t w, int32_t h,
                           int32_t sx, int32_t sy)
{
    if (!HasStorage(mMaterials)) {
        SizeLike(mMaterials, mValues);
    }
    if (!HasStorage(mScripts)) {
        SizeLike(mScripts, mValues);
    }
    if (!HasStorage(mMarkers)) {
        SizeLike(mMarkers, mValues);
    }
    const int32_t x0 = std::max(dx, 0);
    const int32_t x1 = std::min(dx + w, mValues.GetWidth());
    const int32_t y0 = std::max(dy, 0);
    const int32_t y1 = std::min(dy + h, mValues.GetHeight());
    const auto copy = [&](auto& target, const auto& from) {
        // An absent source layer leaves the target's contents as they are. An empty column range
        // must stop here, since the end test below assumes at least one column.
        if (!HasStorage(from) || x0 >= x1) {
            return;
        }
        for (int32_t y = y0; y < y1; ++y) {
            const int32_t row = sy + (y - y0);
            // Rows are skipped whole, not shortened: 4 columns from sx 8 in a source 10 wide end
            // at column 11, so nothing is copied.
            if (!from.IsValid(sx, row) || !from.IsValid(sx + (x1 - x0) - 1, row)) {
                continue; // the source rectangle must lie inside the source layer
            }
            std::copy_n(from.GetData() + sx + row * from.GetWidth(), x1 - x0,
                        target.GetData() + x0 + y * target.GetWidth());
        }
    };
    copy(mValues, source.mValues);
    copy(mMaterials, source.mMaterials);
    copy(mScripts, source.mScripts);
    copy(mMarkers, source.mMarkers);
}

} // namespace worldgen
