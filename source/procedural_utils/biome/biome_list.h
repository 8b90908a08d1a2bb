#pragma once
// The biome list ("data/biome/_biomes_all.xml": the biome files and the map colour of each) and the
// reading of one biome file: its "Topology" element into a Biome, its "Materials" element into the
// biome's materials (through the reader that the entity layer installs), and the biome's map made by
// its kind.

#include "grid/generation/biome.h"
#include "procedural_utils/biome/biome_materials.h"
#include "procedural_utils/biome/bitmap_noise.h"

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace kuvo {
class CXmlNode;
}

namespace worldgen {

// Map colour text AARRGGBB (an optional "0x") to the packed form (red in the lowest byte); 0 for text
// that is not hexadecimal. The text form writes the packed colour back, lower case without leading
// zeros.
uint32_t ParseMapColor(const std::string& text);
std::string MapColorText(uint32_t packed);

struct BiomeListEntry
{
    std::string biome_filename;
    uint32_t color = 0;
    Biome* biome = nullptr; // owned by the world generator
};

struct BiomesToLoad
{
    std::string biome_image_map;
    int32_t biome_offset_y = 14;
    std::vector<BiomeListEntry> biomes;

    // Replaces the entries by the root's "Biome" children, in order; missing attributes keep defaults.
    void Read(const kuvo::CXmlNode& root);
    // The list as an element (the caller frees it).
    kuvo::CXmlNode* Write(const std::string& root_name) const;
    // The biome of the first entry with the colour (a colour listed twice takes the first entry); null
    // when none matches or that entry's file failed. The last colour asked is remembered.
    Biome* FindBiomeForColor(uint32_t color);

private:
    uint32_t mLastColor = 0;
    Biome* mLastBiome = nullptr;
};

// The four seeds every biome file of a world gets: drawn from the world seed after two discarded draws.
struct BiomeSeeds
{
    uint32_t wang = 0;
    uint32_t cave = 0;
    uint32_t procedural = 0;
    uint32_t noise_file = 0;
};
BiomeSeeds DrawBiomeSeeds(uint32_t world_seed);

// Reads a "Materials" element into a new materials record; installed by the layer that reads entities.
using BiomeMaterialsReader = std::function<std::unique_ptr<BiomeMaterials>(
    const kuvo::CXmlNode& element, CellFactory* cells, uint32_t world_seed)>;
void SetBiomeMaterialsReader(BiomeMaterialsReader reader);

// Loads an image as packed colours (red in the lowest byte); pixels with alpha 0 become 0. False, logged,
// when it cannot be read.
bool LoadPackedImage(const std::string& file, ColorImage& image);

// The maps, bitmaps and cave set-ups that biome files of one world share and own: the noise-file cache
// by file name, the bitmap cache by file name, the shared default map, and every map made.
class BiomeFileReader
{
public:
    BiomeFileReader(uint32_t world_seed, CellFactory* cells);
    ~BiomeFileReader();
    BiomeFileReader(const BiomeFileReader&) = delete;
    BiomeFileReader& operator=(const BiomeFileReader&) = delete;

    struct Result
    {
        std::unique_ptr<Biome> biome;
        std::unique_ptr<BiomeMaterials> materials;
    };
    // A file that cannot be read gives no records.
    Result Read(const std::string& file);
    // Reads from a parsed root element: both records are made with their defaults, and each of the
    // "Topology" and "Materials" children is read into its record when the element has it.
    Result ReadElement(const kuvo::CXmlNode& root);

    // Keeps a map made elsewhere for as long as the reader lives.
    BitmapNoise* Keep(std::unique_ptr<BitmapNoise> map);

private:
    void GiveBiomeItsMap(Biome& biome);
    const BiomeBitmap* CachedBitmap(const std::string& file);
    BitmapNoise* DefaultMap();

    BiomeSeeds mSeeds;
    uint32_t mWorldSeed = 0;
    CellFactory* mCells = nullptr;
    std::vector<std::unique_ptr<BitmapNoise>> mMaps;
    std::map<std::string, BitmapNoise*> mNoiseFileMaps;
    std::map<std::string, BitmapNoise*> mCaveMaps;
    std::map<std::string, std::unique_ptr<BiomeBitmap>> mBitmaps;
    BitmapNoise* mDefaultMap = nullptr;
    std::vector<CavesSetup*> mCaveSetups;
};

} // namespace worldgen
