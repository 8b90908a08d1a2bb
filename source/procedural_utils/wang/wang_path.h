#pragma once
// The wang path check: a layout is accepted only when a walker can get from its top edge to its bottom
// edge. The check clears a start area, searches a path through open pixels, settles the random blocks
// so that the path stays open, thins out limited spawn pixels and marks every pixel reachable from the
// start with alpha 0xFE.

#include "procedural_utils/biome/bitmap_noise.h"
#include "procedural_utils/biome/spawn_functions.h"

#include <cstdint>
#include <string>
#include <vector>

namespace worldgen {

// Open pixels: low 24 bits zero, or exactly the random-block colour.
constexpr uint32_t kRandomBlockColor = 0xFFEEFFC0u;
bool IsOpenPixel(uint32_t color);

// A run of open pixels in one row.
struct Opening
{
    int32_t x = 0;
    int32_t y = 0;
    int32_t length = 0;
};

struct PixelBounds
{
    int32_t min_x = 0;
    int32_t min_y = 0;
    int32_t max_x = 0;
    int32_t max_y = 0;
};

// Direction codes of the flood: 2 entered moving down, 3 up, 4 right, 5 left; 1 marks a traced path.
enum : int32_t { kPathMark = 1, kMovedDown = 2, kMovedUp = 3, kMovedRight = 4, kMovedLeft = 5 };

// Breadth-first over open pixels from the start, neighbours below, left, right, above; the mark grid
// takes the image's size, cleared, and each entered pixel's code. Returns the bounds of what it entered.
PixelBounds FloodFillEmptyPixels(const ColorImage& image, IntPair start, kuvo::CArray2D<int32_t>& marks);
// The maximal runs of open pixels in the start's row, from its x up to (not including) end_x.
std::vector<Opening> ScanEmptyRuns(const ColorImage& image, IntPair start, int32_t end_x);

struct WangPathSettings
{
    uint32_t world_seed = 0; // 0 is read as 1
    int32_t path_find_world_pos_min_x = 159;
    int32_t path_find_world_pos_max_x = 223;
    float random_block_chance = 0.5f;
    bool debug_wang = false;
    bool debug_wang_path = false;
};

// Changes the image in place; true when a path was found. extra_layer is the coal mine's extra image
// (packed colours) or null. rows is the wang script table's rows (the spawn limits).
bool CheckWangPath(ColorImage& image, const std::string& template_file, IntPair world_position,
                   const ColorImage* extra_layer, const std::vector<WangScriptRow>& rows,
                   const WangPathSettings& settings);

} // namespace worldgen
