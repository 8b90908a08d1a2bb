#pragma once
// The developer tool that cuts a big pixel scene into pieces of at most 512 x 512 pixels, so that each
// piece is placed as soon as its own chunk streams in, and writes the pieces with a pixel-scene list
// that places them side by side.

#include "utils/safearray/array2d.h"

#include <cstdint>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace worldgen {

using SpliceImage = kuvo::CArray2D<uint32_t>;
using SpliceImagePtr = std::shared_ptr<SpliceImage>;

// One piece: its world position and its images (shared between copies, any may be null).
struct PixelSceneSplicePiece
{
    int32_t x = 0;
    int32_t y = 0;
    SpliceImagePtr material;
    SpliceImagePtr visual;
    SpliceImagePtr background;
    std::string name; // output path without extension, set when the images are written
    bool debug = false;
};

// Columns [0, cut) and [cut, width) as new images; both null unless the image exists and 0 < cut < width.
std::pair<SpliceImagePtr, SpliceImagePtr> SplitImageX(const SpliceImage* image, int32_t cut);
// The same on rows.
std::pair<SpliceImagePtr, SpliceImagePtr> SplitImageY(const SpliceImage* image, int32_t cut);

// A new image from the file when the file system has it, else null.
SpliceImagePtr LoadImageIfExists(const std::string& path);

// The pieces of a first piece: column by column from the left, within a column from the top. A piece's
// visual and background images are cut at the material's columns and rows; one not wider (higher) than
// the cut is lost for every piece. Empty without a material image.
std::vector<PixelSceneSplicePiece> SplicePieces(const PixelSceneSplicePiece& first);

// The text as a world coordinate: an optional "-" and decimal digits, nothing before or after, within
// int32. False (out untouched) otherwise, so that "abc" or "99999999999" never become a position.
bool ParseSpliceCoordinate(const std::string& text, int32_t& out);

// Loads P, S + "_visual.png" and S + "_background.png" (S = P without its extension, backslashes made
// forward slashes), cuts them, writes the pieces into "data/biome_impl/spliced/<name>/<k>..." and the
// list "data/biome_impl/spliced/<name>.xml" (an empty list when P is missing). False, with an error and
// nothing written, when P's name is empty or only dots ("data/scenes/..png") or when the scene placed
// at (x, y) would reach past the largest int32 coordinate; false (logged) as well when a piece or the
// list was not written.
bool SplicePixelScene(const std::string& path, int32_t x, int32_t y, bool debug);

} // namespace worldgen
