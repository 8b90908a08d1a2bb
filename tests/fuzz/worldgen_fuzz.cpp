// Fuzz target of world generation's readers of outside bytes: the wang script table (text) and wang
// templates (an RGB image whose first row carries the template's header). The first byte picks one.
#include "procedural_utils/biome/spawn_functions.h"
#include "procedural_utils/wang/wang_tiles.h"

#include <cstddef>
#include <cstdint>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size < 1) {
        return 0;
    }
    if (data[0] % 2 == 0) {
        worldgen::WangScriptTable table;
        worldgen::ParseWangScriptTable(std::string(reinterpret_cast<const char*>(data + 1), size - 1), "fuzz", table);
        return 0;
    }
    if (size < 4) {
        return 0;
    }
    // A template of the remaining bytes, its width from the second and third byte.
    worldgen::WangTemplate tiles;
    tiles.width = 1 + ((data[1] << 8 | data[2]) % 1024);
    const size_t row = static_cast<size_t>(tiles.width) * 3;
    tiles.height = static_cast<int32_t>((size - 3) / row);
    tiles.pixels.assign(data + 3, data + 3 + static_cast<size_t>(tiles.height) * row);
    worldgen::ColorImage layout;
    worldgen::GenerateWangImageFromPixels("fuzz", 24, 24, layout, 4, 1, tiles);
    return 0;
}
