/*
 * Drives a layered noise map from picture to sample: colours become value, material, script and
 * marker layers, which are then resized, copied, painted on and read back. MakeMap supplies the
 * two colour lookups that LoadFromImage consults, so they have to be assigned before a picture is
 * loaded. Material and script cells hold the index plus one, which leaves 0 free for none. A layer
 * may also have no storage at all, which HasStorage reports. Cells lie row by row, so the direct
 * writes here address them as x + y * width.
 */
#include "procedural_utils/biome/bitmap_noise.h"

#include <gtest/gtest.h>

using namespace worldgen;

namespace {

// Known to neither lookup, so it loads as value 0. The bytes from the top are alpha, blue, green
// and red.
constexpr uint32_t kBlack = 0xFF000000u;
constexpr uint32_t kAirColor = 0xFF102030u;   // material 0
constexpr uint32_t kRockColor = 0xFF405060u;  // material 4
constexpr uint32_t kSpawnColor = 0xFF0000FFu; // script 2

ColorImage MakeImage(int w, int h, uint32_t fill)
{
    ColorImage image(w, h);
    image.Fill(fill);
    return image;
}

void Put(ColorImage& image, int x, int y, uint32_t color)
{
    // Writes without a bounds check: an x equal to the width would land on the next row.
    image.GetData()[x + y * image.GetWidth()] = color;
}

// The spawn colour names function 2.
struct OneSpawnColor
{
    // -1 says that the colour names no function.
    int32_t Index(uint32_t color) const { return color == kSpawnColor ? 2 : -1; }
};
// Lives as long as the program, because the bound lookup keeps its address.
const OneSpawnColor kOneSpawnColor;

BitmapNoise MakeMap()
{
    BitmapNoise map(7);
    // The spawn colour yields -1 here, so a spawn pixel has no material of its own and must get
    // one while loading.
    map.mColorToMaterial = [](uint32_t c) { return c == kAirColor ? 0 : (c == kRockColor ? 4 : -1); };
    map.mColorToScript = BindColorToScript(&kOneSpawnColor, &OneSpawnColor::Index);
    return map;
}

} // namespace

TEST(BitmapNoise, WrappedReadsOfEveryLayerKind)
{
    kuvo::CArray2D<uint8_t> layer(4, 3);
    for (int i = 0; i < 12; ++i) {
        // Each cell holds its own index, so the value read tells which cell was reached.
        layer.GetData()[i] = static_cast<uint8_t>(i);
    }
    struct Case
    {
        int x, y, ex, ey;
    };
    // Both axes wrap, below zero too: (-1, -1) reads (3, 2), value 3 + 4 * 2 = 11, and (8, 7)
    // reads (0, 1), value 4.
    for (const Case& c : {Case{-1, -1, 3, 2}, Case{-4, 0, 0, 0}, Case{8, 7, 0, 1}, Case{2, 1, 2, 1}}) {
        EXPECT_EQ(layer.GetWrapped(c.x, c.y), c.ex + 4 * c.ey) << c.x << "," << c.y;
    }
    // With no cells there is no size to wrap by, and the read answers 0.
    kuvo::CArray2D<float> empty;
    EXPECT_EQ(empty.GetWrapped(-1, 5), 0.0f);
}

TEST(BitmapNoise, FreshMapSamplesZeroAndSeedFixesTheOffset)
{
    BitmapNoise a(12345678);
    BitmapNoise b(12345678);
    BitmapNoise c(99);
    EXPECT_EQ(a.mSampleOffset, b.mSampleOffset);
    EXPECT_NE(a.mSampleOffset, c.mSampleOffset);
    EXPECT_GE(a.mSampleOffset, -100000.0f);
    EXPECT_LT(a.mSampleOffset, 100000.0f);
    BitmapNoise zero(0); // seed 0 cannot seed the generator: read as 1
    EXPECT_EQ(zero.mSampleOffset, BitmapNoise(1).mSampleOffset);
    // Steps of 0.7 from -3 ask the samplers at negative and fractional positions; a material index
    // of -1 means none.
    for (double x = -3.0; x < 3.0; x += 0.7) {
        EXPECT_EQ(a.SampleBlended(x, x), 0.0f);
        EXPECT_EQ(a.SampleDiagonalFill(x, -x), 0.0f);
        EXPECT_EQ(a.SampleEdgeFill(x, -x), 0.0f);
        EXPECT_EQ(a.GetMaterialIndexAt(x, x), -1);
    }
}

TEST(BitmapNoise, ColourConversion)
{
    BitmapNoise map = MakeMap();
    ColorImage image = MakeImage(4, 1, 0);
    Put(image, 0, 0, 0xFFFFFFFFu);
    Put(image, 1, 0, 0xFF3264C8u); // red 200, green 100, blue 50
    Put(image, 2, 0, kRockColor);
    Put(image, 3, 0, kAirColor);
    map.LoadFromImage(image, true, false);
    EXPECT_EQ(map.mValues.Get(0, 0), 1.0f);
    EXPECT_NEAR(map.mValues.Get(1, 0), 0.2614f, 1e-4f);
    // A known material decides the value: rock, index 4, is solid at 1 and stored as 5, while air,
    // index 0, is open at -1 and stored as 1.
    EXPECT_EQ(map.mValues.Get(2, 0), 1.0f);
    EXPECT_EQ(map.mMaterials.Get(2, 0), 5);
    EXPECT_EQ(map.mValues.Get(3, 0), -1.0f);
    EXPECT_EQ(map.mMaterials.Get(3, 0), 1);
    // The lookup is set, but no pixel has the spawn colour, so no script layer is made.
    EXPECT_FALSE(HasStorage(map.mScripts));
    EXPECT_FALSE(HasStorage(map.mMarkers));
    // Without conversion only green counts.
    map.LoadFromImage(image, false, false);
    EXPECT_NEAR(map.mValues.Get(1, 0), 100.0f / 255.0f, 1e-6f);
}

// The map holds its own clone of the bound lookup: a copy of the map holds another, and the lookup
// bound to no object is empty and marks nothing.
TEST(BitmapNoise, TheScriptLookupIsAClonedBoundFunction)
{
    BitmapNoise map = MakeMap();
    ASSERT_NE(map.mColorToScript.Get(), nullptr);
    EXPECT_EQ(map.mColorToScript.Get()->GetObject(), &kOneSpawnColor);
    // Built apart from the map's function over the same object and method, so Equals has to
    // compare what is bound and not addresses.
    const kuvo::impl::CObjectFuncReturn1<const OneSpawnColor, int32_t, uint32_t> same(&kOneSpawnColor,
                                                                                      &OneSpawnColor::Index);
    EXPECT_TRUE(map.mColorToScript.Get()->Equals(same));
    const BitmapNoise copy = map;
    EXPECT_NE(copy.mColorToScript.Get(), map.mColorToScript.Get());
    EXPECT_TRUE(copy.mColorToScript.Get()->Equals(same));

    ColorImage image = MakeImage(3, 1, kRockColor);
    Put(image, 1, 0, kSpawnColor);
    map.LoadFromImage(image, true, true);
    ASSERT_TRUE(HasStorage(map.mScripts));
    EXPECT_EQ(map.mScripts.Get(1, 0), 3) << "index 2, stored plus one";

    BitmapNoise unbound(7);
    unbound.mColorToScript =
        BindColorToScript(static_cast<const OneSpawnColor*>(nullptr), &OneSpawnColor::Index);
    EXPECT_EQ(unbound.mColorToScript.Get(), nullptr);
    unbound.LoadFromImage(image, true, true);
    EXPECT_FALSE(HasStorage(unbound.mScripts));
}

TEST(BitmapNoise, MarkerPixelsMarkAndGrowByOne)
{
    BitmapNoise map = MakeMap();
    ColorImage image = MakeImage(5, 5, kBlack);
    // Differs from kBlack in the alpha byte alone, so alpha is what makes a pixel a marker.
    Put(image, 2, 2, 0xFE000000u);
    map.LoadFromImage(image, true, false);
    ASSERT_TRUE(HasStorage(map.mMarkers));
    int marked = 0;
    for (int y = 0; y < 5; ++y) {
        for (int x = 0; x < 5; ++x) {
            marked += map.mMarkers.Get(x, y);
            EXPECT_EQ(map.mValues.Get(x, y), 0.0f);
        }
    }
    // The pixel and its four direct neighbours; diagonal cells such as (1, 1) stay unmarked.
    EXPECT_EQ(marked, 5);
    EXPECT_EQ(map.mMarkers.Get(2, 1), 1);
    EXPECT_EQ(map.mMarkers.Get(1, 1), 0);
}

TEST(BitmapNoise, SpawnPixelAmongAirBecomesAirOrTakesTheSurroundingMaterial)
{
    ColorImage air = MakeImage(3, 3, kAirColor);
    Put(air, 1, 1, kSpawnColor);
    BitmapNoise plain = MakeMap();
    plain.LoadFromImage(air, true, false);
    EXPECT_EQ(plain.mScripts.Get(1, 1), 3);
    EXPECT_EQ(plain.mMaterials.Get(1, 1), 1);
    EXPECT_EQ(plain.mValues.Get(1, 1), -1.0f);

    ColorImage rock = MakeImage(3, 3, kRockColor);
    Put(rock, 1, 1, kSpawnColor);
    BitmapNoise filled = MakeMap();
    filled.LoadFromImage(rock, true, true);
    EXPECT_EQ(filled.mScripts.Get(1, 1), 3);
    EXPECT_EQ(filled.mMaterials.Get(1, 1), 5);
    // The cell takes the rock's stored 5 but has value 0, where a rock pixel would have 1.
    EXPECT_EQ(filled.mValues.Get(1, 1), 0.0f);
}

TEST(BitmapNoise, CopyRectCreatesLayersAndCopiesOnlyPresentOnes)
{
    BitmapNoise source = MakeMap();
    source.LoadFromImage(MakeImage(2, 2, kRockColor), true, false);
    BitmapNoise target(3);
    target.ResizeValues(4, 4);
    // Target corner (1, 1), size 2 by 2, source corner (0, 0): source (1, 0) lands on target (2,
    // 1).
    target.CopyRect(source, 1, 1, 2, 2, 0, 0);
    // The rock picture gave the source no script layer, yet the target gets one, filled with 0.
    ASSERT_TRUE(HasStorage(target.mScripts));
    EXPECT_EQ(target.mMaterials.Get(1, 1), 5);
    EXPECT_EQ(target.mMaterials.Get(2, 2), 5);
    EXPECT_EQ(target.mMaterials.Get(0, 0), 0);
    EXPECT_EQ(target.mValues.Get(2, 1), 1.0f);
    EXPECT_EQ(target.mScripts.Get(1, 1), 0);
}

TEST(BitmapNoise, PaintersAndSamplers)
{
    BitmapNoise map(1);
    map.ResizeValues(9, 9);
    map.FillValues(0.5f);
    map.BlendDisc({4, 4}, 1.0f, 0.9f); // a small disc takes the minimum: never raises
    EXPECT_EQ(map.mValues.Get(4, 4), 0.5f);
    map.BlendDisc({4, 4}, 1.0f, 0.2f);
    EXPECT_EQ(map.mValues.Get(4, 4), 0.2f);
    // One cell from the centre is already beyond a disc of radius 1.
    EXPECT_EQ(map.mValues.Get(5, 4), 0.5f);
    map.BlendDisc({4, 4}, 3.0f, 1.0f); // a larger disc blends and may raise
    EXPECT_EQ(map.mValues.Get(4, 4), 1.0f);
    EXPECT_GT(map.mValues.Get(5, 4), 0.5f);
    map.FillValues(0.8f);
    map.CarveDisc({4, 0}, 3.0f, 0.0f, true); // faded out completely at the top row
    for (int x = 0; x < 9; ++x) {
        EXPECT_EQ(map.mValues.Get(x, 0), 0.8f);
    }
    map.CarveDisc({4, 4}, 3.0f, 0.0f, false);
    EXPECT_EQ(map.mValues.Get(4, 4), 0.0f);
    map.MinPixel({-1, 3}, 0.0f); // outside: ignored, no wrap
    // A wrapped x of -1 would have lowered this cell, (8, 3).
    EXPECT_EQ(map.mValues.Get(8, 3), 0.8f);
    EXPECT_EQ(map.SampleBlended(4.0, 4.0), 0.0f);
    // The cell holds 0.8 but reads as 1, so this sampler reports a fill and not the stored value.
    EXPECT_EQ(map.SampleEdgeFill(0.0, 8.0), 1.0f);
}

TEST(BitmapNoise, DiagonalFillJoinsEqualMaterialsOnly)
{
    // Solid right and below of an open pixel at (1, 1): the lower-right half of its cell fills.
    BitmapNoise map(1);
    map.ResizeValues(3, 3);
    map.mMaterials.SetSize(3, 3);
    map.mValues.GetData()[2 + 1 * 3] = 1.0f;
    map.mValues.GetData()[1 + 2 * 3] = 1.0f;
    // Cell (1, 1) spans 0.5 to 1.5 on both axes, so 1.4 falls in its lower-right half and 0.6 in
    // its upper-left half.
    EXPECT_EQ(map.SampleDiagonalFill(1.4, 1.4), 1.0f);
    EXPECT_EQ(map.SampleDiagonalFill(0.6, 0.6), 0.0f);
    map.mMaterials.GetData()[2 + 1 * 3] = 3; // different materials do not join
    EXPECT_EQ(map.SampleDiagonalFill(1.4, 1.4), 0.0f);
}

TEST(BitmapNoise, GridValuesRoundBySmoothstep)
{
    kuvo::CArray2D<uint16_t> layer(2, 1);
    layer.GetData()[0] = 3;
    layer.GetData()[1] = 8;
    EXPECT_EQ(GridValueAt(layer, 0, 0), 2);
    // x -1 wraps to column 1, whose stored 8 is index 7.
    EXPECT_EQ(GridValueAt(layer, -1, 0), 7);
    EXPECT_EQ(NearestGridValue(layer, 0.4, 0.0), 2);
    EXPECT_EQ(NearestGridValue(layer, 0.5, 0.0), 7);
    // -0.6 rounds to column -1, which wraps to column 1; 0.5 above rounds up to the same column.
    EXPECT_EQ(NearestGridValue(layer, -0.6, 0.0), 7);
}

TEST(BitmapNoise, ResizeSizesOnlyTheLayersThatExistAndZeroesANewArea)
{
    BitmapNoise map(1);
    map.Resize(4, 2);
    EXPECT_EQ(map.GetWidth(), 4);
    EXPECT_FALSE(HasStorage(map.mMaterials));
    EXPECT_FALSE(HasStorage(map.mScripts));
    // Brings the script layer into being, so the later resizes have to carry it along.
    map.SetScriptMarker(1, 1, 4);
    map.mValues.Fill(0.5f);
    // 4 * 2 and 2 * 4 are both 8 cells; 3 * 3 is 9, which is what makes the next resize start
    // over.
    map.Resize(2, 4); // the same area keeps the cells
    EXPECT_EQ(map.mValues.Get(1, 3), 0.5f);
    EXPECT_EQ(map.mScripts.GetWidth(), 2);
    map.Resize(3, 3); // a new area starts from zero
    EXPECT_EQ(map.mValues.Get(1, 1), 0.0f);
    EXPECT_EQ(map.mScripts.GetSize(), 9);
    EXPECT_EQ(map.mScripts.Get(1, 1), 0u);
    EXPECT_FALSE(HasStorage(map.mMaterials));
}
