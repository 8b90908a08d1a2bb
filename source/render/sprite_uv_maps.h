#pragma once
// The sprite UV map generator, a developer operation no step of the game runs (tools/make_sprite_uv_maps
// does). A UV map tells, for every pixel of every frame of every animation of a sprite sheet, which
// point of the reference pose it shows: the first frame of "stand", stored as (u, v) inside that frame
// scaled to 0..255 in red and green (alpha 255; 0 where there is no UV). The sprite stains read it.
//
// The map comes from the UV source image beside the sheet (the sheet's path with "_uv_src" before
// ".png"), of the sheet's size and otherwise transparent: single opaque pixels of distinct colours
// painted on body points in every frame (pure green for the root), optionally half-transparent regions
// in a point's colour, white for pixels without UV and black cut lines (no UV there nor just below).
// Points are tracked from frame to frame and the sheet's pixels between them interpolated; problems
// are logged and the run goes on.
//
// Pixels here hold red in the lowest byte, then green, blue and alpha; a pixel of alpha 0 is 0.

#include "game_utils/actionscript/rect_animation.h"
#include "utils/safearray/array2d.h"

#include <cstdint>
#include <string>
#include <vector>

namespace render {

using UVImage = kuvo::CArray2D<std::uint32_t>;

struct SpriteUVMapJob
{
    std::string sprite_file;  // the sprite file (".xml")
    std::string sprite_image; // its sheet (".png")
    std::string uv_source;    // the sheet's UV source image
    std::string output;       // the map to write
    std::string name;         // the sprite file's name without folder and extension
};

// The map of one sheet from its animations (the reference pose is "stand", else the first), the sheet
// and its UV source image (of one size); uv_source_name names the image in the log lines.
UVImage BuildSpriteUVMap(const std::vector<as::RectAnimation>& animations,
                         const std::string& default_animation, const UVImage& sheet, const UVImage& uv_source,
                         const std::string& uv_source_name);
// Reads the job's files, builds the map and writes it; false when a file could not be read or written.
bool GenerateSpriteUVMap(const SpriteUVMapJob& job);
// The map of a sprite image: its whole path, every "/" made ".", in the generated maps' folder.
std::string SpriteUVMapOutputPath(const std::string& sprite_image);
// Every sprite file in the folders whose sheet has a UV source and no map yet gets its map; existing
// maps are kept (delete one to make it again). With report_missing, a sheet without UV source is
// logged as an error (emissive sheets are not).
void GenerateSpriteUVMaps(const std::vector<std::string>& folders, bool report_missing);

} // namespace render
