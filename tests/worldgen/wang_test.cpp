// Wang layouts from our template, the coal-mine marker blocks, the path check and the script table.
#include "procedural_utils/biome/spawn_functions.h"
#include "procedural_utils/wang/wang_path.h"
#include "procedural_utils/wang/wang_tiles.h"
#include "support/log_capture.h"
#include "support/scratch_working_folder.h"
#include "utils/random/random.h"

#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <stb/stb_image.h>
#include <thread>

using namespace worldgen;

namespace {

// In these images white stands for rock and black for open ground. Alpha is the top byte of the
// word.
constexpr uint32_t kWhite = 0xFFFFFFFFu;
constexpr uint32_t kBlack = 0xFF000000u;

// Reads the shipped caves template straight from the data folder. A failed load leaves the pixels
// empty, and that is the only sign of it a caller gets.
WangTemplate LoadDataTemplate()
{
    WangTemplate t;
    int channels = 0;
    // Three channels are asked for whatever the file holds, because the copy below is sized as
    // width times height times 3.
    unsigned char* pixels = stbi_load((std::string(TOLVEK_DATA_DIR) + "/wang_tiles/caves.png").c_str(),
                                      &t.width, &t.height, &channels, 3);
    if (pixels != nullptr) {
        t.pixels.assign(pixels, pixels + static_cast<size_t>(t.width) * t.height * 3);
        stbi_image_free(pixels);
    }
    return t;
}

// Folds in whole pixels one at a time by xor and multiply, wrapping at 64 bits, so the result
// depends on the values and on their order. Tests compare these hashes with each other and not
// with a stored number.
uint64_t HashImage(const ColorImage& image)
{
    uint64_t h = 1469598103934665603ull;
    for (int32_t i = 0; i < image.GetSize(); ++i) {
        h = (h ^ image.GetData()[i]) * 1099511628211ull;
    }
    return h;
}

ColorImage Filled(int w, int h, uint32_t color)
{
    ColorImage image(w, h);
    image.Fill(color);
    return image;
}

// Writes the full word, alpha included. The index is used as it is, so x and y must lie inside the
// image.
void Put(ColorImage& image, int x, int y, uint32_t color)
{
    image.GetData()[x + y * image.GetWidth()] = color;
}

// The fixed world seed keeps the path check's draws the same from run to run. A test that needs
// every cut-off random block to close passes a chance of 1.
WangPathSettings Settings(float chance = 0.5f)
{
    WangPathSettings settings;
    settings.world_seed = 1234;
    settings.random_block_chance = chance;
    return settings;
}

// Tests on this fixture read back what the code under test logged, through TakeLog.
class Wang : public LogCapture
{
};

} // namespace

TEST_F(Wang, LayoutsFollowTheirSeedOnAnyThread)
{
    const WangTemplate t = LoadDataTemplate();
    ASSERT_FALSE(t.pixels.empty());
    ASSERT_TRUE(IsUsableWangTemplate(t));
    ColorImage tall;
    ColorImage cut;
    // The fifth argument is the number of rows dropped from the top. Nine rows with none dropped
    // and five rows with four dropped cover the same layout, so row y of the short image must
    // equal row y + 4 of the tall one.
    ASSERT_TRUE(GenerateWangImageFromPixels("caves", 40, 9, tall, 0, 77, t));
    ASSERT_TRUE(GenerateWangImageFromPixels("caves", 40, 5, cut, 4, 77, t));
    for (int y = 0; y < 5; ++y) {
        for (int x = 0; x < 40; ++x) {
            ASSERT_EQ(cut.Get(x, y), tall.Get(x, y + 4)) << x << "," << y;
            // A fresh layout is fully opaque; the path check is what later gives visited ground
            // the alpha 0xFE.
            ASSERT_EQ(cut.Get(x, y) >> 24, 0xFFu);
        }
    }
    ColorImage layout;
    ASSERT_TRUE(GenerateWangImageFromPixels("caves", 100, 100, layout, 4, 5, t));
    const uint64_t first = HashImage(layout);
    WangRandom(); // what the thread drew before does not matter
    ASSERT_TRUE(GenerateWangImageFromPixels("caves", 100, 100, layout, 4, 5, t));
    EXPECT_EQ(HashImage(layout), first);
    // Without a second seed that gives another layout, a generator that ignored its seed would
    // pass the checks around this one.
    ASSERT_TRUE(GenerateWangImageFromPixels("caves", 100, 100, layout, 4, 6, t));
    EXPECT_NE(HashImage(layout), first);
    // The slots exist before the threads start and each worker writes only its own, so no lock is
    // needed. The template is shared but only read, and the hashes are compared on the main thread
    // after the joins.
    std::vector<uint64_t> hashes(8);
    std::vector<std::thread> workers;
    for (size_t i = 0; i < hashes.size(); ++i) {
        workers.emplace_back([&, i] {
            ColorImage own;
            GenerateWangImageFromPixels("caves", 100, 100, own, 4, 5, t);
            hashes[i] = HashImage(own);
        });
    }
    for (auto& worker : workers) {
        worker.join();
    }
    for (uint64_t h : hashes) {
        EXPECT_EQ(h, first);
    }
}

// Every pool of the caves' tiles has air over its water: a pool filled to the rock over it drowned a
// player who swam in under that rock, with no way up to breathe.
TEST_F(Wang, PoolsOfTheShippedTilesHaveAirOverTheirWater)
{
    const WangTemplate t = LoadDataTemplate();
    ASSERT_FALSE(t.pixels.empty());
    // Packs a template pixel with red in the highest of the three bytes, the reverse of a
    // ColorImage word, where red is the lowest.
    const auto colour = [&](int x, int y) {
        const unsigned char* p = &t.pixels[(static_cast<size_t>(y) * t.width + x) * 3];
        return (uint32_t{p[0]} << 16) | (uint32_t{p[1]} << 8) | p[2];
    };
    // The fish spawn pixel lies in the water's depth.
    const auto wet = [&](int x, int y) { return colour(x, y) == 0x2f5fd0 || colour(x, y) == 0x0096ff; };
    // Counts water pixels with no water directly above them, which are the surfaces of the pools.
    // The check on the count at the end keeps the test from passing on a template without water.
    int surface = 0;
    // Starts at row 1 because each pixel is compared with the one above it.
    for (int y = 1; y < t.height; ++y) {
        for (int x = 0; x < t.width; ++x) {
            if (!wet(x, y) || wet(x, y - 1)) {
                continue;
            }
            ++surface;
            EXPECT_EQ(colour(x, y - 1), 0x000000u) << "water at " << x << " " << y << " lies under solid";
        }
    }
    EXPECT_GT(surface, 0) << "the template holds no pools";
}

TEST_F(Wang, TileSeedReachesOnlyThreadsThatDrawForTheFirstTime)
{
    // A thread's first draw creates its generator, so after this call the main thread no longer
    // takes up a new tile seed.
    WangRandom(); // this thread has its generator
    SetWangTileSeed(4242.0);
    kuvo::RandomGenerator expected;
    expected.SetSeed(4242.0);
    // Works out by hand what a new thread's first WangRandom must return: the seeded generator's
    // first value, scaled by 2147483645 and cut to a whole number.
    const auto first_draw = static_cast<unsigned int>(expected.Next() * 2147483645.0);
    unsigned int fresh = 0;
    // The join comes before the read of fresh, so a plain variable is enough.
    std::thread([&] { fresh = WangRandom(); }).join();
    EXPECT_EQ(fresh, first_draw);
    // The thread that had a generator goes on with it.
    EXPECT_NE(WangRandom(), first_draw);
}

TEST_F(Wang, BrokenTemplatesAndOversizedLayoutsAreRefused)
{
    WangTemplate tiny;
    tiny.width = 2;
    tiny.height = 2;
    // Twelve bytes are exactly 2 by 2 pixels of three channels, so the refusal is not about a
    // buffer of the wrong length.
    tiny.pixels.assign(12, 0xFF);
    EXPECT_FALSE(IsUsableWangTemplate(tiny));
    // The output begins as a 3 by 3 image so that the width check below can show that a refused
    // template leaves it alone.
    ColorImage image = Filled(3, 3, 7);
    EXPECT_FALSE(GenerateWangImageFromPixels("tiny", 10, 10, image, 4, 1, tiny));
    EXPECT_EQ(image.GetWidth(), 3);
    EXPECT_NE(TakeLog().find("Wang template refused: tiny"), std::string::npos);

    const WangTemplate t = LoadDataTemplate();
    WangTemplate cut = t;
    cut.height = t.height / 2; // the frame no longer fits
    EXPECT_FALSE(IsUsableWangTemplate(cut));
    // Here the template is good and only the width is too much, so the log speaks of a failed
    // layout and not of a refused template.
    EXPECT_FALSE(GenerateWangImageFromPixels("caves", (kWangMaxLayoutTiles + 10) * 10, 20, image, 0, 1, t));
    EXPECT_NE(TakeLog().find("Wang layout failed: caves"), std::string::npos);
}

TEST_F(Wang, MissingTemplateGivesAnEmptyMapAndTwoMessages)
{
    // The result is a map of the requested size filled with zeros, not null, so a caller can
    // sample it without a special case.
    std::unique_ptr<BitmapNoise> map = CreateWangBitmapNoise("no_such_template.png", "", 6, 4, 9);
    EXPECT_EQ(map->GetWidth(), 6);
    EXPECT_EQ(map->GetHeight(), 4);
    for (int32_t i = 0; i < map->mValues.GetSize(); ++i) {
        EXPECT_EQ(map->mValues.GetData()[i], 0.0f);
    }
    // The values get storage but the material image does not.
    EXPECT_FALSE(HasStorage(map->mMaterials));
    const std::string log = TakeLog();
    EXPECT_NE(log.find("Couldn't load wang template: no_such_template.png\n"), std::string::npos);
    EXPECT_NE(log.find("wang: no_such_template.png - couldn't load scripts\n"), std::string::npos);
}

TEST(WangBlocks, MarkersOpenWhiteBlocksBelowRight)
{
    ColorImage image = Filled(8, 6, kWhite);
    Put(image, 1, 1, 0xFFFF00FFu);
    for (int y = 2; y < 4; ++y) {
        for (int x = 2; x < 5; ++x) {
            Put(image, x, y, kBlack);
        }
    }
    std::vector<WangBlock> blocks;
    // The marker at 1,1 refers to the pixel diagonally below right of it, and the block grows over
    // the black area from 2,2, three wide and two high. The far edges are exclusive, so it ends at
    // 5,4.
    FindCoalMineMarkerBlocks(image, blocks);
    ASSERT_EQ(blocks.size(), 1u);
    EXPECT_EQ(blocks[0].x0, 2);
    EXPECT_EQ(blocks[0].y0, 2);
    EXPECT_EQ(blocks[0].x1, 5);
    EXPECT_EQ(blocks[0].y1, 4);
    // The search changes the image: the black area it found is now white.
    EXPECT_EQ(image.Get(4, 3), kWhite);
    FillRects(image, {WangBlock{6, 4, 20, 20}}, kBlack); // clipped to the image
    EXPECT_EQ(image.Get(7, 5), kBlack);
    // Column 5 lies just left of the rectangle's first column, 6, and keeps its colour.
    EXPECT_EQ(image.Get(5, 5), kWhite);
}

TEST(WangPath, FloodAndRuns)
{
    ColorImage image = Filled(5, 3, kWhite);
    for (int x : {0, 1, 3}) {
        Put(image, x, 0, kBlack);
    }
    Put(image, 4, 0, kRandomBlockColor);
    Put(image, 1, 1, kBlack);
    // A random block counts as empty, so pixels 3 and 4 form one run of length 2. The white pixel
    // at x 2 ends the first run.
    const std::vector<Opening> runs = ScanEmptyRuns(image, {0, 0}, 5);
    ASSERT_EQ(runs.size(), 2u);
    EXPECT_EQ(runs[0].length, 2);
    EXPECT_EQ(runs[1].x, 3);
    EXPECT_EQ(runs[1].length, 2);
    kuvo::CArray2D<int32_t> marks;
    // The marks name the step that entered a pixel: right from 0,0 to 1,0, then down to 1,1. Pixel
    // 3,0 lies behind white and keeps 0, which means never reached. The bounds are inclusive, so
    // the deepest row reached gives max_y 1.
    const PixelBounds bounds = FloodFillEmptyPixels(image, {0, 0}, marks);
    EXPECT_EQ(marks.Get(1, 1), kMovedDown);
    EXPECT_EQ(marks.Get(1, 0), kMovedRight);
    EXPECT_EQ(marks.Get(0, 0), kMovedLeft); // the start is entered again from its neighbour
    EXPECT_EQ(marks.Get(3, 0), 0);
    EXPECT_EQ(bounds.max_y, 1);
}

TEST(WangPath, StartAreaIsClearedFromTheWorldPosition)
{
    ColorImage image = Filled(60, 12, kWhite);
    for (int y = 0; y < 12; ++y) {
        Put(image, 16, y, kBlack);
    }
    // World position -1,0 puts the start area over columns 16 to 22 and rows 0 to 6. The check
    // opens these 7 by 7 pixels out of the rock, and the black shaft in column 16 carries the path
    // on to the bottom row.
    ASSERT_TRUE(CheckWangPath(image, "data/wang_tiles/caves.png", {-1, 0}, nullptr, {}, Settings()));
    for (int y = 0; y <= 6; ++y) {
        for (int x = 16; x <= 22; ++x) {
            EXPECT_EQ(image.Get(x, y), 0xFE000000u) << x << "," << y;
        }
        // The columns on either side stay rock, which pins the exact width of the cleared area.
        EXPECT_EQ(image.Get(23, y), kWhite);
        EXPECT_EQ(image.Get(15, y), kWhite);
    }
    EXPECT_EQ(image.Get(16, 11), 0xFE000000u);

    // This image has no open pixel and the far position yields no start area, so there is nowhere
    // to begin and the check fails.
    ColorImage solid = Filled(60, 12, kWhite);
    EXPECT_FALSE(CheckWangPath(solid, "data/wang_tiles/caves.png", {100000, 0}, nullptr, {}, Settings()));
}

TEST(WangPath, ALongOpeningIsTriedBeforeAShortOneFartherLeft)
{
    // Two shafts from top to bottom, 5 wide at x 0 and 9 wide at x 30; the start area does not fit,
    // so the scanned openings are tried: the short one's key carries 2048 and comes last.
    ColorImage image = Filled(40, 10, kWhite);
    for (int y = 0; y < 10; ++y) {
        for (int x = 0; x < 5; ++x) {
            Put(image, x, y, kBlack);
        }
        for (int x = 30; x < 39; ++x) {
            Put(image, x, y, kBlack);
        }
    }
    ASSERT_TRUE(CheckWangPath(image, "caves", {100000, 0}, nullptr, {}, Settings()));
    // Both shafts lead to the bottom, so the alpha left in each one tells which was tried. The
    // check stops at the first opening that gets through.
    EXPECT_EQ(image.Get(34, 5), 0xFE000000u) << "reached from the long opening";
    EXPECT_EQ(image.Get(2, 5), kBlack) << "the short shaft is never entered";
}

TEST(WangPath, RandomBlocksOnThePathStayOpen)
{
    ColorImage image = Filled(30, 10, kWhite);
    // The cleared start area ends at row 6, and these pixels continue column 16 to the bottom:
    // random blocks in rows 7 and 8, black in row 9. The path can only succeed by going through
    // the random blocks.
    for (int y = 7; y < 10; ++y) {
        Put(image, 16, y, y < 9 ? kRandomBlockColor : kBlack);
    }
    // This 2 by 2 group is cut off from the path, so with a chance of 1 all of it must turn to
    // rock.
    for (int y = 2; y < 4; ++y) {
        for (int x = 2; x < 4; ++x) {
            Put(image, x, y, kRandomBlockColor);
        }
    }
    ASSERT_TRUE(CheckWangPath(image, "caves", {-1, 0}, nullptr, {}, Settings(1.0f)));
    // Only the colour is compared, because the path changes the alpha of what it visits.
    EXPECT_EQ(image.Get(16, 7) & 0xFFFFFFu, 0u);
    EXPECT_EQ(image.Get(16, 8) & 0xFFFFFFu, 0u);
    EXPECT_EQ(image.Get(2, 2), kWhite);
    EXPECT_EQ(image.Get(3, 3), kWhite);
}

TEST(WangPath, SpawnLimitsKeepTheDrawnNumber)
{
    constexpr uint32_t kSpawn = 0xFFC8FF00u;
    ColorImage image = Filled(30, 10, kBlack);
    // Five spawn pixels at x 2, 5, 8, 11 and 14 in an otherwise open image, so all of them can be
    // reached.
    for (int x = 0; x < 5; ++x) {
        Put(image, 2 + 3 * x, 8, kSpawn);
    }
    WangScriptRow row;
    row.color = kSpawn;
    row.function = "spawn_items";
    // Equal limits leave the draw a single possible result, 2.
    row.min_reachable = 2;
    row.max_reachable = 2;
    ASSERT_TRUE(CheckWangPath(image, "caves", {-1, 0}, nullptr, {row}, Settings()));
    // Pixels are counted instead of checked by position, since which two stay depends on the draw.
    // The other three must become open ground, not rock.
    int kept = 0;
    int painted = 0;
    for (int x = 0; x < 5; ++x) {
        const uint32_t c = image.Get(2 + 3 * x, 8);
        kept += (c & 0xFFFFFFu) == (kSpawn & 0xFFFFFFu) ? 1 : 0;
        painted += (c & 0xFFFFFFu) == 0 ? 1 : 0;
    }
    EXPECT_EQ(kept, 2);
    EXPECT_EQ(painted, 3);
}

TEST_F(Wang, ScriptTableRowsAndIndexes)
{
    WangScriptTable table;
    // The line starting with # and the blank line give no row. In the first row the empty third
    // limit and the x in the fourth, which is no number, both read as -1.
    ASSERT_TRUE(ParseWangScriptTable(
        "#color,function,a,b,c,d\nFF0000FF,later,1,2,,x\n\nFF00FF00,first,,,,\r\n", "t.csv", table));
    ASSERT_EQ(table.rows.size(), 2u);
    EXPECT_EQ(table.rows[0].color, 0xFFFF0000u); // AARRGGBB text, red lowest in memory
    EXPECT_EQ(table.rows[0].min_reachable, 1);
    EXPECT_EQ(table.rows[0].min_unreachable, -1);
    EXPECT_EQ(table.rows[0].max_unreachable, -1);
    const TableSpawnFunctions functions(table);
    // Indexes follow the colour and not the order in the file: 0xFF00FF00 is less than 0xFFFF0000,
    // so the second row comes first.
    EXPECT_EQ(functions.FindSpawnFunction("first"), 0); // the smaller colour
    EXPECT_EQ(functions.FindSpawnFunction("later"), 1);
    EXPECT_EQ(functions.FindSpawnFunctionByColor(0x0000FF00u), -1); // alpha counts
    // Cells are trimmed of blanks and tabs: a blank after a comma still names the function, and a
    // comment may be indented.
    WangScriptTable spaced;
    ASSERT_TRUE(ParseWangScriptTable(
        "color, function, a, b, c, d\n \t# a comment,x,1,1,1,1\nFF00C8FF, spawn_small_enemies\t, 3 ,,,\n",
        "s.csv", spaced));
    ASSERT_EQ(spaced.rows.size(), 2u) << "the first line is a row like any other";
    EXPECT_EQ(spaced.rows[1].function, "spawn_small_enemies");
    EXPECT_EQ(spaced.rows[1].min_reachable, 3);
    EXPECT_EQ(spaced.rows[1].max_reachable, -1);
    // Empties the log of earlier messages, because the check below compares all of it instead of
    // searching it.
    TakeLog();
    WangScriptTable narrow;
    // Five columns instead of six refuse the whole table, and no row is kept.
    EXPECT_FALSE(ParseWangScriptTable("a,b,c,d,e\nFF000000,x,1,1,1\n", "narrow.csv", narrow));
    EXPECT_TRUE(narrow.rows.empty());
    EXPECT_EQ(TakeLog(), "Loading narrow.csv failed! The width should be 6\n");
    WangScriptTable shipped;
    // The loader takes a path relative to the working folder, so the shipped file is copied to
    // that same path under the scratch folder.
    ScratchWorkingFolder folder("wang_shipped_table");
    std::filesystem::create_directories(folder.Root() / "data/scripts");
    std::filesystem::copy_file(std::string(TOLVEK_DATA_DIR) + "/scripts/wang_scripts.csv",
                               folder.Root() / "data/scripts/wang_scripts.csv");
    ASSERT_TRUE(LoadWangScriptTable("data/scripts/wang_scripts.csv", shipped));
    EXPECT_EQ(shipped.rows.size(), 3u); // cave folk, items, fish
}

// The table is read as every data file is, through the file system and its path roots.
TEST_F(Wang, ScriptTableIsReadThroughTheGamesFileSystem)
{
    ScratchWorkingFolder folder("wang_script_table");
    folder.Files().SetPathProxy("??TBL", zoru::LOCATION_WORKING_DIR, "tables");
    std::filesystem::create_directories(folder.Root() / "tables");
    std::ofstream(folder.Root() / "tables/wang.csv")
        << "# color,function,a,b,c,d\nFF00FF00,spawn_fish,1,2,3,4\n";
    WangScriptTable table;
    ASSERT_TRUE(LoadWangScriptTable("??TBL/wang.csv", table));
    ASSERT_EQ(table.rows.size(), 1u);
    EXPECT_EQ(table.rows[0].function, "spawn_fish");
    EXPECT_FALSE(LoadWangScriptTable("??TBL/none.csv", table));
}
