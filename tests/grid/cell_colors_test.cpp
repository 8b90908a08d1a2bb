/*
 * Covers the pixel side of the grid: sampling colour tables and textures, turning images into maps
 * and rectangles, blending colours and drawing grass blades. Small images are written as real PNG
 * files and read back by name, so file lookup and byte order are part of what is tested. Some
 * tests change process-wide state, the image file system's devices or the materials-loaded flag,
 * and put it back, because later tests in the same process read images through it. The grass tests
 * share one loaded factory and draw into a 6 x 6 window that is cleared before each drawing.
 */
#include "grid/cells/cell_colors.h"
#include "grid/cells/color_tables.h"
#include "grid/cells/material_graphics.h"
#include "grid/core/image_map.h"
#include "grid_test_world.h"
#include "support/log_capture.h"
#include "zoru/fileio/disk_file_device.h"
#include "zoru/fileio/file_system.h"
#include "zoru/image_file.h"

#include <cstdio>
#include <filesystem>
#include <gtest/gtest.h>
#include <memory>
#include <string>
#include <vector>

namespace {

// Pixels given in cell colour form (red lowest, alpha top), written as a PNG in the working folder, where
// the images' file system reads (the name is relative, as the game names its images), and removed when
// the test is done with it.
class ScopedPng
{
public:
    // The process id in the name keeps two test runs started in the same folder from writing over,
    // or removing, each other's images.
    ScopedPng(const std::string& name, int width, int height, const std::vector<uint32_t>& pixels)
        : path_("tolvek_grid_" + name + "_" + std::to_string(::getpid()) + ".png")
    {
        // The pixels are handed over as raw bytes, so the cast counts on a little-endian machine:
        // 0xFF112233 lies in memory as 33 22 11 FF, which gives red 0x33, green 0x22, blue 0x11
        // and full alpha. A row is width * 4 bytes with no padding, and the vector must hold width
        // * height pixels.
        const std::vector<uint8_t> png =
            zoru::EncodePng(width, height, 4, reinterpret_cast<const uint8_t*>(pixels.data()), width * 4);
        std::FILE* file = std::fopen(path_.c_str(), "wb");
        std::fwrite(png.data(), 1, png.size(), file);
        // Closing flushes the buffered bytes; the tests open the file by name as soon as the
        // constructor returns.
        std::fclose(file);
    }
    ~ScopedPng() { std::filesystem::remove(path_); }
    // A copy would remove the same file when it went, while the first object still hands out its
    // path.
    ScopedPng(const ScopedPng&) = delete;
    ScopedPng& operator=(const ScopedPng&) = delete;
    const std::string& Path() const { return path_; }

private:
    std::string path_;
};

// Fills a map from values listed row by row, so a 4 x 3 map has (x, y) at index x + 4 * y. The
// list must not be longer than width * height, as the copy runs to the list's end without looking
// at the map's size.
grid::IntMap MapOf(int width, int height, const std::vector<int32_t>& values)
{
    grid::IntMap map(width, height);
    std::copy(values.begin(), values.end(), map.GetData());
    return map;
}

// Lays a rectangle out as value, x, y, width, height, so that one comparison covers the five
// fields and a failure prints them together.
std::vector<int32_t> RectOf(const grid::MapRect& r)
{
    return {r.value, r.x, r.y, r.width, r.height};
}

using ColorTableTest = LogCapture;

// Material textures are read through the file system: a name that leaves the game's folder, absolute
// or climbing out with "..", is refused even when the file is there; a name inside it loads.
TEST_F(ColorTableTest, MaterialTexturesOutsideTheGameFolderAreRefused)
{
    const ScopedPng inside("texture_inside", 1, 1, {0xFF112233});
    const std::filesystem::path outside_file =
        std::filesystem::temp_directory_path() / ("tolvek_outside_" + std::to_string(::getpid()) + ".png");
    // The file outside is a byte copy of the one that loads, so a refusal can only come from where
    // the name leads, not from a bad or absent image.
    std::filesystem::copy_file(inside.Path(), outside_file, std::filesystem::copy_options::overwrite_existing);
    const std::string outside = outside_file.string();
    // Builds a relative name that leads to the outside file. From /a/b the loop skips the root and
    // adds one step for a and one for b, giving "../../..", one more than needed, which does no
    // harm since ".." at the root stays at the root. The absolute path is then put behind it.
    std::string climbing = "..";
    for (const auto& part : std::filesystem::current_path()) {
        if (part != "/") {
            climbing += "/..";
        }
    }
    climbing += outside;
    // The flag is shared by the whole process, so its value is kept here and set again once the
    // cases are through.
    const bool was_loaded = grid::AreMaterialsLoaded();
    grid::SetMaterialsLoaded(false);
    const struct
    {
        std::string name;
        bool loads;
    } cases[] = {
        {inside.Path(), true},
        {outside, false},
        {climbing, false},
        {"data/../" + climbing, false},
    };
    for (const auto& c : cases) {
        const grid::MaterialImage* texture = grid::GetMaterialTexture(c.name);
        ASSERT_NE(texture, nullptr) << c.name;
        // A refused name still gives an image object and not null, so loading is told from the
        // contents: one pixel wide, with pixel data present.
        EXPECT_EQ(texture->width == 1 && !texture->pixels.empty(), c.loads) << c.name;
        if (!c.loads) {
            EXPECT_NE(TakeLog().find("Material texture - Couldn't load file: " + c.name), std::string::npos)
                << c.name;
        }
    }
    grid::SetMaterialsLoaded(was_loaded);
    std::filesystem::remove(outside_file);
}

TEST_F(ColorTableTest, SampleClampsHitsStoredPixelsAndBlendsBetween)
{
    const ScopedPng four("table4", 4, 1, {0xFF000010, 0xFF000020, 0x80000030, 0xFF000040});
    const ScopedPng three("table3", 3, 1, {0xFF000000, 0x20001000, 0x40003000});
    grid::ColorTable table4;
    grid::ColorTable table3;
    struct Case
    {
        grid::ColorTable* table;
        const std::string* file;
        float t;
        uint32_t expected;
    };
    // The expected values fit a position of t times the width, held within the table. With four
    // pixels, 0.5 lands on pixel 2 exactly and gives it unblended, 1.0 would be pixel 4 and is
    // held at 3, and -2.0 is held at 0. With three pixels, 0.5 falls at 1.5, which is why the
    // second table is needed to see blending.
    const Case cases[] = {
        {&table4, &four.Path(), 0.0f, 0xFF000010},
        {&table4, &four.Path(), -2.0f, 0xFF000010},
        {&table4, &four.Path(), 1.0f, 0xFF000040},
        {&table4, &four.Path(), 0.5f, 0x80000030}, // stored alpha kept
    };
    for (const Case& c : cases) {
        EXPECT_EQ(grid::SampleColorTable(c.t, *c.table, *c.file, 0), c.expected) << c.t;
    }
    // Halfway between pixels 1 and 2 (green 0x10 and 0x30) with alpha forced; the float channels are
    // truncated back to bytes, so the middle may come out one below.
    const uint32_t mid = grid::SampleColorTable(0.5f, table3, three.Path(), 0);
    // The mask leaves out green only: red and blue must stay zero and alpha must be 0xFF, although
    // the two pixels blended have alpha 0x20 and 0x40.
    EXPECT_EQ(mid & 0xFFFF00FFu, 0xFF000000u);
    EXPECT_NEAR(static_cast<int>((mid >> 8) & 0xFF), 0x20, 1);
    EXPECT_EQ(table4.GetWidth(), 4) << "loaded once, on first use";
}

TEST_F(ColorTableTest, MissingLavaTableGivesZeroAndReportsEveryCall)
{
    // Images are read from an empty folder only, wherever the tests were started from.
    const std::filesystem::path empty =
        std::filesystem::temp_directory_path() / ("tolvek_no_lava_" + std::to_string(::getpid()));
    std::filesystem::create_directories(empty);
    // The file system is given a bare pointer to this local device, so the earlier devices must be
    // back in place before the test returns.
    zoru::DiskFileDevice nothing(empty.string());
    zoru::FileSystem* files = zoru::GetImageFileSystem();
    // A copy of the list, which still holds the earlier devices after SetDevices has replaced
    // them.
    const std::vector<zoru::IFileDevice*> devices = files->GetDevices();
    files->SetDevices({&nothing});
    // Two calls show that a failed load is not remembered: the second one tries again and reports
    // again.
    for (int call = 0; call < 2; ++call) {
        EXPECT_EQ(grid::GetLavaColor(0), 0u);
        EXPECT_NE(TakeLog().find("GenerateMapFromImage() - Failed to load image: "
                                 "data/materials_gfx/colors_lava.bmp\n"),
                  std::string::npos);
    }
    files->SetDevices(devices);
    std::filesystem::remove_all(empty);
}

TEST(ImageMap, MapFromImageGivesCellColoursOrMappedValues)
{
    // red, black, green with alpha 0x40, blue
    const ScopedPng file("map", 2, 2, {0xFF0000FF, 0xFF000000, 0x4000FF00, 0xFFFF0000});
    EXPECT_EQ(grid::GenerateMapFromImage(file.Path()).GetWidth(), 2);
    const grid::IntMap plain = grid::GenerateMapFromImage(file.Path());
    // The alpha byte is dropped from the values, so the green pixel with alpha 0x40 becomes
    // 0x00FF00 just as an opaque one would.
    EXPECT_EQ(std::vector<int32_t>(plain.GetData(), plain.GetData() + 4),
              std::vector<int32_t>({0x0000FF, 0, 0x00FF00, 0xFF0000}));
    const std::map<uint32_t, int32_t> colors{{0x0000FF, 7}, {0x000000, 9}};
    const grid::IntMap mapped = grid::GenerateMapFromImage(file.Path(), &colors);
    // Only red is translated. Green and blue have no entry and give 0, and the black pixel also
    // gives 0 although the table holds 9 for it, so a mapping for black has no effect.
    EXPECT_EQ(std::vector<int32_t>(mapped.GetData(), mapped.GetData() + 4),
              std::vector<int32_t>({7, 0, 0, 0}));
    // A file that can't be read gives an empty map, which callers can tell by its size of 0.
    EXPECT_EQ(grid::GenerateMapFromImage("no/such/file.png").GetSize(), 0);
}

TEST(ImageMap, RawPixelRepeatsTheImageAndPacksBytes)
{
    grid::MaterialImage image;
    image.width = 4;
    image.height = 4;
    // Four bytes per pixel, zeroed by resize. The loop then stores the pixel's own index in its
    // first byte, so a result shows which pixel was read.
    image.pixels.resize(64);
    for (int i = 0; i < 16; ++i) {
        image.pixels[4 * i] = static_cast<uint8_t>(i);
        image.pixels[4 * i + 3] = 0xAA;
    }
    // Coordinates wrap round on both axes, negative ones too: (-1, -1) is (3, 3), pixel 15, and
    // (-5, 1) below is (3, 1), pixel 7. The first byte of a pixel comes out in bits 16 to 23, and
    // alpha is filled in only when the last argument is true.
    EXPECT_EQ(grid::ImageRawPixel(&image, -1, -1, false), uint32_t{15} << 16);
    EXPECT_EQ(grid::ImageRawPixel(&image, 4, 8, true), 0xAA000000u);
    EXPECT_EQ(grid::ImageRawPixel(&image, -5, 1, true), 0xAA000000u | (uint32_t{7} << 16));
    EXPECT_EQ(grid::ImageRawPixel(nullptr, 0, 0, true), 0u);
}

TEST(ImageMap, FindRectAtWalksGrowsOrStaysSingle)
{
    struct Case
    {
        const char* name;
        std::vector<int32_t> map; // 4 x 3
        int32_t x, y;
        bool clear;
        std::vector<int32_t> rect;
        std::vector<int32_t> after;
    };
    // With clear set, a walked arm is wiped from the map while an isolated pixel is left standing.
    // The L has a zero at (1, 1), so it can't grow as a block; its walk takes the three pixels
    // along the top, the shared corner included, and leaves the two below. The last case has clear
    // off, so its map must come back unchanged.
    const Case cases[] = {
        {"isolated pixel stays",
         {0, 0, 0, 0, 0, 5, 0, 0, 0, 0, 0, 0},
         1,
         1,
         true,
         {5, 1, 1, 1, 1},
         {0, 0, 0, 0, 0, 5, 0, 0, 0, 0, 0, 0}},
        {"L walks its horizontal arm",
         {2, 2, 2, 0, 2, 0, 0, 0, 2, 0, 0, 0},
         0,
         0,
         true,
         {2, 0, 0, 3, 1},
         {0, 0, 0, 0, 2, 0, 0, 0, 2, 0, 0, 0}},
        {"block grows diagonally then along x",
         {3, 3, 3, 0, 3, 3, 3, 0, 0, 0, 0, 0},
         0,
         0,
         false,
         {3, 0, 0, 3, 2},
         {3, 3, 3, 0, 3, 3, 3, 0, 0, 0, 0, 0}},
    };
    for (const Case& c : cases) {
        grid::IntMap map = MapOf(4, 3, c.map);
        grid::MapRect rect;
        grid::FindRectAt(map, c.x, c.y, rect, c.clear);
        EXPECT_EQ(RectOf(rect), c.rect) << c.name;
        EXPECT_EQ(std::vector<int32_t>(map.GetData(), map.GetData() + 12), c.after) << c.name;
    }
}

TEST(ImageMap, FilledTestNeedsTheSecondCornerInside)
{
    const grid::IntMap map = MapOf(2, 2, {1, 1, 1, 1});
    // The arguments run first x, second x, first y, second y. Here the corners are reversed, from
    // (1, 1) to (0, 0), and the test still passes because the second corner lies in the map; next,
    // a second x of 2 is outside a map two wide and fails. Both ends count: 0 to 1 on both axes
    // reaches the zero at (1, 1).
    EXPECT_TRUE(grid::IsRectFilledWith(1, 0, 1, 0, map, 1));
    EXPECT_FALSE(grid::IsRectFilledWith(0, 2, 0, 1, map, 1));
    EXPECT_FALSE(grid::IsRectFilledWith(0, 1, 0, 1, MapOf(2, 2, {1, 1, 1, 0}), 1));
    // The value field plays no part in containment: a rectangle of value 1 is inside one of value
    // 0, found only after the first candidate has failed. In the next line x runs over 1 and 2,
    // which leaves a rectangle that ends at x 1.
    EXPECT_TRUE(grid::IsRectInsideAny({1, 1, 1, 1, 1}, {{0, 5, 5, 1, 1}, {0, 0, 0, 2, 2}}));
    EXPECT_FALSE(grid::IsRectInsideAny({1, 1, 1, 2, 1}, {{0, 0, 0, 2, 2}}));
}

// The rectangles cover every non-zero pixel exactly once, each over pixels of its own value.
TEST(ImageMap, RectsFromImageCoverEveryPixelOnce)
{
    const uint32_t r = 0xFF0000FF;
    const uint32_t g = 0xFF00FF00;
    const std::vector<uint32_t> pixels = {r, r, r, 0, g, //
                                          r, r, r, 0, g, //
                                          0, g, 0, 0, g, //
                                          g, g, g, r, 0};
    const ScopedPng file("rects", 5, 4, pixels);
    const grid::IntMap source = grid::GenerateMapFromImage(file.Path());
    // Counts the rectangles over each pixel, so that both a gap (0) and an overlap (2 or more)
    // show up.
    std::vector<int> covered(20, 0);
    const std::vector<grid::MapRect> rects = grid::GenerateRectsFromImage(file.Path());
    for (const grid::MapRect& rect : rects) {
        for (int y = rect.y; y < rect.y + rect.height; ++y) {
            for (int x = rect.x; x < rect.x + rect.width; ++x) {
                EXPECT_EQ(source.Get(x, y), rect.value);
                ++covered[x + 5 * y];
            }
        }
    }
    for (int i = 0; i < 20; ++i) {
        EXPECT_EQ(covered[i], pixels[i] != 0 ? 1 : 0) << i;
    }
    ASSERT_FALSE(rects.empty());
    EXPECT_EQ(RectOf(rects[0]), std::vector<int32_t>({0x0000FF, 0, 0, 3, 2})) << "widest first";
}

TEST(CellColors, BlendColorsWeighsEveryChannel)
{
    // Channels are multiplied by the weight and divided by 256, the second colour weighing 255
    // minus the first: 255 * 255 / 256 is 254, so even full weight loses one. With weight 128 the
    // second colour weighs 127, and 0xFF becomes 126 (0x7E), 0x80 becomes 63 (0x3F).
    EXPECT_EQ(grid::BlendColors(0xFFFFFFFF, 0, 255), 0xFEFEFEFEu);
    EXPECT_EQ(grid::BlendColors(0xFFFFFFFF, 0, 0), 0u);
    EXPECT_EQ(grid::BlendColors(0x00000000, 0xFF000080, 128), 0x7E00003Fu);
}

class GrassTest : public ::testing::Test
{
protected:
    static void SetUpTestSuite()
    {
        // Loaded once for the suite. It must be set before a test object is built, because the
        // world member takes the pointer in its initialiser.
        sFactory = new CellFactory();
        sFactory->LoadMaterials(RepoMaterialsFile());
    }
    // Draws grass for a cell of `age` at world (wx, wy), shown at window (2, 4) of a 6 x 6 window whose
    // tile starts at (tile_x, tile_y); returns the colours of rows 2 and 3.
    std::vector<uint32_t> Draw(int32_t age, int32_t wx, int32_t wy, int32_t tile_x, int32_t tile_y,
                               bool is_grass)
    {
        std::unique_ptr<grid::ICell> cell(grid::NewCell(&world, wx, wy, sFactory->GetCellData("sand")));
        cell->SetAge(age);
        colors.assign(36, 0);
        grid::IntMap materials(6, 6);
        materials.Fill(-1);
        // Emptied for each drawing, so the number of deferred points belongs to the last call
        // alone.
        deferred.clear();
        grid::DrawGrass(cell.get(), {wx, wy}, 2, 4, {tile_x, tile_y}, colors.data(), materials, 0xFF10FF10,
                        &deferred, is_grass);
        // Rows 2 and 3 of the window are indices 12 to 23. The blade stands above its cell in row
        // 4: the first pixel in row 3, the tip in row 2.
        return std::vector<uint32_t>(colors.begin() + 12, colors.begin() + 24);
    }
    static CellFactory* sFactory;
    TestGridWorld world{sFactory};
    std::vector<uint32_t> colors;
    std::vector<grid::IntPoint> deferred;
};

CellFactory* GrassTest::sFactory = nullptr;

TEST_F(GrassTest, BladesGrowWithAgeOnStripesAndFlowerOnGrass)
{
    constexpr uint32_t kFull = 0xFF10FF10;
    // Age 1500 is expected at weight 127, between age 1000, which draws nothing, and 5000, which
    // draws in full. The result is 0x7E077E07, alpha faded along with the colour.
    const uint32_t half = grid::BlendColors(kFull, 0, 127);
    // Builds one window row with a single coloured pixel; a negative position leaves the row
    // empty.
    auto row = [](int32_t at, uint32_t c) {
        std::vector<uint32_t> r(6, 0);
        if (at >= 0) {
            r[at] = c;
        }
        return r;
    };
    auto rows = [](std::vector<uint32_t> upper, std::vector<uint32_t> lower) {
        upper.insert(upper.end(), lower.begin(), lower.end());
        return upper;
    };
    struct Case
    {
        const char* name;
        int32_t age, wx, wy;
        bool is_grass;
        std::vector<uint32_t> expected; // rows 2 and 3
    };
    // Leaning: ((wy*2 - wx*3) & 4) == 0 puts the tip at x - 1. Flower: ((wy*7 + wx*3) & 8) == 0.
    const Case cases[] = {
        {"young", 1000, 0, 0, true, rows(row(-1, 0), row(-1, 0))},
        {"odd stripe", 5000, 4, 0, true, rows(row(-1, 0), row(-1, 0))},
        {"fading in", 1500, 0, 0, true, rows(row(-1, 0), row(2, half))},
        {"one pixel on rows with bit 8", 5000, 0, 8, true, rows(row(-1, 0), row(2, kFull))},
        {"tip leans left, flower", 5000, 0, 0, true, rows(row(1, 0xFF8537EA), row(2, kFull))},
        {"no flower on other grass", 5000, 0, 0, false, rows(row(1, kFull), row(2, kFull))},
        {"tip straight, no flower", 5000, 1, 1, true, rows(row(2, kFull), row(2, kFull))},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(Draw(c.age, c.wx, c.wy, 0, 0, c.is_grass), c.expected) << c.name;
    }
    // Rows or the column left of the tile are deferred.
    Draw(5000, 0, 0, 0, 4, true);
    EXPECT_EQ(deferred.size(), 1u);
    // The tile now starts at column 2. The first pixel at (2, 3) is inside it, but the tip leans
    // to column 1 and is deferred. The count stays 1 because this call started from an empty list.
    Draw(5000, 0, 0, 2, 0, true);
    EXPECT_EQ(deferred.size(), 1u) << "tip leaning out of the tile";
    EXPECT_EQ(colors[3 * 6 + 2], kFull) << "the first pixel is still drawn";
}

} // namespace
