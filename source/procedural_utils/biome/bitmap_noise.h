#pragma once
// BitmapNoise: a biome's coarse map of the terrain, four equally sized layers:
// - value: solidity; above 0.5 is solid (-1 air material, +1 any other material, a grey level else);
// - material: material id + 1, 0 for none;
// - script: spawn-function index + 1, 0 for none;
// - marker: 1 inside the region reachable from the area's entrance.
// Wang layouts, drawn bitmaps and carved caves fill it on the loading thread; chunk generation only
// reads it afterwards, from worker threads, without locks.
//
// Colour images are grids of packed colours: red in the lowest byte, alpha in the highest.

#include "utils/functionptr/function_ptr.h"
#include "utils/safearray/array2d.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace worldgen {

using ColorImage = kuvo::CArray2D<uint32_t>;
// Colour -> material id, or -1.
using ColorToMaterial = std::function<int32_t(uint32_t)>;
// Colour -> spawn-function index, or -1: a bound member function of the object that knows the
// script's functions, called with the colour (an unsigned int) and answering an int. The map holds its
// own clone.
using ColorToScript = kuvo::CFunctionPtr;

// The lookup a map takes: a clone of the object's function bound to the object (the bound original is
// deleted here). The object must outlive the map's loads; null gives an empty lookup.
template <typename T, typename O>
ColorToScript BindColorToScript(const O* object, int32_t (T::*function)(uint32_t) const)
{
    if (object == nullptr) {
        return {};
    }
    const std::unique_ptr<kuvo::impl::IGenericFunctionPtr> bound(
        kuvo::impl::NewObjectFuncReturn1(static_cast<const T*>(object), function));
    return ColorToScript(bound ? bound->Clone() : nullptr);
}

struct IntPair
{
    int32_t x = 0;
    int32_t y = 0;
};

// A layer is absent until something gives it storage.
template <typename T> bool HasStorage(const kuvo::CArray2D<T>& layer)
{
    return layer.GetData() != nullptr;
}

class BitmapNoise
{
public:
    // Empty layers; the sampling offset is drawn from a generator seeded with the seed (0 read as 1).
    explicit BitmapNoise(int32_t seed);

    // [SECTION] Samplers (double position in map pixels)
    float SampleBlended(double x, double y) const;
    // Staircase edges between map pixels of one material become 45-degree diagonals.
    float SampleEdgeFill(double x, double y) const;
    float SampleDiagonalFill(double x, double y) const;
    uint8_t GetMarkerAt(int32_t x, int32_t y) const { return mMarkers.GetWrapped(x, y); }
    // The material id (-1 for none) of the map pixel nearest to the point by a smoothstep test.
    int32_t GetMaterialIndexAt(double x, double y) const;

    // [SECTION] Painters on the value layer; positions outside are ignored
    void BlendPixel(IntPair pos, float value, float weight);
    void MinPixel(IntPair pos, float value);
    void BlendDisc(IntPair centre, float radius, float value);
    void CarveDisc(IntPair centre, float radius, float value, bool fade_top);

    // [SECTION] Layers
    // Sizes the value layer, and the material and script layers when they have storage.
    void Resize(int32_t width, int32_t height);
    void ResizeValues(int32_t width, int32_t height) { mValues.SetSize(width, height); }
    void FillValues(float v) { mValues.Fill(v); }
    void FillMaterials(uint16_t m) { mMaterials.Fill(m); }
    // Stores index + 1 in the script layer, created (at the value layer's size) when absent.
    void SetScriptMarker(int32_t x, int32_t y, int32_t index);
    // Converts the w x h rectangle of the image at (sx, sy) into the layers at (dx, dy).
    void LoadFromImageData(const ColorImage& image, bool convert_colours, bool fill_holes, int32_t dx,
                           int32_t dy, int32_t w, int32_t h, int32_t sx, int32_t sy);
    // Sizes the value layer to the image and converts all of it.
    void LoadFromImage(const ColorImage& image, bool convert_colours, bool fill_holes);
    // Copies the w x h rectangle at (sx, sy) of every present layer of the source to (dx, dy).
    void CopyRect(const BitmapNoise& source, int32_t dx, int32_t dy, int32_t w, int32_t h, int32_t sx,
                  int32_t sy);

    int32_t GetWidth() const { return mValues.GetWidth(); }
    int32_t GetHeight() const { return mValues.GetHeight(); }

    kuvo::CArray2D<float> mValues;
    kuvo::CArray2D<uint16_t> mMaterials;
    kuvo::CArray2D<uint8_t> mScripts;
    kuvo::CArray2D<uint8_t> mMarkers;
    int32_t mSeed = 0;
    float mScale = 1.0f;
    float mSampleOffset = 0.0f;
    std::string mName;
    ColorToMaterial mColorToMaterial;
    ColorToScript mColorToScript;

private:
    void ConvertPixel(uint32_t color, int32_t x, int32_t y, int32_t& script_count, int32_t& air_count);
    void FillHoles(int32_t x0, int32_t y0, int32_t x1, int32_t y1);
    void TurnSpawnPixelsInAirToAir(int32_t x0, int32_t y0, int32_t x1, int32_t y1);
    void GrowMarkers(int32_t x0, int32_t y0, int32_t x1, int32_t y1);
    float V(int32_t x, int32_t y) const { return mValues.GetWrapped(x, y); }

    // The last colour each lookup answered, as layouts are long runs of one colour.
    uint32_t mLastMaterialColor = 0;
    int32_t mLastMaterial = -1;
    bool mHasLastMaterial = false;
    uint32_t mLastScriptColor = 0;
    int32_t mLastScript = -1;
    bool mHasLastScript = false;
};

// The layer's wrapped value at (x, y) minus 1, without rounding, and at the map pixel nearest to
// (x, y) by the smoothstep test (a fraction f rounds up when Smooth3(f) >= 0.5).
int32_t GridValueAt(const kuvo::CArray2D<uint16_t>& layer, int32_t x, int32_t y);
int32_t NearestGridValue(const kuvo::CArray2D<uint16_t>& layer, double x, double y);

// Writes the map as a PNG for debugging: a pixel with a material in its wang colour, else the grey of
// its value. Logs "SaveBitmapNoiseToPng: " + file + width + ", " + height. False when not written.
bool SaveBitmapNoiseToPng(const BitmapNoise& map, const std::string& file,
                          const std::vector<uint32_t>& wang_colors);

} // namespace worldgen
