/*
 * Samples the biome at the chunk's centre and, for a borrowing biome, one chunk size away on four
 * sides, then clips the vertical span. The result is written only on success, so a false return
 * leaves the caller's value as it was.
 */
#include "grid/generation/chunk_background.h"

#include "grid/generation/procedural_terrain.h"

#include <algorithm>
#include <array>

bool ChooseChunkBackground(const ProceduralTerrain& terrain, int32_t x, int32_t y, int32_t width,
                           int32_t height, ChunkBackground& out)
{
    const double cx = x + width / 2.0;
    const double cy = y + height / 2.0;
    const Biome* biome = terrain.GetBiomeAt(cx, cy);
    if (biome == nullptr || biome->background_image.empty()) {
        return false;
    }
    std::string image = biome->background_image;
    if (biome->background_use_neighbor) {
        const std::array<std::array<double, 2>, 4> neighbours = {
            {{cx, cy - height}, {cx, cy + height}, {cx - width, cy}, {cx + width, cy}}};
        for (const auto& at : neighbours) {
            const Biome* other = terrain.GetBiomeAt(at[0], at[1]);
            if (other != nullptr && !other->background_image.empty() &&
                other->background_image != biome->background_image && !other->background_use_neighbor) {
                // No break here: a later neighbour overwrites an earlier one, so the right one has
                // the last word.
                image = other->background_image;
            }
        }
    }
    float top = static_cast<float>(y);
    const float bottom = static_cast<float>(y + height);
    if (biome->limit_background_image) {
        // For a chunk from 0 to 512, a height of 600 gives nothing and 100 gives 100 to 512.
        if (biome->background_image_height > bottom) {
            return false;
        }
        top = std::max(top, biome->background_image_height);
    }
    out = {image, top, bottom};
    return true;
}
