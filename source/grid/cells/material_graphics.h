#pragma once
// Material textures: a process-wide cache of texture images by file name, sampled so that a texture
// repeats over the whole world. Each file is tried once (a failed load stays cached with no pixels);
// once the materials are loaded the cache takes no new files.

#include <cstdint>
#include <string>
#include <vector>

namespace grid {

class CellGraphics;

// One cached texture (CPU memory, kept for the life of the program).
struct MaterialImage
{
    int32_t width = 0;
    int32_t height = 0;
    int32_t channels = 0;
    std::vector<uint8_t> pixels; // 4 bytes per texel, rows from the top; empty when the file failed
    std::string file_name;

    // The texel at (x mod width, y mod height) packed with alpha (b3 << 24 | b0 << 16 | b1 << 8 | b2);
    // 0 without pixels.
    uint32_t GetPixel(int32_t x, int32_t y) const;
};

// The cached texture of a file: null for an empty name, or for a new name once loading has finished.
const MaterialImage* GetMaterialTexture(const std::string& file_name);
// Looks the graphics' texture up by its file name and keeps the pointer in the record.
void ResolveMaterialTexture(CellGraphics& graphics);
// The texel of the graphics' resolved texture at a world position; 0 without one. Takes no lock: the
// cached images never change once loaded.
uint32_t SampleMaterialTexture(const CellGraphics& graphics, int32_t x, int32_t y);
// Closes (true) or reopens the texture cache for new files.
void SetMaterialsLoaded(bool loaded);
bool AreMaterialsLoaded();

} // namespace grid
