#pragma once
// The tiled background image a generated chunk gets from the biome at its centre: the biome's image,
// or, for a biome that borrows from its neighbours, the last of the chunks above, below, left and right
// whose biome has an image of its own that differs. A limited image starts at the biome's background
// height: a chunk wholly above that height gets none, one that the height crosses gets it from there
// down.

#include <cstdint>
#include <string>

class ProceduralTerrain;

struct ChunkBackground
{
    std::string image;
    float top = 0.0f;
    float bottom = 0.0f;
};

// False when the chunk gets no background.
bool ChooseChunkBackground(const ProceduralTerrain& terrain, int32_t x, int32_t y, int32_t width,
                           int32_t height, ChunkBackground& out);
