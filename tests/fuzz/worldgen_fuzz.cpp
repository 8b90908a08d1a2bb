// Fuzz target of world generation's readers of outside bytes: the wang script table (text), wang
// templates (an RGB image whose first row carries the template's header), the biome list and biome
// record of XML text, and pixel-scene lists of XML text. The first byte picks one.
#include "grid/generation/biome.h"
#include "procedural_utils/biome/biome_list.h"
#include "procedural_utils/biome/spawn_functions.h"
#include "procedural_utils/pixel_scenes/pixel_scene.h"
#include "procedural_utils/wang/wang_tiles.h"
#include "reflection/xml_archive.h"
#include "utils/xml/xml_parser.h"

#include <cstddef>
#include <cstdint>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size < 1) {
        return 0;
    }
    if (data[0] % 4 == 3) {
        kuvo::CXmlParser parser;
        parser.ParseText(std::string(reinterpret_cast<const char*>(data + 1), size - 1), "fuzz.xml");
        if (parser.root != nullptr) {
            worldgen::PixelSceneList list;
            ReadXmlNodeInto(parser.root, list);
            kuvo::CXmlNode::FreeNode(parser.root);
        }
        return 0;
    }
    if (data[0] % 4 == 2) {
        // The same element as a biome list and as a biome's "Topology".
        kuvo::CXmlParser parser;
        parser.ParseText(std::string(reinterpret_cast<const char*>(data + 1), size - 1), "fuzz.xml");
        if (parser.root != nullptr) {
            worldgen::BiomesToLoad list;
            list.Read(*parser.root);
            Biome biome;
            ReadXmlNodeInto(parser.root, biome);
            delete biome.BitmapCaves;
            kuvo::CXmlNode::FreeNode(parser.root);
        }
        return 0;
    }
    if (data[0] % 4 == 0) {
        worldgen::WangScriptTable table;
        worldgen::ParseWangScriptTable(std::string(reinterpret_cast<const char*>(data + 1), size - 1), "fuzz",
                                       table);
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
