#pragma once
// Routines whose results depend only on a seed: each seeds a kuvo::RandomGenerator of its own, so a call
// neither disturbs nor depends on any other random stream. Seeds are unsigned 32-bit numbers; a seed of 0,
// which the generator cannot take, is read as 1 by every routine here.

#include "utils/random/random.h"

#include <array>
#include <cstddef>
#include <cstdint>
#include <utility>
#include <vector>

// Pixels of random blocks in biome images, and the two colours a block can become.
constexpr uint32_t kRandomBlockMarkerColor = 0xffeeffc0;
constexpr uint32_t kRandomBlockWhite = 0xffffffff;
constexpr uint32_t kRandomBlockBlack = 0xff000000;

// The factor that turns a draw into a word of the archive key block (the largest signed 32-bit value).
constexpr double kArchiveKeyScale = 2147483647.0;

// A grid of cells seen row by row: cell (x, y) at y × width + x. The cells belong to the caller.
template <typename T> struct GridView
{
    T* cells = nullptr;
    int width = 0;
    int height = 0;

    T& At(int x, int y) const { return cells[static_cast<size_t>(y) * width + x]; }
};

// A generator seeded with the seed (0 read as 1), which SetSeed has already drawn from once.
kuvo::RandomGenerator MakeSeededGenerator(uint32_t seed);

// Reorders the elements from the last to the first: element i changes places with element
// int(draw × (i + 1)). Exactly one draw per element, so equally long vectors shuffled with the same seed
// undergo the same permutation.
template <typename T> void ShuffleWithSeed(std::vector<T>& elements, uint32_t seed)
{
    kuvo::RandomGenerator generator = MakeSeededGenerator(seed);
    for (size_t i = elements.size(); i-- > 0;) {
        const double draw = generator.Next();
        const size_t j = static_cast<size_t>(draw * static_cast<double>(i + 1));
        if (j != i) {
            std::swap(elements[i], elements[j]);
        }
    }
}

// Recolours the 4-connected region of the start pixel's colour, breadth-first, marking each pixel in the
// visited grid (of the image's size) as it joins the region. Pixels already marked are not entered.
void FloodFillColor(const GridView<uint32_t>& image, int x, int y, uint32_t new_color,
                    const GridView<uint8_t>& visited);

// Turns every unvisited region of the marker colour white, with probability white_chance (the tunable
// BIOME_RANDOM_BLOCK_CHANCE), or black: one draw per region, in row-major order of each region's first
// pixel.
void FillRandomBlocks(const GridView<uint32_t>& image, const GridView<uint8_t>& visited, uint32_t seed,
                      float white_chance);

// Four words drawn from the seed, each the draw × kArchiveKeyScale truncated: the key or counter material
// of the packed data archive's cipher.
void MakeArchiveKeyBlock(std::array<int32_t, 4>& words, uint32_t seed);
