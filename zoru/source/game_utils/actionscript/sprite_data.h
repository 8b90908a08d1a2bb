#pragma once
// The sprite file: one XML element "Sprite" describing a textured sprite, its rect animations, its
// child sprites (nested "Sprite" elements) and named hotspots whose per-frame positions are found in
// a second image. Read into a SpriteData record (cached by the loader, sprite_loader.h) from which
// sprites are built.
//
// Rect animations that cannot be played (frames_per_row below 1, no frames) are refused at load with a
// logged error and left out of the list.

#include "game_utils/actionscript/record_xml.h"
#include "game_utils/actionscript/rect_animation.h"
#include "utils/safearray/array2d.h"

#include <cstdint>
#include <string>
#include <vector>

namespace as {

// Element "Hotspot": a marker colour (alpha, red, green, blue from the top byte down) looked for in
// the hotspot image.
struct Hotspot
{
    std::uint32_t color = 0;
    std::string name;

    void Serialize(XmlRecordArchive& archive);
};

struct SpriteData
{
    SpriteData() = default;
    SpriteData(const SpriteData&) = delete;
    SpriteData& operator=(const SpriteData&) = delete;
    ~SpriteData();

    std::string filename;
    std::string name;
    float offset_x = 0.0f;
    float offset_y = 0.0f;
    float scale_x = 1.0f;
    float scale_y = 1.0f;
    float position_x = 0.0f;
    float position_y = 0.0f;
    float angle = 0.0f;
    std::string default_animation;
    float color_r = 1.0f;
    float color_g = 1.0f;
    float color_b = 1.0f;
    float color_a = 1.0f;
    std::vector<RectAnimation> rect_animations;
    std::vector<SpriteData*> children; // owned
    std::string hotspots_filename;
    std::vector<Hotspot> hotspots;

    // Set by the sprite-file cache; never in the file.
    std::string loaded_from;
    std::string load_marker;

    // Reading takes the attributes present (absent ones keep their values), replaces every list and
    // then scans the hotspot image.
    void Serialize(XmlRecordArchive& archive);
    // The defaults; the hotspot file, the hotspots and the two cache strings stay.
    void Reset();
    // Fills every rect animation's hotspot tracks from the hotspot image.
    void ScanHotspots();
};

// The scan of one image (32-bit pixels, alpha in the top byte): one track per hotspot for every
// animation, one point per frame in which the hotspot's colour was found.
void ScanHotspotImage(const kuvo::CArray2D<std::uint32_t>& image, const std::vector<Hotspot>& hotspots,
                      std::vector<RectAnimation>& animations);

} // namespace as
