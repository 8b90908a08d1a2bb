/*
 * Holds free-standing helpers on int images, material colours, noise, distances and bit strings,
 * most of them plain functions of their arguments. State between calls lives in three caches and
 * one shared map: image masks by file name, a palette's last hit, each thread's last colour
 * lookup, and the overrides of the pixel scenes. Colour lookups compare the low 24 bits, so alpha
 * does not affect a match there. The image writers fill a pixel buffer in memory first and then
 * hand it to SDL or to zoru::SaveImage.
 */
#include "grid/core/world_utils.h"

#include "grid/cells/cell_data.h"
#include "grid/cells/cell_factory.h"
#include "grid/cells/serialize_material.h"
#include "utils/logger/logger.h"
#include "utils/random/random.h"
#include "zoru/image_file.h"
#include "zoru/iplatform.h"
#include "zoru/itexture.h"

#include <SDL.h>
#include <algorithm>
#include <cmath>

namespace grid {

namespace {

int32_t& Pixel(IntImage& image, int32_t x, int32_t y)
{
    // Row-major index with no bounds test: the caller must have checked x and y against this very
    // image.
    return image.GetData()[x + y * image.GetWidth()];
}

using Vec2f = kuvo::math::CVector2<float>;

// The point of segment a-b nearest to p: the projection onto the line, clamped to the ends.
Vec2f ClosestPointOnSegmentOf(Vec2f a, Vec2f b, Vec2f p, float length)
{
    // Dividing by the length makes d a unit vector, so g is the distance along the segment in the
    // same unit as length. For a = (0, 0), b = (10, 0), p = (4, 3), g is 4 and the result is (4,
    // 0). When both ends coincide the division is skipped, d and g stay zero, and the last return
    // yields a.
    Vec2f d(b.x - a.x, b.y - a.y);
    if (length != 0.0f) {
        d = d / length;
    }
    const float g = d.x * (p.x - a.x) + d.y * (p.y - a.y);
    if (g < 0.0f) {
        return a;
    }
    if (g > length) {
        return b;
    }
    return Vec2f(a.x + g * d.x, a.y + g * d.y);
}

// Channel value v (nominally 0..1) as its byte; values outside the range are held at its ends.
uint32_t ChannelByte(float v)
{
    // Clamping comes before the cast because a negative or too large float has no defined
    // conversion to an integer. The cast cuts the fraction off: 0.5 gives 127.5 and so 127.
    return static_cast<uint32_t>(std::clamp(v * 255.0f, 0.0f, 255.0f));
}

// Cell colour form: alpha top, red lowest.
uint32_t OpaqueColor(float red, float green, float blue)
{
    return 0xFF000000u | (ChannelByte(red) << 16) | (ChannelByte(green) << 8) | ChannelByte(blue);
}

// One remembered lookup. The registry pointer is part of the key, so an answer from one registry
// is not given for another.
struct WangColorCache
{
    const CellFactory* registry = nullptr;
    uint32_t color = 0;
    int32_t material = -1;
};

} // namespace

// Counts while scanning and replaces the best only on a strictly higher count, so a later tie
// changes nothing. For 3, 5, 5, 3 the 5 reaches two first and stays the result when the 3 catches
// up.
int16_t MostFrequentValue(const int16_t* values, int32_t count)
{
    std::map<int16_t, int32_t> counts;
    int16_t best = 0;
    int32_t best_count = -1;
    for (int32_t i = 0; i < count; ++i) {
        if (values[i] == 0) {
            continue;
        }
        const int32_t seen = ++counts[values[i]];
        if (seen > best_count) {
            best = values[i];
            best_count = seen;
        }
    }
    return best;
}

// Breadth-first fill. Since the region is zeroed in source, calling again from other starts
// separates the regions one by one. The target is written at the source's coordinates without a
// bounds test, so it must cover them; count is added to, not reset.
void ExtractConnectedRegion(IntImage& source, IntPoint start, IntImage& target, int32_t& count,
                            kuvo::CArray2D<uint8_t>& visited)
{
    if (!source.IsInside(start.x, start.y) || source.Get(start.x, start.y) == 0) {
        return;
    }
    std::vector<IntPoint> list{start};
    visited.GetData()[start.x + start.y * visited.GetWidth()] = 1;
    // The list grows inside this loop, so it is walked by index and each point is copied out:
    // push_back may move the storage and would invalidate an iterator or reference.
    for (size_t i = 0; i < list.size(); ++i) {
        const IntPoint p = list[i];
        Pixel(target, p.x, p.y) = source.Get(p.x, p.y);
        Pixel(source, p.x, p.y) = 0;
        ++count;
        const IntPoint neighbours[4] = {{p.x - 1, p.y}, {p.x, p.y - 1}, {p.x + 1, p.y}, {p.x, p.y + 1}};
        for (const IntPoint& n : neighbours) {
            uint8_t* seen =
                source.IsInside(n.x, n.y) ? &visited.GetData()[n.x + n.y * visited.GetWidth()] : nullptr;
            // A cell is marked when queued, not when processed. In a 2 x 2 block both (1, 0) and
            // (0, 1) reach (1, 1), and the mark keeps it from being queued and counted twice.
            if (seen && source.Get(n.x, n.y) != 0 && *seen == 0) {
                *seen = 1;
                list.push_back(n);
            }
        }
    }
}

// Searches every entry in turn, as the map is ordered by key and not by value. A result of 0 can
// also mean that key 0 holds the value.
int32_t FindKeyOfValue(const std::map<int32_t, int32_t>& map, int32_t value)
{
    const auto found =
        std::find_if(map.begin(), map.end(), [value](const auto& entry) { return entry.second == value; });
    return found == map.end() ? 0 : found->first;
}

const IntImage& GetCachedImageMask(const std::string& file_name)
{
    // Entries of a std::map stay in place when others are added, so references returned earlier
    // remain valid as more masks are loaded.
    static std::map<std::string, IntImage> cache;
    const auto found = cache.find(file_name);
    if (found != cache.end()) {
        return found->second;
    }
    kuvo::CArray2D<uint32_t> pixels;
    IntImage mask;
    // A file that fails to load leaves the mask default-constructed, and that mask is cached too:
    // later calls with the name do not try the file again.
    if (zoru::LoadImage(file_name, pixels, true)) {
        mask = IntImage(pixels.GetWidth(), pixels.GetHeight());
        for (int32_t i = 0; i < pixels.GetSize(); ++i) {
            mask.GetData()[i] = pixels.GetData()[i] == 0 ? -1 : 0;
        }
    }
    return cache.emplace(file_name, std::move(mask)).first->second;
}

bool SaveImageAsBmp(const std::string& file_name, const IntImage& image,
                    const std::map<int32_t, int32_t>* value_map)
{
    SDL_Surface* surface =
        SDL_CreateRGBSurface(0, image.GetWidth(), image.GetHeight(), 32, 0xFF, 0xFF00, 0xFF0000, 0xFF000000);
    SDL_Surface* converted =
        surface ? SDL_ConvertSurfaceFormat(surface, SDL_PIXELFORMAT_ABGR8888, 0) : nullptr;
    // Only the converted copy is written to. SDL ignores a null surface here, so a failed creation
    // needs no case of its own.
    SDL_FreeSurface(surface);
    if (!converted) {
        return false;
    }
    for (int32_t y = 0; y < image.GetHeight(); ++y) {
        // Rows are stepped by pitch, which counts bytes and may exceed four times the width.
        auto* row =
            reinterpret_cast<uint32_t*>(static_cast<uint8_t*>(converted->pixels) + y * converted->pitch);
        for (int32_t x = 0; x < image.GetWidth(); ++x) {
            const int32_t value = image.Get(x, y);
            row[x] = static_cast<uint32_t>(value_map ? FindKeyOfValue(*value_map, value) : value);
        }
    }
    SDL_RWops* file = SDL_RWFromFile(file_name.c_str(), "wb");
    // The last argument makes SDL close the file, so it must not be closed again here.
    const bool saved = file && SDL_SaveBMP_RW(converted, file, 1) == 0;
    SDL_FreeSurface(converted);
    return saved;
}

int32_t ColorPalette::IndexOf(uint32_t color)
{
    const uint32_t rgb = color & 0xFFFFFFu;
    // An index of -1 marks the cache as empty; without that test a first query for colour 0 would
    // match the initial cached colour. Misses are not cached and search the whole palette each
    // time.
    if (mCachedIndex >= 0 && mCachedColor == rgb) {
        return mCachedIndex;
    }
    for (size_t i = 0; i < mColors.size(); ++i) {
        if ((mColors[i] & 0xFFFFFFu) == rgb) {
            mCachedColor = rgb;
            mCachedIndex = static_cast<int32_t>(i);
            return mCachedIndex;
        }
    }
    return 0;
}

int32_t GetMaterialByWangColor(uint32_t color)
{
    // World generation asks from several threads at once, mostly for the colour it asked last.
    thread_local WangColorCache cache;
    const CellFactory* registry = GetMaterialRegistry();
    // The colour is masked before the comparison, so 0xFF102030 and 0x00102030 share one cached
    // answer.
    color &= 0xFFFFFFu;
    if (cache.registry == registry && cache.color == color) {
        return cache.material;
    }
    cache = {registry, color, registry->GetTypeByWangColor(color)};
    return cache.material;
}

int32_t WangColorMaterialMap::GetMaterial(uint32_t color) const
{
    // Keys of the overrides must have their top byte clear, since a key with alpha bits would
    // never equal the masked colour.
    const auto found = mOverrides.find(color & 0xFFFFFFu);
    if (found != mOverrides.end()) {
        return found->second;
    }
    return mCellFactory ? mCellFactory->GetTypeByWangColor(color) : -1;
}

WangColorMaterialMap& GetPixelSceneColorMap()
{
    // Starts with no factory and no overrides, so every colour gives -1 until one of them is
    // filled in.
    static WangColorMaterialMap map;
    return map;
}

int32_t GetPixelSceneMaterialByColor(uint32_t color)
{
    return GetPixelSceneColorMap().GetMaterial(color);
}

float FractalNoise4(NoiseOfKindFunction noise, int32_t kind, float x, float y)
{
    static const float kSin1 = 0.841471f;
    static const float kCos1 = 0.540302f;
    const auto rotate = [](float& px, float& py, float scale) {
        // Both results are computed from the old coordinates before either is stored. The matrix
        // keeps lengths, so scale alone sets the frequency; the steps build on each other, giving
        // factors of about 2.02, 4.71 and 9.46.
        const float rx = kSin1 * px + kCos1 * py;
        const float ry = kCos1 * px - kSin1 * py;
        px = rx * scale;
        py = ry * scale;
    };
    const float f0 = noise(kind, x, y);
    rotate(x, y, 2.02f);
    const float f1 = noise(kind, x, y);
    rotate(x, y, 2.33f);
    const float f2 = noise(kind, x, y);
    rotate(x, y, 2.01f);
    const float f3 = noise(kind, x, y);
    // The weights add up to 0.9375, and dividing by that keeps the range of the noise: four
    // octaves of 1 give 1.
    return (0.5f * f0 + 0.25f * f1 + 0.125f * f2 + 0.0625f * f3) / 0.9375f;
}

kuvo::math::CVector2<float> NoiseMapToWorld(float x, float y, double offset_x, double offset_y)
{
    // The sum is done in double and narrowed last, so a large offset costs little precision. With
    // x = 3 and an offset of 100 the result is -70.5.
    return {static_cast<float>(x * 10.0 - 0.5 - offset_x), static_cast<float>(y * 10.0 - 0.5 - offset_y)};
}

// Rejection sampling: r is the candidate and s decides whether it is kept, so a try takes two
// draws and the total taken from the generator varies. After 100 refused tries one plain, unbiased
// draw is returned.
float RandomBiasedFraction(float target, float sharpness, float baseline, kuvo::RandomGenerator& generator)
{
    for (int tries = 0; tries < 100; ++tries) {
        const float r = static_cast<float>(generator.Next());
        const float s = static_cast<float>(generator.Next());
        const float d = std::fabs(r - target);
        if ((1.0f - d) * baseline > s) {
            return r;
        }
        // The sine peaks where r equals target and falls to about zero half a unit away. With
        // target 0.5 and sharpness 1, r = 0.75 passes for s up to about 0.71. The limit on d keeps
        // the sine from going negative, which pow could not raise to a fractional power.
        if (d < 0.5f && std::pow(std::sin((0.5f - target + r) * 3.1415f), sharpness) >= s) {
            return r;
        }
    }
    return static_cast<float>(generator.Next());
}

std::string ToRomanNumeral(int32_t n)
{
    static const char* const kNumerals[] = {"I",    "II",  "III",  "IV",    "V",   "VI",   "VII",
                                            "VIII", "IX",  "X",    "XI",    "XII", "XIII", "XIV",
                                            "XV",   "XVI", "XVII", "XVIII", "XIX", "XX"};
    return n >= 1 && n <= 20 ? kNumerals[n - 1] : "";
}

float PointDistance(IntPoint a, IntPoint b)
{
    const float dx = static_cast<float>(a.x - b.x);
    const float dy = static_cast<float>(a.y - b.y);
    return std::sqrt(dx * dx + dy * dy);
}

float PointDistanceSquared(kuvo::math::CVector2<float> a, kuvo::math::CVector2<float> b)
{
    const float dx = a.x - b.x;
    const float dy = a.y - b.y;
    return dx * dx + dy * dy;
}

float SegmentDistanceSquared(IntPoint a, IntPoint b, IntPoint p)
{
    const Vec2f fa(static_cast<float>(a.x), static_cast<float>(a.y));
    const Vec2f fb(static_cast<float>(b.x), static_cast<float>(b.y));
    const Vec2f fp(static_cast<float>(p.x), static_cast<float>(p.y));
    const double dx = fb.x - fa.x;
    const double dy = fb.y - fa.y;
    const float length = static_cast<float>(std::sqrt(dx * dx + dy * dy));
    // For a = (0, 0), b = (10, 0), p = (13, 4) the nearest point is clamped to b, giving 9 + 16 =
    // 25.
    return PointDistanceSquared(fp, ClosestPointOnSegmentOf(fa, fb, fp, length));
}

float SegmentDistanceSquared(Vec2f a, Vec2f b, Vec2f p)
{
    const float dx = b.x - a.x;
    const float dy = b.y - a.y;
    return PointDistanceSquared(p, ClosestPointOnSegmentOf(a, b, p, std::sqrt(dx * dx + dy * dy)));
}

std::array<float, 4> IntVec4ToFloat(int32_t a, int32_t b, int32_t c, int32_t d)
{
    return {static_cast<float>(a), static_cast<float>(b), static_cast<float>(c), static_cast<float>(d)};
}

char CharToLowerAt(const std::string& text, size_t position)
{
    if (position >= text.size()) {
        return 0;
    }
    const char c = text[position];
    return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
}

// The text fills the number from the top: "101" sets bits 63 and 61. Any character other than '1'
// still takes up a position, so line breaks in the rows of LogBitRows64 must be removed before
// parsing them.
uint64_t ParseBitString64(const std::string& text)
{
    uint64_t bits = 0;
    const size_t count = std::min<size_t>(text.size(), 64);
    for (size_t i = 0; i < count; ++i) {
        if (text[i] == '1') {
            bits |= uint64_t{1} << (63 - i);
        }
    }
    return bits;
}

void LogBitRows64(uint64_t bits)
{
    std::string text;
    for (int i = 63; i >= 0; --i) {
        text += ((bits >> i) & 1u) != 0 ? '1' : '0';
        if (i % 8 == 0) {
            text += '\n';
        }
    }
    logger << text << "\n";
}

std::unique_ptr<IntImage> TextureToSwappedArray(zoru::ITexture& texture)
{
    const uint8_t* pixels = texture.GetRawPixelData();
    if (!pixels) {
        return nullptr;
    }
    // The kept pixels have the data size, which differs from the external size when scaled.
    const int32_t width = texture.GetDataWidth();
    const int32_t height = texture.GetDataHeight();
    auto image = std::make_unique<IntImage>(width, height);
    for (int32_t i = 0; i < width * height; ++i) {
        const uint8_t* p = pixels + 4 * static_cast<size_t>(i);
        // Assembled byte by byte, so the result does not depend on the machine's byte order: bytes
        // 11 22 33 FF become 0xFF112233.
        const uint32_t swapped =
            (uint32_t{p[3]} << 24) | (uint32_t{p[0]} << 16) | (uint32_t{p[1]} << 8) | p[2];
        image->GetData()[i] = static_cast<int32_t>(swapped);
    }
    return image;
}

void SaveNoiseBitmap(const kuvo::CArray2D<float>* noise, const kuvo::CArray2D<uint8_t>* mask,
                     const kuvo::CArray2D<uint16_t>* materials, const std::string& name)
{
    if (!noise || noise->GetWidth() <= 0 || noise->GetHeight() <= 0) {
        return;
    }
    kuvo::CArray2D<uint32_t> image(noise->GetWidth(), noise->GetHeight());
    for (int32_t y = 0; y < image.GetHeight(); ++y) {
        for (int32_t x = 0; x < image.GetWidth(); ++x) {
            const float a = noise->Get(x, y);
            const bool masked = mask && mask->IsInside(x, y) && mask->Get(x, y) != 0;
            image.GetData()[x + y * image.GetWidth()] =
                masked ? OpaqueColor(0.0f, 1.0f, a) : OpaqueColor(a, a, a);
        }
    }
    // Saved before the material pass, which paints over the same buffer. Pixels outside the
    // material map therefore keep their noise colour in the second image.
    zoru::SaveImage(name, image);
    const CellFactory* registry = GetMaterialRegistry();
    for (int32_t y = 0; materials && y < image.GetHeight(); ++y) {
        for (int32_t x = 0; x < image.GetWidth(); ++x) {
            if (!materials->IsInside(x, y)) {
                continue;
            }
            const int32_t value = materials->Get(x, y);
            // Stored values are one above the material id, so 1 looks up material 0, and 0 is left
            // to mean no material.
            const CellData* data = value != 0 ? registry->GetCellData(value - 1) : nullptr;
            image.GetData()[x + y * image.GetWidth()] = data ? data->wang_color : 0u;
        }
    }
    zoru::SaveImage(name + "_materials", image);
}

void DumpMaskImageEarly(const uint8_t* bytes, int32_t n)
{
    zoru::IPlatform* platform = zoru::IPlatform::Instance();
    // Without a platform the frame counts as 0, which the range test below turns away. Otherwise
    // bytes must hold n * n entries.
    const int32_t frame = platform ? platform->GetFrameNum() : 0;
    if (frame < 11 || frame > 14 || n <= 0) {
        return;
    }
    kuvo::CArray2D<uint32_t> image(n, n);
    for (int32_t i = 0; i < n * n; ++i) {
        image.GetData()[i] = bytes[i] != 0 ? 0xFFFF0000u : 0xFFFFFFFFu;
    }
    zoru::SaveImage(std::to_string(frame) + ".png", image);
}

} // namespace grid
