// Draws our biome map and the chunk of the bitmap biome.
//
// The map is 8 tiles wide and 6 high; the biome list puts world y = 0 at row 2 and x = 0 at column 4.
// Rows 0 and 1 are the hills (the surface and the sky above it); below them the hills go on, with a
// three-row block of caverns (the wang-tile biome) in columns 2 to 5 and one tile of ruins (the bitmap
// biome) in column 6, row 3.
//
// The ruins are a 512 x 512 chunk: brick walls of a few rooms in rock, with sand on the floors and a
// coal seam, in the materials' wang colours; open space is left transparent (no material).
//
// The underground's backdrop is a seamless tile of dark rock that the chunks below the surface lay behind
// their cells (the biomes' background image), so that an open space in the rock shows rock further back,
// darker than the cells in front.
#include "utils/random/random.h"

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <stb/stb_image_write.h>
#include <string>
#include <vector>

namespace {

struct Rgba
{
    uint8_t r, g, b, a;
};

// The map colours of data/biome/_biomes_all.xml (AARRGGBB there).
constexpr Rgba kHills{0x48, 0xa0, 0x40, 0xff};
constexpr Rgba kCaverns{0x70, 0x50, 0x30, 0xff};
constexpr Rgba kRuins{0xa0, 0xa0, 0xa0, 0xff};

// Wang colours of data/materials.xml.
constexpr Rgba kOpen{0, 0, 0, 0};
constexpr Rgba kRock{0x5a, 0x50, 0x48, 0xff};
constexpr Rgba kBrick{0xa0, 0x4a, 0x32, 0xff};
constexpr Rgba kSand{0xe0, 0xc0, 0x80, 0xff};
constexpr Rgba kCoal{0x1c, 0x18, 0x14, 0xff};

constexpr int kMapWidth = 8;
constexpr int kMapHeight = 6;
constexpr int kChunk = 512;

class Image
{
public:
    Image(int width, int height, Rgba fill) : mWidth(width), mHeight(height), mPixels(width * height, fill) {}
    void Set(int x, int y, Rgba c)
    {
        if (x >= 0 && y >= 0 && x < mWidth && y < mHeight) {
            mPixels[x + y * mWidth] = c;
        }
    }
    void Fill(int x0, int y0, int x1, int y1, Rgba c)
    {
        for (int y = y0; y < y1; ++y) {
            for (int x = x0; x < x1; ++x) {
                Set(x, y, c);
            }
        }
    }
    // Paints only where the image holds the colour `only`.
    void Replace(int x0, int y0, int x1, int y1, Rgba only, Rgba c)
    {
        for (int y = std::max(y0, 0); y < std::min(y1, mHeight); ++y) {
            for (int x = std::max(x0, 0); x < std::min(x1, mWidth); ++x) {
                Rgba& p = mPixels[x + y * mWidth];
                if (p.r == only.r && p.g == only.g && p.b == only.b && p.a == only.a) {
                    p = c;
                }
            }
        }
    }
    bool Save(const std::string& file) const
    {
        return stbi_write_png(file.c_str(), mWidth, mHeight, 4, mPixels.data(), mWidth * 4) != 0;
    }

private:
    int mWidth;
    int mHeight;
    std::vector<Rgba> mPixels;
};

Image DrawMap()
{
    Image map(kMapWidth, kMapHeight, kHills);
    map.Fill(2, 2, 6, 5, kCaverns);
    map.Set(6, 3, kRuins);
    return map;
}

// A room: brick walls 6 cells thick around open space, sand heaped on its floor.
void DrawRoom(Image& chunk, kuvo::RandomGenerator& random, int x0, int y0, int x1, int y1)
{
    chunk.Fill(x0, y0, x1, y1, kBrick);
    chunk.Fill(x0 + 6, y0 + 6, x1 - 6, y1 - 6, kOpen);
    for (int x = x0 + 6; x < x1 - 6; ++x) {
        const int heap = 2 + static_cast<int>(random.Next() * 6.0);
        chunk.Fill(x, y1 - 6 - heap, x + 1, y1 - 6, kSand);
    }
    // Doors left and right.
    chunk.Fill(x0, y1 - 40, x0 + 6, y1 - 6, kOpen);
    chunk.Fill(x1 - 6, y1 - 40, x1, y1 - 6, kOpen);
}

Image DrawRuins()
{
    Image chunk(kChunk, kChunk, kRock);
    kuvo::RandomGenerator random;
    random.SetSeed(4711.0);
    DrawRoom(chunk, random, 40, 40, 240, 200);
    DrawRoom(chunk, random, 272, 60, 472, 220);
    DrawRoom(chunk, random, 120, 280, 400, 460);
    // A corridor joining the rooms, and a coal seam through the rock.
    chunk.Fill(234, 160, 278, 194, kOpen);
    chunk.Fill(200, 194, 240, 300, kOpen);
    for (int x = 0; x < kChunk; ++x) {
        const int y = 250 + static_cast<int>(12.0 * random.Next()) + x / 16;
        chunk.Replace(x, y, x + 1, y + 5, kRock, kCoal);
    }
    return chunk;
}

constexpr int kBackdrop = 128;

// Smooth noise of a period that divides the tile, so that the tile's edges meet.
class WrappedNoise
{
public:
    WrappedNoise(kuvo::RandomGenerator& random, int period) : mPeriod(period), mValues(period * period)
    {
        for (float& v : mValues) {
            v = static_cast<float>(random.Next());
        }
    }
    float At(int x, int y) const
    {
        const float cell = static_cast<float>(kBackdrop) / static_cast<float>(mPeriod);
        const float fx = static_cast<float>(x) / cell;
        const float fy = static_cast<float>(y) / cell;
        const int x0 = static_cast<int>(fx);
        const int y0 = static_cast<int>(fy);
        const float tx = Smooth(fx - static_cast<float>(x0));
        const float ty = Smooth(fy - static_cast<float>(y0));
        const float top = Lerp(Value(x0, y0), Value(x0 + 1, y0), tx);
        const float bottom = Lerp(Value(x0, y0 + 1), Value(x0 + 1, y0 + 1), tx);
        return Lerp(top, bottom, ty);
    }

private:
    static float Smooth(float t) { return t * t * (3.0f - 2.0f * t); }
    static float Lerp(float a, float b, float t) { return a + (b - a) * t; }
    float Value(int x, int y) const { return mValues[(x % mPeriod) + (y % mPeriod) * mPeriod]; }

    int mPeriod;
    std::vector<float> mValues;
};

uint8_t Channel(float value)
{
    return static_cast<uint8_t>(std::clamp(value, 0.0f, 255.0f));
}

Image DrawBackdrop()
{
    kuvo::RandomGenerator random;
    random.SetSeed(2027.0);
    const WrappedNoise coarse(random, 4);
    const WrappedNoise fine(random, 16);
    Image tile(kBackdrop, kBackdrop, kOpen);
    for (int y = 0; y < kBackdrop; ++y) {
        for (int x = 0; x < kBackdrop; ++x) {
            const float shade = 0.55f * coarse.At(x, y) + 0.35f * fine.At(x, y) +
                                0.1f * static_cast<float>(random.Next());
            const float light = 26.0f + 26.0f * shade;
            tile.Set(x, y, {Channel(light * 1.12f), Channel(light), Channel(light * 0.9f), 0xff});
        }
    }
    return tile;
}

} // namespace

int main(int argc, char** argv)
{
    if (argc != 2) {
        std::fprintf(stderr, "usage: make_biome_map <data folder>\n");
        return 2;
    }
    const std::filesystem::path folder = std::filesystem::path(argv[1]) / "biome_impl";
    std::filesystem::create_directories(folder);
    const bool saved = DrawMap().Save((folder / "biome_map.png").string()) &&
                       DrawRuins().Save((folder / "ruins.png").string()) &&
                       DrawBackdrop().Save((folder / "underground_background.png").string());
    if (!saved) {
        std::fprintf(stderr, "make_biome_map: could not write into %s\n", folder.string().c_str());
        return 1;
    }
    return 0;
}
