// Cave records, the carver and the random cave-shape images.
#include "procedural_utils/biome/spawn_functions.h"
#include "procedural_utils/caves/cave_carver.h"
#include "procedural_utils/caves/cave_draws.h"
#include "procedural_utils/caves/cave_image.h"
#include "procedural_utils/position_random.h"
#include "reflection/xml_archive.h"
#include "support/log_capture.h"
#include "utils/random/seeded_random.h"
#include "utils/xml/xml_parser.h"
#include "utils/xml/xml_writer.h"
#include "zoru/image_file.h"

#include <cstring>
#include <filesystem>
#include <gtest/gtest.h>
#include <set>
#include <thread>

using namespace worldgen;

namespace {

struct NodeDeleter
{
    // The tree is released through the parser library's own call, which a plain delete would
    // bypass.
    void operator()(kuvo::CXmlNode* node) const { kuvo::CXmlNode::FreeNode(node); }
};
using NodePtr = std::unique_ptr<kuvo::CXmlNode, NodeDeleter>;

void ReadFromText(kuvo::IConfigBase& record, const std::string& text)
{
    kuvo::CXmlParser parser;
    parser.ParseText(text, "test");
    // Takes ownership of the parsed tree. Declared before the archive, it is destroyed after it,
    // so the archive's raw pointer stays valid throughout.
    NodePtr node(parser.root);
    kuvo::CXmlArchive archive(node.get(), kuvo::CXmlArchive::kRead);
    record.XmlSerialize(&archive);
}

// With every maximum and minimum at 0 no cave of these four kinds is drawn, so a test sees just
// what it switches on or calls itself.
CavesSetup NothingToCarve()
{
    CavesSetup setup;
    setup.cave_count_max = setup.cave_count_min = 0;
    setup.surface_caves_count_max = setup.surface_caves_count_min = 0;
    setup.mountain_count_max = setup.mountain_count_min = 0;
    setup.blob_caves_count_max = setup.blob_caves_count_min = 0;
    return setup;
}

// Folds the map into one number that depends on cell order. The script layer is indexed by the
// value layer's positions, so when present it must have at least as many cells.
uint64_t HashMap(const BitmapNoise& map)
{
    uint64_t h = 1469598103934665603ull;
    for (int32_t i = 0; i < map.mValues.GetSize(); ++i) {
        uint32_t bits;
        // Hashes the float's bit pattern, so even the smallest rounding difference between two
        // runs changes the result.
        std::memcpy(&bits, &map.mValues.GetData()[i], 4);
        h = (h ^ bits) * 1099511628211ull;
        // An absent script layer counts as zeros, so it hashes the same as a present layer without
        // marks.
        h = (h ^ (HasStorage(map.mScripts) ? map.mScripts.GetData()[i] : 0)) * 1099511628211ull;
    }
    return h;
}

// A solid map of the setup's size, carved with a generator seeded with the seed.
uint64_t CarveAndHash(const CavesSetup& setup, uint32_t seed)
{
    // The map takes the same seed as the generator, which leaves the setup and the seed as the
    // only inputs to the hash.
    BitmapNoise map(static_cast<int32_t>(seed));
    map.ResizeValues(setup.size_x, setup.size_y);
    map.FillValues(1.0f);
    kuvo::RandomGenerator generator = MakeSeededGenerator(seed);
    CarveBitmapCaves(generator, setup, map);
    return HashMap(map);
}

// Spawn functions for tests: the two carver names at fixed indexes.
class TwoFunctions : public ISpawnFunctions
{
public:
    TwoFunctions(int32_t enemy, int32_t item) : mEnemy(enemy), mItem(item) {}
    int32_t FindSpawnFunction(const std::string& name) const override
    {
        // Any other name gives -1, the answer for a function that does not exist.
        return name == "spawn_small_enemies" ? mEnemy : (name == "spawn_items" ? mItem : -1);
    }
    int32_t FindSpawnFunctionByColor(uint32_t) const override { return -1; }

private:
    int32_t mEnemy;
    int32_t mItem;
};

class Caves : public LogCapture
{
protected:
    void TearDown() override
    {
        // The provider is set globally, so one left behind by a test would still answer in the
        // next.
        SetSpawnFunctionsProvider(nullptr);
        LogCapture::TearDown();
    }
};

} // namespace

TEST_F(Caves, RecordsReadTheirElement)
{
    CavesSetup setup;
    EXPECT_EQ(setup.GetMemberNames().size(), 29u);
    EXPECT_EQ(setup.GetSerializedMemberNames().size(), 28u);
    const std::string text =
        "<BitmapCaves mountain_count_max=\"15\" mLuaScript=\"x.lua\" size_x=\"64\"><structures>"
        "<CaveStructure image_file=\"a.png\" count_max=\"3\"/><Other/>"
        "<CaveStructure strength_min=\"0.5\"/></structures></BitmapCaves>";
    ReadFromText(setup, text);
    // The second read shows that a given list replaces the old one: appending would leave 4
    // structures. The Other child between them is skipped.
    ReadFromText(setup, text);
    ASSERT_EQ(setup.structures.size(), 2u);
    EXPECT_EQ(setup.structures[0].image_file, "a.png");
    EXPECT_EQ(setup.structures[0].count_max, 3);
    EXPECT_EQ(setup.structures[1].strength_min, 0.5f);
    EXPECT_EQ(setup.mountain_count_max, 15); // beyond the slider range, kept
    EXPECT_EQ(setup.size_x, 64);
    EXPECT_EQ(setup.mLuaScript, "");
    // An element without a structures child keeps the list from the earlier reads, while the fresh
    // setup below keeps its defaults.
    ReadFromText(setup, "<BitmapCaves/>"); // nothing given: nothing changes
    EXPECT_EQ(setup.structures.size(), 2u);
    CavesSetup fresh;
    ReadFromText(fresh, "<BitmapCaves/>");
    EXPECT_TRUE(fresh.structures.empty());
    EXPECT_EQ(fresh.size_y, 256);

    setup.SetValue("structures", kuvo::CAnyValue(std::vector<CaveStructure>(3)));
    EXPECT_EQ(setup.structures.size(), 3u);
    // A value of the wrong type does not leave the old list in place but empties it.
    setup.SetValue("structures", kuvo::CAnyValue(5));
    EXPECT_TRUE(setup.structures.empty());
    EXPECT_EQ(setup.GetMetaObject("structures"), nullptr);
    // Drops whatever was logged so far, so the comparison below sees just the message about the
    // unknown name.
    TakeLog();
    EXPECT_EQ(setup.GetMetaObject("tunnels"), nullptr);
    EXPECT_EQ(TakeLog(),
              "Config error ( CavesSetup ) - GetMetaObject( tunnels ) - couldn't find the member\n");
}

TEST_F(Caves, NothingToCarveLeavesTheMapSolid)
{
    CavesSetup setup = NothingToCarve();
    setup.do_beginning_down = true; // without the paths: nothing
    BitmapNoise* map = BuildProceduralCaveImage("caves_test_nothing", setup, "", 5);
    for (int32_t i = 0; i < map->mValues.GetSize(); ++i) {
        ASSERT_EQ(map->mValues.GetData()[i], 1.0f);
    }
    EXPECT_EQ(map->mSampleOffset, 2560.0f);
    CavesSetup other;
    // A different setup and seed still return the first map, so a name used in one test must not
    // be reused for another cave in the same process.
    EXPECT_EQ(BuildProceduralCaveImage("caves_test_nothing", other, "", 6), map); // shared by name
}

TEST_F(Caves, CarvingRepeatsForASeedWhateverRanBeforeAndOnAnyThread)
{
    CavesSetup setup;
    setup.size_x = 128;
    setup.size_y = 96;
    setup.do_beginning_paths = true;
    setup.do_beginning_down = true;
    const uint64_t first = CarveAndHash(setup, 4242);
    // Moves the shared and the per-thread generators on between two runs; carving that drew from
    // either would now give another hash.
    FastRand();
    GetThreadRandom()->Next();
    EXPECT_EQ(CarveAndHash(setup, 4242), first);
    EXPECT_NE(CarveAndHash(setup, 4243), first);
    // Sized before the threads start, so each one writes its own element without a lock and the
    // vector does not move under them.
    std::vector<uint64_t> hashes(8);
    std::vector<std::thread> workers;
    for (size_t i = 0; i < hashes.size(); ++i) {
        // i is captured by value, since the loop changes it while the threads run; setup is shared
        // but only read.
        workers.emplace_back([&, i] { hashes[i] = CarveAndHash(setup, 4242); });
    }
    for (auto& worker : workers) {
        // All joins come before the hashes are read. A thread destroyed while still joinable would
        // also end the program.
        worker.join();
    }
    for (uint64_t h : hashes) {
        EXPECT_EQ(h, first);
    }
}

TEST_F(Caves, TunnelsMarkEnemiesButShaftsNeedIndexesAboveZero)
{
    SetSpawnFunctionsProvider([](const std::string&) {
        // Static because the provider hands out a pointer that is used after the lambda has
        // returned. Enemies get index 0 and items index 1.
        static TwoFunctions functions(0, 1);
        return &functions;
    });
    CavesSetup setup = NothingToCarve();
    setup.mLuaScript = "biome.lua";
    setup.spawn_percent = 1.0f;
    BitmapNoise map(3);
    map.ResizeValues(64, 200);
    map.FillValues(1.0f);
    kuvo::RandomGenerator generator = MakeSeededGenerator(3);
    int32_t children = 0;
    CarveCaveTrail(generator, setup, map, {32, 30}, 1.0f, 100.0f, 0.0f, 0.5f, 0.0f, children, 1.0f);
    ASSERT_TRUE(HasStorage(map.mScripts));
    int32_t marks = 0;
    for (int32_t i = 0; i < map.mScripts.GetSize(); ++i) {
        // Index 0 is stored as 1, so a mark for the first function still differs from an empty
        // cell.
        marks += map.mScripts.GetData()[i] != 0 ? 1 : 0;
    }
    EXPECT_GT(marks, 0);

    BitmapNoise shafts(3);
    shafts.ResizeValues(128, 220);
    shafts.FillValues(1.0f);
    // The only thing left to carve in this setup, so whatever opens in the second map comes from
    // the beginning paths.
    setup.do_beginning_paths = true;
    kuvo::RandomGenerator g2 = MakeSeededGenerator(9);
    CarveBitmapCaves(g2, setup, shafts);
    // Here an enemy index of 0 is not enough, unlike in the tunnel above, and not even the layer
    // is created.
    EXPECT_FALSE(HasStorage(shafts.mScripts));
    int32_t carved = 0;
    for (int32_t i = 0; i < shafts.mValues.GetSize(); ++i) {
        carved += shafts.mValues.GetData()[i] < 1.0f ? 1 : 0;
    }
    // Shows that the paths were really carved; without this the missing marks would prove little.
    EXPECT_GT(carved, 100);
}

TEST_F(Caves, ATunnelRunsItsStepsUnlessItLeavesTheMap)
{
    // y step 0.5, length 100: 201 steps from y 0 reach y 100.
    CavesSetup setup = NothingToCarve();
    BitmapNoise map(3);
    map.ResizeValues(64, 300);
    map.FillValues(1.0f);
    kuvo::RandomGenerator generator = MakeSeededGenerator(11);
    int32_t children = 0;
    // Starting on row 0 does not count as leaving the map, and 300 rows leave ample room for the
    // 100 it travels.
    CarveCaveTrail(generator, setup, map, {32, 0}, 1.0f, 200.0f, 0.0f, 0.5f, 0.0f, children, 0.0f);
    // Stays -1 if nothing is carved, which then fails the lower bound. y grows downwards, so the
    // lowest row is the greatest y.
    float lowest_open_row = -1;
    for (int32_t y = 0; y < 300; ++y) {
        for (int32_t x = 0; x < 64; ++x) {
            if (map.mValues.Get(x, y) < 1.0f) {
                lowest_open_row = static_cast<float>(y);
            }
        }
    }
    // The last centre lies near y 100 and the opening reaches a few rows past it; a tunnel that
    // stopped early would fall short of 99.
    EXPECT_GE(lowest_open_row, 99.0f);
    EXPECT_LE(lowest_open_row, 104.0f);
}

TEST(CaveCarver, CurveMarkerAndStamp)
{
    EXPECT_NEAR(ThreeSegmentCurve(1.0f, 0.0f, 1.0f, 1.0f, 0.0f, 0.3f, 0.6f), 1.0f - 0.4f / 0.6f, 1e-6f);
    BitmapNoise map(1);
    map.ResizeValues(4, 4);
    map.FillValues(0.2f);
    kuvo::RandomGenerator g = MakeSeededGenerator(1);
    PlaceSpawnMarker(g, map, {1, 2}, 1.0f, 6);
    EXPECT_EQ(map.mScripts.Get(1, 2), 7);
    // The last cell, (3, 3), at index 15. At 0.2 the marker was placed and 6 stored as 7; at 0.5
    // the same call leaves the cell unmarked.
    map.mValues.GetData()[3 + 3 * 4] = 0.5f;
    PlaceSpawnMarker(g, map, {3, 3}, 1.0f, 6);
    EXPECT_EQ(map.mScripts.Get(3, 3), 0);

    BitmapNoise stamp(2);
    stamp.ResizeValues(2, 2);
    stamp.FillValues(0.5f);
    stamp.SetScriptMarker(1, 1, 4);
    BlitStamp(stamp, map, 3, 3, 1.0f); // only (3, 3) lies inside
    // A stamp of 0.5 over a cell of 0.5 gives 0.75, so the stamp is combined with the map and does
    // not replace it.
    EXPECT_EQ(map.mValues.Get(3, 3), 0.75f);
    // The stamp's mark sits at its (1, 1), which falls on (4, 4) outside the map, so it must not
    // slip onto this cell.
    EXPECT_EQ(map.mScripts.Get(3, 3), 0);
    EXPECT_EQ(map.mValues.Get(0, 0), 0.2f);
}

TEST(CaveImage, BlurAndTriangle)
{
    kuvo::CArray2D<uint32_t> image(3, 2);
    for (int i = 0; i < 6; ++i) {
        // Six different pixels, so any mixing with a neighbour would show.
        image.GetData()[i] = 0x10203040u * static_cast<uint32_t>(i + 1);
    }
    const kuvo::CArray2D<uint32_t> before = image;
    // Too small a blur to reach the next pixel, so the image has to come back exactly.
    GaussianBlurImage(0.4f, image);
    for (int i = 0; i < 6; ++i) {
        EXPECT_EQ(image.GetData()[i], before.GetData()[i]);
    }
    // One pixel wide, so the blur reaches past the borders everywhere. An even colour must stay
    // even, within 1 for rounding; weight lost at the borders would darken it.
    kuvo::CArray2D<uint32_t> column(1, 3);
    column.Fill(0x80808080u);
    GaussianBlurImage(1.0f, column);
    for (int i = 0; i < 3; ++i) {
        EXPECT_NEAR(static_cast<int>(column.GetData()[i] & 0xFF), 0x80, 1);
    }
    EXPECT_EQ(DistanceToTriangle(1, 1, 0, 0, 4, 0, 0, 4), 0.0f);
    // The nearest point is (0, 1) on the left edge, 3 away.
    EXPECT_FLOAT_EQ(DistanceToTriangle(-3, 1, 0, 0, 4, 0, 0, 4), 3.0f);
}

TEST(CaveImage, WritesANonBlankShape)
{
    SetFastRandSeed(77);
    const std::string path = "tolvek_cave_shape_test.png"; // the image file system reads the working folder
    ASSERT_TRUE(GenerateRandomCaveImage({8, 8, 24, 24}, path));
    kuvo::CArray2D<uint32_t> read;
    ASSERT_TRUE(zoru::LoadImage(path, read, true));
    uint64_t total = 0;
    for (int i = 0; i < read.GetSize(); ++i) {
        total += read.GetData()[i] & 0xFF;
    }
    // 1020 in total, as much as four pixels with a full lowest byte, so a blank picture fails.
    EXPECT_GE(total, 5u * 255u - 255u);
    EXPECT_FALSE(GenerateRandomCaveImage({5, 2, 4, 2}, path)); // a minimum above its maximum
    std::filesystem::remove(path);
}

TEST(PositionRandom, RangesExpandByPositionAndSeed)
{
    const std::string name = "tree_$[1-4].png";
    const std::string here = ExpandRandomRangeMacrosAt(name, 100, 200, 7);
    EXPECT_EQ(ExpandRandomRangeMacrosAt(name, 100, 200, 7), here);
    EXPECT_EQ(here.size(), std::string("tree_1.png").size());
    std::set<std::string> seen;
    // Sixty positions, 37 apart, are enough for all four numbers to turn up, which shows that both
    // ends of the range can be drawn.
    for (int x = 0; x < 60; ++x) {
        seen.insert(ExpandRandomRangeMacrosAt(name, x * 37, 5, 7));
    }
    EXPECT_EQ(seen.size(), 4u);
    EXPECT_EQ(ExpandRandomRangeMacrosAt("a$[3-3]b", 1, 1, 1), "a3b");
    // A reversed range is neither swapped nor refused: it yields 5 or 4, not 2 or 3.
    for (int x = 0; x < 20; ++x) {
        const std::string v = ExpandRandomRangeMacrosAt("$[5-2]", x, 0, 3);
        EXPECT_TRUE(v == "5" || v == "4") << v;
    }
    EXPECT_EQ(ExpandRandomRangeMacrosAt("plain.png", 1, 2, 3), "plain.png");
    // Incomplete ranges end the expansion.
    EXPECT_EQ(ExpandRandomRangeMacrosAt("cost$5", 1, 2, 3), "cost$5");
    EXPECT_EQ(ExpandRandomRangeMacrosAt("a$[1-2", 1, 2, 3), "a$[1-2");
    // A bracket ahead of the range does not count as its end.
    EXPECT_EQ(ExpandRandomRangeMacrosAt("x]$[1-1]", 1, 2, 3), "x]1");
    // Two equal ranges in one text get the same number.
    const std::string twice = ExpandRandomRangeMacrosAt("$[1-9]$[1-9]", 3, 4, 5);
    // The number comes from position, seed and text, not from how many ranges were expanded
    // before.
    EXPECT_EQ(twice[0], twice[1]);
    kuvo::RandomGenerator g = MakeSeededGenerator(5);
    for (int i = 0; i < 1000; ++i) {
        EXPECT_NE(RandomUint32(g), 4294967295u);
        const int32_t v = RandomIntBetween(g, 2, 4);
        EXPECT_TRUE(v >= 2 && v <= 4);
    }
}

TEST(PositionRandom, PositionSeededGeneratorsRepeat)
{
    PositionSeededRandom a(10.0, 20.0, 99);
    PositionSeededRandom b(10.0, 20.0, 99);
    PositionSeededRandom c(11.0, 20.0, 99);
    // Kept in a variable because each call moves the generator on; asking a again would compare
    // its second draw.
    const double first = a.Next();
    EXPECT_EQ(first, b.Next());
    EXPECT_NE(first, c.Next());
}

TEST(CaveImage, TriangleDistanceIsZeroOnTheEdgesInEitherWindingAndToTheNearestEdgeOutside)
{
    struct Case
    {
        float px, py;
        float expected;
    };
    // (5, 5) lies on the slanted edge. (20, 0) is nearest to the corner (10, 0), 10 away, and (-3,
    // -4) to the corner (0, 0), the root of 9 + 16, which is 5.
    for (const Case c :
         {Case{5, 0, 0.0f}, Case{5, 5, 0.0f}, Case{0, 7, 0.0f}, Case{20, 0, 10.0f}, Case{-3, -4, 5.0f}}) {
        EXPECT_FLOAT_EQ(DistanceToTriangle(c.px, c.py, 0, 0, 10, 0, 0, 10), c.expected)
            << c.px << ", " << c.py;
        // The same triangle with its last two corners swapped; an inside test that assumed one
        // winding would fail here.
        EXPECT_FLOAT_EQ(DistanceToTriangle(c.px, c.py, 0, 0, 0, 10, 10, 0), c.expected)
            << c.px << ", " << c.py;
    }
}
