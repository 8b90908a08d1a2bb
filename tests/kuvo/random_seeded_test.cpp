/*
 * Checks the seeded shuffle, the colour fills on pixel grids and the archive key block. Each call
 * takes its own seed, so the expected results can be written down as fixed permutations, colours
 * and words. The fill tests draw a small picture from text rows, pass views of its pixels and its
 * visited grid to the library, and then read the changed vectors back.
 */
#include "park_miller.h"
#include "utils/random/seeded_random.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <gtest/gtest.h>
#include <numeric>
#include <string>
#include <vector>

namespace {

constexpr uint32_t kMarker = kRandomBlockMarkerColor;
constexpr uint32_t kWhite = kRandomBlockWhite;
constexpr uint32_t kBlack = kRandomBlockBlack;
constexpr uint32_t kRed = 0xffff0000;
constexpr uint32_t kBlue = 0xff0000ff;

// A 20-byte element, the other size the game shuffles.
struct Record
{
    int32_t values[5];
};
// The shuffle test relies on this element differing in size from int64_t, so a change of layout
// has to stop the build.
static_assert(sizeof(Record) == 20);

// An image with its visited grid, drawn from rows of characters: 'm' marker, 'r' red, 'b' blue.
struct Picture
{
    int width;
    int height;
    // Row by row: the pixel at (x, y) is at index y * width + x, and the visited grid uses the
    // same order.
    std::vector<uint32_t> pixels;
    std::vector<uint8_t> visited;

    // The width comes from the first row, so there must be at least one row and all rows must be
    // equally long; a shorter one would leave fewer pixels than width * height.
    explicit Picture(const std::vector<std::string>& rows)
        : width(static_cast<int>(rows[0].size())), height(static_cast<int>(rows.size())),
          visited(rows.size() * rows[0].size(), 0)
    {
        for (const std::string& row : rows) {
            for (const char c : row) {
                // Any character other than 'm' and 'r' becomes blue.
                pixels.push_back(c == 'm' ? kMarker : c == 'r' ? kRed : kBlue);
            }
        }
    }
    // The view points into the vector, so a fill changes this picture in place. The picture must
    // outlive the view, and the vector must not grow while a view is in use.
    GridView<uint32_t> Image() { return {pixels.data(), width, height}; }
    GridView<uint8_t> Visited() { return {visited.data(), width, height}; }
    uint32_t At(int x, int y) const { return pixels[static_cast<size_t>(y) * width + x]; }
};

} // namespace

// [SECTION] Shuffle

TEST(SeededRandomShuffle, SeedOneGivesPermutationOfItsFirstDraws)
{
    // After seeding with 1 the draws are 0.1315..., 0.7556..., 0.4586...: j = 0 for i = 2, j = 1 for i = 1.
    std::vector<int64_t> values = {10, 20, 30};
    // Index 2 swaps with index 0 and gives 30, 20, 10; then index 1 swaps with itself.
    ShuffleWithSeed(values, 1);
    EXPECT_EQ(values, (std::vector<int64_t>{30, 20, 10}));
}

TEST(SeededRandomShuffle, EmptyAndSingleElementStayAsTheyAre)
{
    std::vector<int64_t> empty;
    ShuffleWithSeed(empty, 77);
    EXPECT_TRUE(empty.empty());
    std::vector<int64_t> single = {42};
    ShuffleWithSeed(single, 77);
    EXPECT_EQ(single, std::vector<int64_t>{42});
}

TEST(SeededRandomShuffle, SameSeedAndLengthGiveSamePermutationForBothElementSizes)
{
    // The last two seeds, 2^31 and 2^32 - 1, do not fit a signed 32-bit integer.
    for (const uint32_t seed : {1u, 12345u, 2147483648u, 4294967295u}) {
        std::vector<int64_t> small(40);
        std::iota(small.begin(), small.end(), 0);
        std::vector<Record> large(40);
        for (int i = 0; i < 40; ++i) {
            // The first two fields hold i and -i, so an element that was moved only in part would
            // show up as a pair that no longer matches.
            large[i] = Record{{i, -i, i * 2, 0, 7}};
        }
        ShuffleWithSeed(small, seed);
        ShuffleWithSeed(large, seed);
        std::vector<int64_t> again(40);
        std::iota(again.begin(), again.end(), 0);
        // A second run from the same start must match the first, which shows that no state is
        // carried over from the two calls before it.
        ShuffleWithSeed(again, seed);
        EXPECT_EQ(small, again) << seed;
        for (int i = 0; i < 40; ++i) {
            // The permutation may depend on seed and length but not on element size, so both
            // vectors must agree place by place.
            EXPECT_EQ(large[i].values[0], small[i]) << seed;
            EXPECT_EQ(large[i].values[1], -small[i]) << seed;
        }
        std::vector<int64_t> sorted = small;
        std::sort(sorted.begin(), sorted.end());
        std::vector<int64_t> identity(40);
        std::iota(identity.begin(), identity.end(), 0);
        // Sorting brings back 0 to 39, so no element was lost or doubled; the next check makes
        // sure that something moved at all.
        EXPECT_EQ(sorted, identity) << seed;
        EXPECT_NE(small, identity) << seed;
    }
}

TEST(SeededRandomShuffle, ZeroSeedIsReadAsOne)
{
    std::vector<int64_t> zero(12);
    std::iota(zero.begin(), zero.end(), 0);
    std::vector<int64_t> one = zero;
    // A generator that only multiplies its state could never leave 0, so seed 0 needs a
    // replacement, and that is 1.
    ShuffleWithSeed(zero, 0);
    ShuffleWithSeed(one, 1);
    EXPECT_EQ(zero, one);
}

// [SECTION] Colour fill

TEST(SeededRandomFill, FloodFillColoursFourConnectedRegionOnly)
{
    Picture picture({
        "rrb",
        "brr",
        "rbr",
    });
    // The fill goes (0, 0), (1, 0), (1, 1), (2, 1), (2, 2), each step to a neighbour on a side.
    FloodFillColor(picture.Image(), 0, 0, kWhite, picture.Visited());
    const std::vector<uint32_t> expected = {
        kWhite, kWhite, kBlue,  //
        kBlue,  kWhite, kWhite, //
        kRed,   kBlue,  kWhite, // (0, 2) touches the region only diagonally
    };
    EXPECT_EQ(picture.pixels, expected);
    const std::vector<uint8_t> visited = {1, 1, 0, 0, 1, 1, 0, 0, 1};
    EXPECT_EQ(picture.visited, visited);
}

TEST(SeededRandomFill, FloodFillWithSameColourEnds)
{
    Picture picture({"rr", "rr"});
    // The new colour equals the old one, so a filled pixel still looks unfilled. The visited grid
    // has to end the search here.
    FloodFillColor(picture.Image(), 1, 1, kRed, picture.Visited());
    EXPECT_EQ(picture.pixels, std::vector<uint32_t>(4, kRed));
    EXPECT_EQ(picture.visited, std::vector<uint8_t>(4, 1));
}

TEST(SeededRandomFill, FloodFillStopsAtVisitedPixels)
{
    Picture picture({"rrrr"});
    // The marked pixel blocks the row: the one at x = 3 is red and unvisited, but can be reached
    // only through x = 2, so both stay red.
    picture.visited[2] = 1;
    FloodFillColor(picture.Image(), 0, 0, kWhite, picture.Visited());
    EXPECT_EQ(picture.pixels, (std::vector<uint32_t>{kWhite, kWhite, kRed, kRed}));
}

TEST(SeededRandomFill, ChanceZeroMakesAllBlackAndOneAllWhite)
{
    const std::vector<std::string> rows = {
        "mmbm",
        "bbbm",
        "mrmb",
    };
    for (const auto& [chance, colour] : {std::pair{0.0f, kBlack}, std::pair{1.0f, kWhite}}) {
        // A new picture for each chance, since the fill overwrites both the pixels and the visited
        // grid.
        Picture picture(rows);
        FillRandomBlocks(picture.Image(), picture.Visited(), 555, chance);
        for (int y = 0; y < picture.height; ++y) {
            for (int x = 0; x < picture.width; ++x) {
                // The colour before the fill is read from the text rows, because the picture no
                // longer holds it.
                const uint32_t before = rows[y][x] == 'm' ? kMarker : rows[y][x] == 'r' ? kRed : kBlue;
                EXPECT_EQ(picture.At(x, y), before == kMarker ? colour : before) << x << "," << y;
            }
        }
    }
}

TEST(SeededRandomFill, DiagonalRegionsDrawSeparatelyInRowOrder)
{
    // Seed 1: the first region draws 0.1315..., the second 0.7556...; at chance 0.5 only the first is
    // white. The lone pixel at (1, 1) touches the first region only at a corner.
    Picture picture({
        "mb",
        "bm",
    });
    // If corners counted as connected, both markers would share the first draw and (1, 1) would
    // turn white as well.
    FillRandomBlocks(picture.Image(), picture.Visited(), 1, 0.5f);
    EXPECT_EQ(picture.At(0, 0), kWhite);
    EXPECT_EQ(picture.At(1, 1), kBlack);
    EXPECT_EQ(picture.At(1, 0), kBlue);
}

TEST(SeededRandomFill, VisitedMarkerPixelsAreLeftAlone)
{
    Picture picture({"mbm"});
    picture.visited[0] = 1;
    // Seed 1: the only draw (0.1315...) goes to the region at x = 2.
    FillRandomBlocks(picture.Image(), picture.Visited(), 1, 0.2f);
    EXPECT_EQ(picture.At(0, 0), kMarker);
    // White shows that the visited pixel used up no draw: with the second draw, 0.7556..., against
    // a chance of 0.2 this one would be black.
    EXPECT_EQ(picture.At(2, 0), kWhite);
}

// [SECTION] Archive key block

TEST(SeededRandomKey, WordsAreScaledDrawsOfTheSeed)
{
    std::array<int32_t, 4> words{};
    MakeArchiveKeyBlock(words, 1);
    // Each word is one below a generator state, here 282475249 for the first. The two scales
    // together bring the state back to slightly less than itself, and the cast cuts off the
    // fraction.
    EXPECT_EQ(words, (std::array<int32_t, 4>{282475248, 1622650072, 984943657, 1144108929}));
    EXPECT_EQ(words[0], static_cast<int32_t>(282475249 * kParkMillerScale * kArchiveKeyScale));

    std::array<int32_t, 4> again{};
    MakeArchiveKeyBlock(again, 1);
    EXPECT_EQ(again, words);
    std::array<int32_t, 4> other{};
    MakeArchiveKeyBlock(other, 2);
    EXPECT_NE(other, words);
}
