/*
 * Derives repeatable results from a private generator made from the caller's seed. The block
 * filler scans the image, draws once per region and passes the region to the flood fill; both use
 * the same visited grid, so pixels the caller marked beforehand keep their colour. The order of
 * draws is part of the result: adding or moving one changes those after it.
 */
#include "utils/random/seeded_random.h"

#include "utils/kuvo_assert.h"

kuvo::RandomGenerator MakeSeededGenerator(uint32_t seed)
{
    kuvo::RandomGenerator generator;
    generator.SetSeed(seed == 0 ? 1.0 : static_cast<double>(seed));
    return generator;
}

void FloodFillColor(const GridView<uint32_t>& image, int x, int y, uint32_t new_color,
                    const GridView<uint8_t>& visited)
{
    KUVO_ASSERT(visited.width == image.width && visited.height == image.height);
    KUVO_ASSERT(x >= 0 && x < image.width && y >= 0 && y < image.height);
    // Read before the loop recolours the start pixel, since visit compares neighbours with it.
    const uint32_t old_color = image.At(x, y);
    std::vector<std::pair<int, int>> region{{x, y}};
    visited.At(x, y) = 1;
    const auto visit = [&](int nx, int ny) {
        if (image.At(nx, ny) == old_color && visited.At(nx, ny) == 0) {
            // Marked on joining, not on recolouring, so a pixel reached from two sides is queued
            // once, and the loop ends even when new_color equals old_color.
            visited.At(nx, ny) = 1;
            region.emplace_back(nx, ny);
        }
    };
    for (size_t read = 0; read < region.size(); ++read) {
        // A copy, because visit may grow the vector and move its elements.
        const auto [px, py] = region[read];
        image.At(px, py) = new_color;
        if (px > 0) {
            visit(px - 1, py);
        }
        if (py > 0) {
            visit(px, py - 1);
        }
        if (px < image.width - 1) {
            visit(px + 1, py);
        }
        if (py < image.height - 1) {
            visit(px, py + 1);
        }
    }
}

void FillRandomBlocks(const GridView<uint32_t>& image, const GridView<uint8_t>& visited, uint32_t seed,
                      float white_chance)
{
    kuvo::RandomGenerator generator = MakeSeededGenerator(seed);
    for (int y = 0; y < image.height; ++y) {
        for (int x = 0; x < image.width; ++x) {
            if (visited.At(x, y) != 0 || image.At(x, y) != kRandomBlockMarkerColor) {
                continue;
            }
            const double draw = generator.Next();
            // Draws lie strictly between 0 and 1, so a chance of 1 gives white every time and 0
            // gives black.
            FloodFillColor(image, x, y, white_chance > draw ? kRandomBlockWhite : kRandomBlockBlack, visited);
        }
    }
}

void MakeArchiveKeyBlock(std::array<int32_t, 4>& words, uint32_t seed)
{
    kuvo::RandomGenerator generator = MakeSeededGenerator(seed);
    for (int32_t& word : words) {
        word = static_cast<int32_t>(generator.Next() * kArchiveKeyScale);
    }
}
