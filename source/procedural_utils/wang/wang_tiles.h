#pragma once
// Herringbone wang layouts: a hand-drawn RGB template of wang tiles turned into a layout of any size by
// stb_herringbone_wang_tile, and the wang map of a wang-tile biome made from such a layout.
//
// The herringbone generator keeps file-static state, so every call into it runs under one lock. Its
// random numbers come from WangRandom: the calling thread's generator, reseeded from the caller's seed
// before each layout, so a layout depends on its seed alone, not on the thread or what ran before.

#include "procedural_utils/biome/bitmap_noise.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace worldgen {

// The largest layout, in short tile sides, that the generator's tables hold on each axis (templates of
// 10-pixel sides: 10240 layout pixels, more than any biome map needs).
constexpr int32_t kWangMaxLayoutTiles = 1024;

// The herringbone generator's random source: (unsigned)(draw × 2147483645) from the calling thread's
// generator, created on first use and seeded with the last wang seed.
unsigned int WangRandom();

// The seed that threads drawing for the first time seed their generator with; threads that already
// have one go on with it. The world generator sets it from the world seed before any layout.
void SetWangTileSeed(double seed);

// Template pixels: RGB bytes, 3 per pixel, rows from the top.
struct WangTemplate
{
    std::vector<uint8_t> pixels;
    int32_t width = 0;
    int32_t height = 0;
};

// True when the template's header and the frame it describes fit its pixels (the generator reads
// both unchecked).
bool IsUsableWangTemplate(const WangTemplate& pixels);

// Loads a template image with 3 channels; false (logged "Couldn't load wang template: " + file) when
// it cannot be read.
bool LoadWangTemplate(const std::string& file, WangTemplate& out);

// Generates width × (height + extra_rows) layout pixels, keeps the last height rows in the image (sized
// width × height) as packed colours with alpha 0xFF. The thread's generator is seeded with seed (0 read
// as 1). False, logged, when the template is missing or the generator refuses (the image then stays
// as it was).
bool GenerateWangImageFromPixels(const std::string& template_file, int32_t width, int32_t height,
                                 ColorImage& image, int32_t extra_rows, uint32_t seed,
                                 const WangTemplate& pixels);
bool GenerateWangImage(const std::string& template_file, int32_t width, int32_t height, ColorImage& image,
                       int32_t extra_rows, uint32_t seed);

// The wang map of a wang-tile biome: a width × height layout of the template seeded with the biome's
// seed, converted with the material lookup by wang colour and the script's spawn colours, holes filled.
// Logs "wang: " + file + " - couldn't load scripts" when the layout holds no spawn colour.
std::unique_ptr<BitmapNoise> CreateWangBitmapNoise(const std::string& template_file,
                                                   const std::string& script_file, int32_t width,
                                                   int32_t height, int32_t seed);

// [SECTION] Coal-mine marker blocks

// A rectangle with exclusive ends.
struct WangBlock
{
    int32_t x0 = 0;
    int32_t y0 = 0;
    int32_t x1 = 0;
    int32_t y1 = 0;
};

// Every pixel of colour 0xFFFF00FF, 0xFF8000FF or 0xFFFF0AFF marks a block whose top-left pixel is
// below-right of it, as wide and as high as the black run there (at most 10000 each); the block is
// filled white and appended to the list.
void FindCoalMineMarkerBlocks(ColorImage& image, std::vector<WangBlock>& blocks);
// Fills each rectangle, clipped to the image, with the colour.
void FillRects(ColorImage& image, const std::vector<WangBlock>& blocks, uint32_t color);

} // namespace worldgen
