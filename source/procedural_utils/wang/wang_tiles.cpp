/*
 * Compiles the herringbone generator into this unit and turns an RGB template into a layout of
 * packed colours, then into a biome's map. A template passes the header check, the calling
 * thread's generator is seeded, a tileset is built and a buffer filled, whose lower rows are
 * copied into the caller's image. Seeding and generation share one lock; decoding and copying stay
 * outside it. The marker functions work on a finished image and need neither.
 */
#include "procedural_utils/wang/wang_tiles.h"

#include "grid/cells/serialize_material.h"
#include "grid/core/world_utils.h"
#include "procedural_utils/biome/spawn_functions.h"
#include "utils/logger/logger.h"
#include "utils/random/seeded_random.h"
#include "zoru/image_file.h"

#include <algorithm>
#include <atomic>
#include <cstdlib>
#include <mutex>

#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wunused-function"
#pragma GCC diagnostic ignored "-Wsign-compare"
#pragma GCC diagnostic ignored "-Wmissing-field-initializers"
// These macros must stand before the include, because the implementation compiled here picks them
// up: its draws come from WangRandom and its tables are sized by kWangMaxLayoutTiles.
#define STB_HBWANG_RAND() (::worldgen::WangRandom())
#define STB_HBWANG_MAX_X ::worldgen::kWangMaxLayoutTiles
#define STB_HBWANG_MAX_Y ::worldgen::kWangMaxLayoutTiles
#define STB_HBWANG_STATIC
#define STB_HERRINGBONE_WANG_TILE_IMPLEMENTATION
#include <stb/stb_herringbone_wang_tile.h>
#pragma GCC diagnostic pop

namespace worldgen {

namespace {

constexpr uint32_t kWhite = 0xFFFFFFFFu;
constexpr int32_t kLongestBlockSide = 10000;

// Shared by all threads: a thread without a generator seeds its own from this value, and 0.0 is
// then read as 1.
std::atomic<double> gLastWangSeed{0.0};

// The generator's tables are file-static: one layout at a time.
std::mutex& HerringboneMutex()
{
    static std::mutex mutex;
    return mutex;
}

// Returned by reference so that WangRandom can install the generator it creates; null until the
// thread's first draw.
kuvo::RandomGenerator*& ThreadWangGenerator()
{
    thread_local kuvo::RandomGenerator* generator = nullptr;
    return generator;
}

void SeedThreadGenerator(uint32_t seed)
{
    const double value = seed == 0 ? 1.0 : static_cast<double>(seed);
    gLastWangSeed.store(value);
    WangRandom(); // makes the thread's generator when it has none
    // Seeding comes after the draw above, so that the draw takes nothing from the layout's
    // sequence.
    ThreadWangGenerator()->SetSeed(value);
}

// Colours are packed with red in the lowest byte, so 0xFF8000FF is red 255, green 0, blue 128;
// alpha must be 0xFF too.
bool IsMarkerColor(uint32_t c)
{
    return c == 0xFFFF00FFu || c == 0xFF8000FFu || c == 0xFFFF0AFFu;
}

// Alpha is ignored; a position outside the image counts as not black, which ends a run at the
// border.
bool IsBlack(const ColorImage& image, int32_t x, int32_t y)
{
    return image.IsValid(x, y) && (image.Get(x, y) & 0xFFFFFFu) == 0;
}

// The template's header (the last nine bytes of its first row) and the frame it describes must fit
// the image before the generator reads it: a file is outside input.
bool IsUsableTemplate(const WangTemplate& t)
{
    if (t.width < 3 || t.height < 1 || t.pixels.size() < static_cast<size_t>(t.width) * t.height * 3) {
        return false;
    }
    unsigned char header[9];
    for (int i = 0; i < 9; ++i) {
        // The header is read backwards from the row's end, and byte i is XORed with the low eight
        // bits of i * 55: for i = 5, 275 becomes 19.
        header[i] = t.pixels[static_cast<size_t>(t.width) * 3 - 1 - i] ^ static_cast<unsigned char>(i * 55);
    }
    stbhw_config c = {};
    // In an edge template byte 7 is the vertical variant count, which may not exceed 64, so 0xc0
    // (192) cannot be mistaken for one.
    c.is_corner = header[7] == 0xc0 ? 1 : 0;
    const int colours = c.is_corner ? 4 : 6;
    const int most = c.is_corner ? 4 : 8;
    for (int i = 0; i < colours; ++i) {
        c.num_color[i] = header[i];
        if (c.num_color[i] < 1 || c.num_color[i] > most) {
            return false;
        }
    }
    c.num_vary_x = header[c.is_corner ? 4 : 6];
    c.num_vary_y = header[c.is_corner ? 5 : 7];
    c.short_side_len = header[c.is_corner ? 6 : 8];
    if (c.num_vary_x < 1 || c.num_vary_x > 64 || c.num_vary_y < 1 || c.num_vary_y > 64 ||
        c.short_side_len < 1) {
        return false;
    }
    int w = 0;
    int h = 0;
    stbhw_get_template_size(&c, &w, &h);
    return w > 0 && h > 0 && w <= t.width && h <= t.height;
}

} // namespace

unsigned int WangRandom()
{
    kuvo::RandomGenerator*& generator = ThreadWangGenerator();
    if (generator == nullptr) {
        // This lives as long as the thread, so the pointer kept to it stays valid for later draws.
        thread_local kuvo::RandomGenerator storage;
        const double seed = gLastWangSeed.load();
        storage.SetSeed(seed == 0.0 ? 1.0 : seed);
        generator = &storage;
    }
    // The fraction is cut off: a draw of 0.5 gives 1073741822.
    return static_cast<unsigned int>(generator->Next() * 2147483645.0);
}

void SetWangTileSeed(double seed)
{
    gLastWangSeed.store(seed);
}

bool IsUsableWangTemplate(const WangTemplate& pixels)
{
    return IsUsableTemplate(pixels);
}

bool LoadWangTemplate(const std::string& file, WangTemplate& out)
{
    int width = 0;
    int height = 0;
    uint8_t* pixels = zoru::DecodeImageFile(*zoru::GetImageFileSystem(), file, &width, &height, nullptr, 3);
    if (pixels == nullptr) {
        logger_error << "Couldn't load wang template: " << file << "\n";
        return false;
    }
    // The pixels are copied so that the decoder's buffer can be freed here; a failed load returns
    // earlier and leaves out as it was.
    out.pixels.assign(pixels, pixels + static_cast<size_t>(width) * height * 3);
    out.width = width;
    out.height = height;
    std::free(pixels);
    return true;
}

bool GenerateWangImageFromPixels(const std::string& template_file, int32_t width, int32_t height,
                                 ColorImage& image, int32_t extra_rows, uint32_t seed,
                                 const WangTemplate& pixels)
{
    if (template_file.empty()) {
        return false;
    }
    if (pixels.pixels.empty()) {
        logger_error << "Couldn't load wang template: " << template_file << "\n";
        return false;
    }
    if (!IsUsableTemplate(pixels) || width < 1 || height < 1 || extra_rows < 0) {
        logger_error << "Wang template refused: " << template_file << "\n";
        return false;
    }
    const int32_t full_height = height + extra_rows;
    std::vector<uint8_t> layout(static_cast<size_t>(width) * full_height * 3);
    {
        // Held until the error text has been read, since the library keeps that in static state as
        // well.
        const std::lock_guard<std::mutex> lock(HerringboneMutex());
        SeedThreadGenerator(seed);
        stbhw_tileset tiles;
        std::vector<uint8_t> source = pixels.pixels; // the builder takes a writable buffer
        if (!stbhw_build_tileset_from_image(&tiles, source.data(), pixels.width * 3, pixels.width,
                                            pixels.height)) {
            logger_error << "Wang template refused: " << template_file << " - " << stbhw_get_last_error()
                         << "\n";
            return false;
        }
        const int ok = stbhw_generate_image(&tiles, nullptr, layout.data(), width * 3, width, full_height);
        stbhw_free_tileset(&tiles);
        if (!ok) {
            logger_error << "Wang layout failed: " << template_file << " - " << stbhw_get_last_error()
                         << "\n";
            return false;
        }
    }
    image.SetSize(width, height);
    for (int32_t y = 0; y < height; ++y) {
        for (int32_t x = 0; x < width; ++x) {
            // Skips the top extra_rows: with 4 of them, image row 0 is layout row 4. Bytes 10, 20,
            // 30 become 0xFF1E140A.
            const uint8_t* p = &layout[(static_cast<size_t>(y + extra_rows) * width + x) * 3];
            image.GetData()[x + y * width] = p[0] | p[1] << 8 | p[2] << 16 | 0xFF000000u;
        }
    }
    return true;
}

bool GenerateWangImage(const std::string& template_file, int32_t width, int32_t height, ColorImage& image,
                       int32_t extra_rows, uint32_t seed)
{
    if (template_file.empty()) {
        return false;
    }
    WangTemplate pixels;
    if (!LoadWangTemplate(template_file, pixels)) {
        return false;
    }
    return GenerateWangImageFromPixels(template_file, width, height, image, extra_rows, seed, pixels);
}

std::unique_ptr<BitmapNoise> CreateWangBitmapNoise(const std::string& template_file,
                                                   const std::string& script_file, int32_t width,
                                                   int32_t height, int32_t seed)
{
    ColorImage layout(width, height);
    // Seeded with the biome's seed, so the map never depends on what the thread generated before.
    GenerateWangImage(template_file, width, height, layout, 4, static_cast<uint32_t>(seed));
    const ISpawnFunctions* functions = GetSpawnFunctions(script_file);
    auto map = std::make_unique<BitmapNoise>(seed);
    // Both lookups must be in place before LoadFromImage converts the layout; without a registry
    // the material lookup is left unset.
    if (grid::GetMaterialRegistry() != nullptr) {
        map->mColorToMaterial = [](uint32_t c) { return grid::GetMaterialByWangColor(c); };
    }
    map->mColorToScript = BindColorToScript(functions, &ISpawnFunctions::FindSpawnFunctionByColor);
    map->LoadFromImage(layout, true, true);
    map->mName = template_file;
    if (!template_file.empty() && !HasStorage(map->mScripts)) {
        logger << "wang: " << template_file << " - couldn't load scripts"
               << "\n";
    }
    return map;
}

// The scan goes row by row and paints a block before moving on, so a marker inside an earlier
// block is overwritten and yields none of its own.
void FindCoalMineMarkerBlocks(ColorImage& image, std::vector<WangBlock>& blocks)
{
    for (int32_t y = 0; y < image.GetHeight(); ++y) {
        for (int32_t x = 0; x < image.GetWidth(); ++x) {
            if (!IsMarkerColor(image.Get(x, y))) {
                continue;
            }
            // The block starts empty and stays so, yet is still listed, when the pixel below-right
            // is not black. A marker at (10, 20) with black at x 11 to 14 in row 21 and y 21 to 23
            // in column 11 gives {11, 21, 15, 24}.
            WangBlock block{x + 1, y + 1, x + 1, y + 1};
            while (block.x1 - block.x0 < kLongestBlockSide && IsBlack(image, block.x1, block.y0)) {
                ++block.x1;
            }
            while (block.y1 - block.y0 < kLongestBlockSide && IsBlack(image, block.x0, block.y1)) {
                ++block.y1;
            }
            FillRects(image, {block}, kWhite);
            blocks.push_back(block);
        }
    }
}

void FillRects(ColorImage& image, const std::vector<WangBlock>& blocks, uint32_t color)
{
    for (const WangBlock& b : blocks) {
        // Clipping the limits first keeps the index in range and turns a rectangle outside the
        // image into an empty loop.
        for (int32_t y = std::max(b.y0, 0); y < std::min(b.y1, image.GetHeight()); ++y) {
            for (int32_t x = std::max(b.x0, 0); x < std::min(b.x1, image.GetWidth()); ++x) {
                image.GetData()[x + y * image.GetWidth()] = color;
            }
        }
    }
}

} // namespace worldgen
