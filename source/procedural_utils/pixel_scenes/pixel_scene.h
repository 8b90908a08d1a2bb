#pragma once
// Pixel scenes: hand-drawn pieces of world stamped into the generated cells at a fixed position. A
// scene is a material image (each colour names a material), an optional colours image that tints the
// placed cells, an optional background image and a few options. PixelSceneList is what a pixel-scene
// list file ("data/biome/_pixel_scenes.xml", the saved "??SAV/world/world_pixel_scenes.xml") holds.
//
// Colours are packed with red in the lowest byte and alpha in the highest, as world generation reads
// them. File names from lists, saves and scripts are accepted only inside the data and save roots.

#include "utils/safearray/array2d.h"

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace kuvo {
class CXmlArchive;
}
namespace grid {
class GridWorld;
}

// The most pixels of one pixel scene's image (a tunable): every pixel becomes a cell placed in one
// frame, so a larger scene from a mod would stall the game.
extern int PIXEL_SCENE_PIXELS_MAX;

namespace worldgen {

using SceneImage = kuvo::CArray2D<uint32_t>;

struct PixelScene
{
    // The world to place into (not owned, not saved); null means the game's world. A set world also
    // makes AddPixelScene run the placement step at once.
    grid::GridWorld* mGridWorld = nullptr;
    int32_t pos_x = 0; // world position of the top-left pixel (y grows downwards)
    int32_t pos_y = 0;
    std::string material_filename;
    std::string colors_filename;     // empty: the placed cells keep their material colours
    std::string background_filename; // empty: none
    bool skip_biome_checks = false;  // place across biomes; also queues the scene first
    bool skip_edge_textures = false;
    bool clean_area_before = false; // transparent pixels clear the world cell under them
    bool DEBUG_RELOAD_ME = false;   // with clean_area_before: clear the rectangle and its entities first
    std::map<uint32_t, int32_t> ColorsToMaterial; // colour (low 24 bits) -> material index
    // The material image from the image cache, packed with red lowest (not saved); its size is the
    // scene's size. Copies share it.
    std::shared_ptr<const SceneImage> mImage;

    // Equal when position, the three file names and the two skip flags are.
    bool operator==(const PixelScene& other) const;
    int32_t GetWidth() const { return mImage ? mImage->GetWidth() : 0; }
    int32_t GetHeight() const { return mImage ? mImage->GetHeight() : 0; }

    // The attributes in their order, then the child "ColorsToMaterial" (one "CM" per entry, ascending
    // keys; written always, read when present, replacing the table).
    void XmlSerialize(kuvo::CXmlArchive* archive);
};

// An image drawn behind the world with its top-left corner at (x, y).
struct PixelSceneBackground
{
    std::string filename;
    int32_t x = 0;
    float y = 0.0f;

    void XmlSerialize(kuvo::CXmlArchive* archive);
};

struct PixelSceneList
{
    std::vector<PixelScene> mBufferedPixelScenes;
    std::vector<PixelScene> mOldPixelScenes;
    std::vector<PixelSceneBackground> mBackgroundImages;

    // "mBufferedPixelScenes" and "mOldPixelScenes" append their "PixelScene" entries; each "File" of
    // "PixelSceneFiles" is read into this list in turn (depth first); a present "BackgroundImages"
    // replaces the backgrounds. Writing leaves "PixelSceneFiles" empty.
    void XmlSerialize(kuvo::CXmlArchive* archive);

    // The files being read, so that a list including itself (directly or not) is refused.
    std::vector<std::string> mReading;
};

// Whether a file name from a list, a save or a script may be read: relative, without "..", and under
// "data/" or the save root "??SAV/".
bool IsPixelScenePathAllowed(const std::string& path);

// Reads the list file into the list (appending, included files depth first). False (logged) when the
// file cannot be read, lies outside the allowed roots, or is already being read (an include loop).
bool LoadPixelSceneList(PixelSceneList& list, const std::string& file);
// Writes the pending and done scenes with the backgrounds. False (logged) when it cannot be written.
bool SavePixelSceneList(const PixelSceneList& list, const std::string& file);

// A cached image converted to the packed form (red lowest); a file that does not load gives 0 x 0, as
// does (logged, naming the file and the cap, with `refused` set) one larger than PIXEL_SCENE_PIXELS_MAX.
std::shared_ptr<const SceneImage> LoadSceneImage(const std::string& file, bool* refused = nullptr);

} // namespace worldgen
