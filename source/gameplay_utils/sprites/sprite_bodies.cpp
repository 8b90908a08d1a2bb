#include "gameplay_utils/sprites/sprite_bodies.h"

#include "game_utils/actionscript/sprite.h"
#include "grid/cells/cell_factory.h"
#include "grid/world/grid_world.h"
#include "zoru/texture_cache.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <utility>
#include <vector>

namespace {

constexpr float kPi = 3.14159265358979f;

// The sprite's own pixels, or those its texture file holds when the sprite kept none.
const kuvo::CArray2D<uint32_t>* SourceImage(as::Sprite& sprite,
                                            std::shared_ptr<const kuvo::CArray2D<uint32_t>>& keep)
{
    if (sprite.image_data) {
        return sprite.image_data.get();
    }
    if (sprite.GetFilename().empty()) {
        return nullptr;
    }
    keep = zoru::GetCachedImage(sprite.GetFilename(), true);
    return keep.get();
}

uint32_t Tint(uint32_t pixel, const std::vector<float>& color)
{
    if (pixel == 0 || color.size() < 4) {
        return pixel;
    }
    uint32_t out = 0;
    for (int channel = 0; channel < 4; ++channel) {
        const float value =
            static_cast<float>((pixel >> (8 * channel)) & 0xffu) * std::clamp(color[channel], 0.0f, 1.0f);
        out |= (static_cast<uint32_t>(value + 0.5f) & 0xffu) << (8 * channel);
    }
    return out;
}

// A pixel shows when its alpha is not 0; a faint one tinted to alpha 0 keeps its colour bytes.
bool Shows(uint32_t pixel)
{
    return (pixel >> 24) != 0;
}

} // namespace

SpritePixels RenderSpritePixels(as::Sprite& sprite)
{
    return RenderSpritePixels(sprite, sprite.xform);
}

SpritePixels RenderSpritePixels(as::Sprite& sprite, const kuvo::math::CXForm<float>& xform)
{
    SpritePixels out;
    std::shared_ptr<const kuvo::CArray2D<uint32_t>> keep;
    const kuvo::CArray2D<uint32_t>* image = SourceImage(sprite, keep);
    if (!image || image->GetWidth() < 1 || image->GetHeight() < 1) {
        return out;
    }
    const float rx = sprite.source_rect ? sprite.source_rect->x : 0.0f;
    const float ry = sprite.source_rect ? sprite.source_rect->y : 0.0f;
    const float rw = sprite.source_rect ? sprite.source_rect->w : static_cast<float>(image->GetWidth());
    const float rh = sprite.source_rect ? sprite.source_rect->h : static_cast<float>(image->GetHeight());
    const float sx = xform.scale.x;
    const float sy = xform.scale.y;
    const int32_t w = static_cast<int32_t>(std::lround(rw * std::fabs(sx)));
    const int32_t h = static_cast<int32_t>(std::lround(rh * std::fabs(sy)));
    if (w < 1 || h < 1 || w > 4096 || h > 4096) {
        return out;
    }
    out.pixels = kuvo::CArray2D<uint32_t>(w, h);
    for (int32_t y = 0; y < h; ++y) {
        for (int32_t x = 0; x < w; ++x) {
            const int32_t lx = sx < 0.0f ? w - 1 - x : x;
            const int32_t ly = sy < 0.0f ? h - 1 - y : y;
            const int32_t ix =
                static_cast<int32_t>(rx) + static_cast<int32_t>(static_cast<float>(lx) / std::fabs(sx));
            const int32_t iy =
                static_cast<int32_t>(ry) + static_cast<int32_t>(static_cast<float>(ly) / std::fabs(sy));
            uint32_t pixel = 0;
            if (ix >= 0 && iy >= 0 && ix < image->GetWidth() && iy < image->GetHeight()) {
                pixel = image->GetData()[ix + iy * image->GetWidth()];
            }
            out.pixels.GetData()[x + y * w] = Tint(pixel, sprite.color);
        }
    }
    // The sprite's position is its centre offset; mirrored, that offset counts from the other edge.
    const float ax = (sx < 0.0f ? rw - sprite.centre_offset.x : sprite.centre_offset.x) * std::fabs(sx);
    const float ay = (sy < 0.0f ? rh - sprite.centre_offset.y : sprite.centre_offset.y) * std::fabs(sy);
    const float degrees = std::round(std::atan2(xform.rotation.ex.y, xform.rotation.ex.x) * 180.0f / kPi);
    out.angle = degrees * kPi / 180.0f;
    const float c = std::cos(out.angle);
    const float s = std::sin(out.angle);
    out.x = static_cast<int32_t>(std::lround(xform.position.x - (c * ax - s * ay)));
    out.y = static_cast<int32_t>(std::lround(xform.position.y - (s * ax + c * ay)));
    return out;
}

SpritePixels RenderTurnedSpritePixels(as::Sprite& sprite)
{
    return RenderTurnedSpritePixels(sprite, sprite.xform);
}

SpritePixels RenderTurnedSpritePixels(as::Sprite& sprite, const kuvo::math::CXForm<float>& xform)
{
    SpritePixels upright = RenderSpritePixels(sprite, xform);
    const int32_t w = upright.pixels.GetWidth();
    const int32_t h = upright.pixels.GetHeight();
    if (upright.angle == 0.0f || w < 1 || h < 1) {
        return upright;
    }
    const float c = std::cos(upright.angle);
    const float s = std::sin(upright.angle);
    // The turned corners about the upright image's top-left one. A hair off each edge keeps a corner
    // that a sine or cosine misses 0 by a rounding from adding an empty row or column.
    constexpr float kHair = 1e-3f;
    float min_x = 0.0f;
    float min_y = 0.0f;
    float max_x = 0.0f;
    float max_y = 0.0f;
    for (const auto& [u, v] : {std::pair<float, float>{static_cast<float>(w), 0.0f},
                               {0.0f, static_cast<float>(h)},
                               {static_cast<float>(w), static_cast<float>(h)}}) {
        min_x = std::min(min_x, c * u - s * v);
        min_y = std::min(min_y, s * u + c * v);
        max_x = std::max(max_x, c * u - s * v);
        max_y = std::max(max_y, s * u + c * v);
    }
    const auto left = static_cast<int32_t>(std::floor(min_x + kHair));
    const auto top = static_cast<int32_t>(std::floor(min_y + kHair));
    const int32_t tw = static_cast<int32_t>(std::ceil(max_x - kHair)) - left;
    const int32_t th = static_cast<int32_t>(std::ceil(max_y - kHair)) - top;
    SpritePixels out;
    out.x = upright.x + left;
    out.y = upright.y + top;
    if (tw < 1 || th < 1 || tw > 4096 || th > 4096) {
        return SpritePixels{};
    }
    out.pixels = kuvo::CArray2D<uint32_t>(tw, th);
    for (int32_t j = 0; j < th; ++j) {
        for (int32_t i = 0; i < tw; ++i) {
            // The centre of the turned image's pixel, turned back onto the upright image.
            const float px = static_cast<float>(left + i) + 0.5f;
            const float py = static_cast<float>(top + j) + 0.5f;
            const auto u = static_cast<int32_t>(std::floor(c * px + s * py));
            const auto v = static_cast<int32_t>(std::floor(-s * px + c * py));
            const bool inside = u >= 0 && v >= 0 && u < w && v < h;
            out.pixels.GetData()[i + j * tw] = inside ? upright.pixels.GetData()[u + v * w] : 0u;
        }
    }
    return out;
}

b2Body* SpriteToPhysicsBody(grid::GridWorld& world, as::Sprite& sprite, int32_t material,
                            const kuvo::math::CXForm<float>& placement, bool plain)
{
    const SpritePixels shown =
        RenderTurnedSpritePixels(sprite, kuvo::math::CXForm<float>::Multiply(placement, sprite.xform));
    const int32_t w = shown.pixels.GetWidth();
    const int32_t h = shown.pixels.GetHeight();
    if (w < 1 || h < 1) {
        return nullptr;
    }
    // Plain remains are made of every pixel that is not 0; coloured ones only of those that show, as
    // the world's body from a coloured image takes them.
    grid::IntMap mask(w, h);
    bool any = false;
    for (int32_t i = 0; i < w * h; ++i) {
        const uint32_t pixel = shown.pixels.GetData()[i];
        mask.GetData()[i] = (plain ? pixel != 0 : Shows(pixel)) ? 1 : 0;
        any = any || mask.GetData()[i] != 0;
    }
    if (!any) {
        return nullptr;
    }
    if (plain) {
        return world.GetBodyHooks()->CreatePhysicsBody(shown.x, shown.y, mask, material, false, nullptr);
    }
    return world.CreateFromImage(shown.x, shown.y, &shown.pixels, material, nullptr, false);
}

void StampSpriteIntoWorld(grid::GridWorld& world, as::Sprite& sprite, int32_t material)
{
    CellFactory* factory = world.GetCellFactory();
    if (material < 1 || !factory || !factory->GetCellData(material)) {
        return;
    }
    const SpritePixels shown = RenderSpritePixels(sprite);
    const int32_t w = shown.pixels.GetWidth();
    const float c = std::cos(shown.angle);
    const float s = std::sin(shown.angle);
    // The centre of every drawn pixel turned about the sprite's origin, as its body would be.
    std::vector<std::pair<int32_t, int32_t>> cells;
    int32_t min_x = INT32_MAX;
    int32_t min_y = INT32_MAX;
    int32_t max_x = INT32_MIN;
    int32_t max_y = INT32_MIN;
    for (int32_t j = 0; j < shown.pixels.GetHeight(); ++j) {
        for (int32_t i = 0; i < w; ++i) {
            if (!Shows(shown.pixels.GetData()[i + j * w])) {
                continue;
            }
            const float u = static_cast<float>(i) + 0.5f;
            const float v = static_cast<float>(j) + 0.5f;
            const auto x = static_cast<int32_t>(std::floor(static_cast<float>(shown.x) + c * u - s * v));
            const auto y = static_cast<int32_t>(std::floor(static_cast<float>(shown.y) + s * u + c * v));
            cells.emplace_back(x, y);
            min_x = std::min(min_x, x);
            min_y = std::min(min_y, y);
            max_x = std::max(max_x, x);
            max_y = std::max(max_y, y);
        }
    }
    if (cells.empty()) {
        return;
    }
    // -1 leaves a cell as it is; the placer makes loose cells only where the world is empty and the
    // solid ones one body.
    grid::IntMap image(max_x - min_x + 1, max_y - min_y + 1);
    std::fill(image.GetData(), image.GetData() + image.GetWidth() * image.GetHeight(), -1);
    for (const auto& [x, y] : cells) {
        image.GetData()[(x - min_x) + (y - min_y) * image.GetWidth()] = material;
    }
    world.PlaceMaterialImage(min_x, min_y, image, false);
}

void ConvertSpritePixels(as::Sprite& sprite, int32_t material, const SpritePixelCallback& callback)
{
    SpritePixels shown = RenderSpritePixels(sprite);
    const int32_t count = shown.pixels.GetWidth() * shown.pixels.GetHeight();
    if (count < 1 || !callback) {
        return;
    }
    // Red and blue trade places: the callers read the block with A R G B masks.
    // A pixel that does not show is handed on as 0.
    for (int32_t i = 0; i < count; ++i) {
        const uint32_t p = shown.pixels.GetData()[i];
        shown.pixels.GetData()[i] =
            Shows(p) ? (p & 0xFF00FF00u) | ((p & 0xFFu) << 16) | ((p >> 16) & 0xFFu) : 0u;
    }
    callback(shown.x, shown.y, shown.pixels, material);
}
