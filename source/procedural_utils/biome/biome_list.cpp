/*
 * Reads the biome list and single biome files from XML into the records that world generation
 * uses. Colours are held packed with red in the lowest byte, while the XML text has blue there, so
 * parsing and writing both exchange the two. For a biome file, the "Topology" element fills the
 * Biome first, its kind then decides which map it gets, and the materials come last through a
 * callback that has to be installed beforehand. The Biome holds bare pointers to the bitmaps, kept
 * maps and cave set-ups of the BiomeFileReader, which therefore has to outlive their use.
 */
#include "procedural_utils/biome/biome_list.h"

#include "grid/cells/cell_factory.h"
#include "procedural_utils/biome/spawn_functions.h"
#include "procedural_utils/caves/cave_carver.h"
#include "procedural_utils/position_random.h"
#include "procedural_utils/wang/wang_tiles.h"
#include "reflection/xml_archive.h"
#include "reflection/xml_file.h"
#include "utils/logger/logger.h"
#include "utils/xml/xml_node.h"
#include "zoru/image_file.h"

#include <cstdlib>
#include <sstream>

namespace worldgen {

namespace {

BiomeMaterialsReader& MaterialsReader()
{
    // Built on first use, so installing a reader works even during static initialisation. Until
    // then the function is empty and tests as false.
    static BiomeMaterialsReader reader;
    return reader;
}

// Keeps alpha and green in place and exchanges the other two bytes: 0xff112233 becomes 0xff332211.
// Applying it twice gives the input back, so one function serves both directions.
uint32_t SwapRedBlue(uint32_t c)
{
    return (c & 0xFF00FF00u) | ((c & 0xFFu) << 16) | ((c >> 16) & 0xFFu);
}

std::string AttributeText(const kuvo::CXmlNode& node, const std::string& name)
{
    return node.GetAttribute(name).ToString();
}

// Looks at direct children only and takes the first of that name; later ones are ignored. The
// pointer belongs to the tree and ends with it.
const kuvo::CXmlNode* FindChild(const kuvo::CXmlNode& node, const std::string& name)
{
    for (int i = 0; i < node.GetChildCount(); ++i) {
        if (node.GetChild(i)->GetName() == name) {
            return node.GetChild(i);
        }
    }
    return nullptr;
}

} // namespace

// "ff112233" reads as 0xff112233 and is returned as 0xff332211. More than eight significant digits
// overflow 32 bits, which fails the extraction and gives 0 as well.
uint32_t ParseMapColor(const std::string& text)
{
    std::istringstream in(text);
    uint32_t value = 0;
    if (!(in >> std::hex >> value)) {
        return 0;
    }
    return SwapRedBlue(value);
}

std::string MapColorText(uint32_t packed)
{
    std::ostringstream out;
    out << std::hex << SwapRedBlue(packed);
    return out.str();
}

// [SECTION] Biome list

void BiomesToLoad::Read(const kuvo::CXmlNode& root)
{
    biomes.clear();
    // The remembered biome came from the former entries; without this reset a colour could still
    // be answered from the old list.
    mLastColor = 0;
    mLastBiome = nullptr;
    if (root.HasAttribute("biome_image_map")) {
        biome_image_map = AttributeText(root, "biome_image_map");
    }
    // An absent attribute leaves the member as it is, so on a second Read the value of the first
    // one stays. Text that is not a number gives 0.
    if (root.HasAttribute("biome_offset_y")) {
        biome_offset_y = std::atoi(AttributeText(root, "biome_offset_y").c_str());
    }
    for (int i = 0; i < root.GetChildCount(); ++i) {
        const kuvo::CXmlNode& child = *root.GetChild(i);
        if (child.GetName() != "Biome") {
            continue;
        }
        BiomeListEntry entry;
        if (child.HasAttribute("biome_filename")) {
            entry.biome_filename = AttributeText(child, "biome_filename");
        }
        if (child.HasAttribute("color")) {
            entry.color = ParseMapColor(AttributeText(child, "color"));
        }
        biomes.push_back(entry);
    }
}

kuvo::CXmlNode* BiomesToLoad::Write(const std::string& root_name) const
{
    kuvo::CXmlNode* root = kuvo::CXmlNode::CreateNewNode();
    root->SetName(root_name);
    root->AddAttribute("biome_image_map", kuvo::CAnyValue(biome_image_map));
    root->AddAttribute("biome_offset_y", kuvo::CAnyValue(std::to_string(biome_offset_y)));
    for (const BiomeListEntry& entry : biomes) {
        kuvo::CXmlNode* child = kuvo::CXmlNode::CreateNewNode();
        child->SetName("Biome");
        child->AddAttribute("biome_filename", kuvo::CAnyValue(entry.biome_filename));
        child->AddAttribute("color", kuvo::CAnyValue(MapColorText(entry.color)));
        root->AddChild(child);
    }
    return root;
}

Biome* BiomesToLoad::FindBiomeForColor(uint32_t color)
{
    // A null biome is not taken from the memory: such a colour is searched again, so a biome
    // filled into its entry later is still found.
    if (mLastBiome != nullptr && color == mLastColor) {
        return mLastBiome;
    }
    for (const BiomeListEntry& entry : biomes) {
        if (entry.color == color) {
            mLastColor = color;
            mLastBiome = entry.biome;
            return entry.biome;
        }
    }
    return nullptr;
}

// [SECTION] Biome files

BiomeSeeds DrawBiomeSeeds(uint32_t world_seed)
{
    kuvo::RandomGenerator generator;
    generator.SetSeed(world_seed == 0 ? 1.0 : static_cast<double>(world_seed));
    generator.Next();
    generator.Next();
    BiomeSeeds seeds;
    seeds.wang = RandomUint32(generator);
    seeds.cave = RandomUint32(generator);
    seeds.procedural = RandomUint32(generator);
    seeds.noise_file = RandomUint32(generator);
    return seeds;
}

void SetBiomeMaterialsReader(BiomeMaterialsReader reader)
{
    MaterialsReader() = std::move(reader);
}

bool LoadPackedImage(const std::string& file, ColorImage& image)
{
    int width = 0;
    int height = 0;
    // Asks for four channels whatever the file holds, which the loop's stride of 4 relies on. On
    // failure the image keeps its former size and content.
    uint8_t* pixels = zoru::DecodeImageFile(*zoru::GetImageFileSystem(), file, &width, &height, nullptr, 4);
    if (pixels == nullptr) {
        logger_error << "LoadImage() - Failed to load image: " << file << "\n";
        return false;
    }
    image.SetSize(width, height);
    uint32_t* cells = image.GetData();
    for (int i = 0; i < width * height; ++i) {
        const uint8_t* p = pixels + static_cast<size_t>(i) * 4;
        // Bytes 10, 20, 30, ff (hex) pack to 0xff302010. A fully transparent pixel loses its
        // colour too, so it compares equal to 0.
        cells[i] = p[3] == 0 ? 0u : (p[0] | (p[1] << 8) | (p[2] << 16) | (static_cast<uint32_t>(p[3]) << 24));
    }
    std::free(pixels);
    return true;
}

BiomeFileReader::BiomeFileReader(uint32_t world_seed, CellFactory* cells)
    : mSeeds(DrawBiomeSeeds(world_seed)), mWorldSeed(world_seed), mCells(cells)
{
}

BiomeFileReader::~BiomeFileReader()
{
    for (CavesSetup* setup : mCaveSetups) {
        delete setup;
    }
}

BitmapNoise* BiomeFileReader::Keep(std::unique_ptr<BitmapNoise> map)
{
    // The vector may move its pointers as it grows, but the map itself stays where it is, so the
    // returned address remains valid.
    mMaps.push_back(std::move(map));
    return mMaps.back().get();
}

BiomeFileReader::Result BiomeFileReader::Read(const std::string& file)
{
    kuvo::CXmlNode* root = kuvo::impl::ParseXmlRecordFile(file, nullptr);
    if (root == nullptr) {
        return {};
    }
    Result result = ReadElement(*root);
    // The tree goes away here, so neither record may keep a pointer into it.
    kuvo::CXmlNode::FreeNode(root);
    return result;
}

BiomeFileReader::Result BiomeFileReader::ReadElement(const kuvo::CXmlNode& root)
{
    Result result;
    result.biome = std::make_unique<Biome>();
    // Has to come before the map is chosen, which depends on the kind, file names and cave set-up
    // read here.
    if (const kuvo::CXmlNode* topology = FindChild(root, "Topology")) {
        ReadXmlNodeInto(const_cast<kuvo::CXmlNode*>(topology), *result.biome);
    }
    // The reader takes the set-up over and deletes it in its destructor; the Biome must not free
    // it as well.
    if (result.biome->BitmapCaves != nullptr) {
        mCaveSetups.push_back(result.biome->BitmapCaves);
    }
    GiveBiomeItsMap(*result.biome);
    const kuvo::CXmlNode* materials = FindChild(root, "Materials");
    if (materials && MaterialsReader()) {
        result.materials = MaterialsReader()(*materials, mCells, mWorldSeed);
    } else if (materials) {
        logger_error << "Error error! BiomeMaterials::Serialize(...) mEntityManager hasn't been set. \n";
    }
    // Also covers a callback that returned null, so callers get a materials record in each case.
    // This default one is not marked loaded and therefore yields no material.
    if (!result.materials) {
        result.materials = std::make_unique<BiomeMaterials>();
        result.materials->mCellFactory = mCells;
    }
    return result;
}

// Chooses by kind. A bitmap biome with a file name gets bitmap_data and no noise map; one without
// a name falls through and ends with neither. A noise map that is already set is kept.
void BiomeFileReader::GiveBiomeItsMap(Biome& biome)
{
    if (biome.type == BIOME_TYPE::BIOME_BITMAP && !biome.bitmap_filename.empty()) {
        if (biome.bitmap_data == nullptr) {
            biome.bitmap_data = CachedBitmap(biome.bitmap_filename);
        }
        return;
    }
    if (biome.mBitmapNoise != nullptr) {
        return;
    }
    if (biome.type == BIOME_TYPE::BIOME_WANG_TILE) {
        // Made anew for each biome rather than cached, because the carving below changes the map
        // in place.
        BitmapNoise* map =
            Keep(CreateWangBitmapNoise(biome.wang_template_file, biome.lua_script, biome.wang_map_width,
                                       biome.wang_map_height, static_cast<int32_t>(mSeeds.wang)));
        if (biome.BitmapCaves != nullptr) {
            biome.BitmapCaves->mLuaScript = biome.lua_script;
            kuvo::RandomGenerator generator;
            // A fresh generator from the same seed for each biome keeps the carving independent of
            // how many biomes were read before.
            generator.SetSeed(mSeeds.cave == 0 ? 1.0 : static_cast<double>(mSeeds.cave));
            CarveBitmapCaves(generator, *biome.BitmapCaves, *map);
        }
        biome.mBitmapNoise = map;
        return;
    }
    if (biome.type != BIOME_TYPE::BIOME_PROCEDURAL) {
        return;
    }
    if (biome.BitmapCaves != nullptr) {
        biome.mBitmapNoise =
            BuildProceduralCaveImage(biome.name, *biome.BitmapCaves, biome.lua_script, mSeeds.procedural);
    } else if (!biome.bitmap_noise_file.empty()) {
        // A reference into the cache: the first biome naming the file creates the map and later
        // ones share it, including the spawn functions bound from the first one's script.
        BitmapNoise*& cached = mNoiseFileMaps[biome.bitmap_noise_file];
        if (cached == nullptr) {
            cached = Keep(std::make_unique<BitmapNoise>(static_cast<int32_t>(mSeeds.noise_file)));
            const ISpawnFunctions* functions = GetSpawnFunctions(biome.lua_script);
            // Captures the factory pointer by value, not the reader, so the factory must live as
            // long as the map is used. Without a factory the answer is -1.
            cached->mColorToMaterial = [cells = mCells](uint32_t c) {
                return cells ? cells->GetTypeByWangColor(c) : -1;
            };
            cached->mColorToScript = BindColorToScript(functions, &ISpawnFunctions::FindSpawnFunctionByColor);
        }
        biome.mBitmapNoise = cached;
    } else {
        biome.mBitmapNoise = DefaultMap();
    }
}

const BiomeBitmap* BiomeFileReader::CachedBitmap(const std::string& file)
{
    // The entry is made before loading, so a file that fails leaves an empty bitmap in the cache
    // and is neither tried nor logged again.
    std::unique_ptr<BiomeBitmap>& cached = mBitmaps[file];
    if (!cached) {
        cached = std::make_unique<BiomeBitmap>();
        LoadPackedImage(file, *cached);
    }
    return cached.get();
}

// One map shared by the procedural biomes that have neither caves nor a noise file. Its seed is
// fixed, independent of the world's, and its contents are set again at each request.
BitmapNoise* BiomeFileReader::DefaultMap()
{
    if (mDefaultMap == nullptr) {
        mDefaultMap = Keep(std::make_unique<BitmapNoise>(12345678));
    }
    // One solid cell without material, sampled from its middle.
    mDefaultMap->ResizeValues(1, 1);
    mDefaultMap->FillValues(1.0f);
    if (HasStorage(mDefaultMap->mMaterials)) {
        mDefaultMap->FillMaterials(0);
    }
    mDefaultMap->mSampleOffset = 5.0f;
    return mDefaultMap;
}

} // namespace worldgen
