/*
 * Walks a sprite tree depth first and hands the callback one finished pixel image per sprite that
 * has one. For each sprite the image is fetched, cut, transformed and tinted, and then the
 * children go through the same steps. The request's RenderState carries the combined transform and
 * colour down the tree, so pushes and pops on it must stay balanced. Images from the cache are
 * shared and const, so the steps work on copies.
 */
#include "component_updators/world_props/sprite_rasterizer.h"

#include "zoru/texture_cache.h"

#include <SDL2/SDL.h>
#include <SDL2/SDL2_rotozoom.h>
#include <cmath>
#include <cstring>
#include <memory>

namespace {

// A hair under 180/pi, so a quarter turn comes out near 89.999995 degrees; the rounding in
// Transform absorbs the difference.
constexpr double kDegreesPerRadian = 57.2957763671875;

// The rectangle's floats are truncated to whole pixels. Parts of it that lie outside the image
// become 0, fully transparent under the default masks, so the result keeps the requested size.
as::SpriteImage Cut(const as::SpriteImage& image, const RectF& rect)
{
    const int x0 = static_cast<int>(rect.x);
    const int y0 = static_cast<int>(rect.y);
    const int w = static_cast<int>(rect.w);
    const int h = static_cast<int>(rect.h);
    as::SpriteImage cut(w, h);
    for (int y = 0; y < h; ++y) {
        for (int x = 0; x < w; ++x) {
            const bool inside =
                x0 + x >= 0 && y0 + y >= 0 && x0 + x < image.GetWidth() && y0 + y < image.GetHeight();
            cut[x][y] = inside ? image.Get(x0 + x, y0 + y) : 0u;
        }
    }
    return cut;
}

// Returns null when SDL cannot create the surface; otherwise the caller owns it and must free it.
SDL_Surface* ToSurface(const as::SpriteImage& image, const std::uint32_t masks[4])
{
    SDL_Surface* surface = SDL_CreateRGBSurface(0, image.GetWidth(), image.GetHeight(), 32, masks[0],
                                                masks[1], masks[2], masks[3]);
    if (surface == nullptr) {
        return nullptr;
    }
    for (int y = 0; y < image.GetHeight(); ++y) {
        // Rows are stepped by pitch, in bytes, because SDL may pad a row beyond width * 4.
        auto* row = reinterpret_cast<std::uint32_t*>(static_cast<std::uint8_t*>(surface->pixels) +
                                                     y * surface->pitch);
        for (int x = 0; x < image.GetWidth(); ++x) {
            row[x] = image.Get(x, y);
        }
    }
    return surface;
}

as::SpriteImage FromSurface(SDL_Surface* surface)
{
    as::SpriteImage image(surface->w, surface->h);
    for (int y = 0; y < surface->h; ++y) {
        const auto* row = reinterpret_cast<const std::uint32_t*>(
            static_cast<const std::uint8_t*>(surface->pixels) + y * surface->pitch);
        for (int x = 0; x < surface->w; ++x) {
            image[x][y] = row[x];
        }
    }
    return image;
}

// Scales, then turns, as SDL2_gfx does; the result is a new image.
as::SpriteImage Transform(const as::SpriteImage& image, const std::uint32_t masks[4], float angle, float sx,
                          float sy)
{
    SDL_Surface* source = ToSurface(image, masks);
    if (source == nullptr) {
        return image;
    }
    // Rounds to the nearest whole degree: 44.6 becomes 45 and 44.4 becomes 44.
    const double degrees = std::floor(static_cast<double>(angle) + 0.5);
    const bool rotated = angle != 0.0f;
    SDL_Surface* result = nullptr;
    // An equal scale on both axes can be done together with the turn in one pass. Unequal scales
    // need zoomSurface first, since this rotozoomSurface call takes a single factor. Smoothing is
    // off (the last argument, 0), so no blended colours appear.
    if (sx == sy && rotated) {
        result = rotozoomSurface(source, degrees, sx, 0);
    } else if (sx != 1.0f || sy != 1.0f) {
        result = zoomSurface(source, sx, sy, 0);
        if (rotated && result != nullptr) {
            SDL_Surface* turned = rotozoomSurface(result, degrees, 1.0, 0);
            SDL_FreeSurface(result);
            result = turned;
        }
    } else {
        result = rotozoomSurface(source, degrees, 1.0, 0);
    }
    SDL_FreeSurface(source);
    // If SDL2_gfx fails, the sprite is still delivered, with its image unscaled and unturned.
    if (result == nullptr) {
        return image;
    }
    as::SpriteImage out = FromSurface(result);
    SDL_FreeSurface(result);
    return out;
}

// Multiplies byte c of each pixel, counted from the lowest, by color[c], so color needs at least
// four entries. Results are truncated: 255 at a factor of 0.5 gives 127.5, stored as 127.
void Tint(as::SpriteImage& image, const std::vector<float>& color)
{
    for (int y = 0; y < image.GetHeight(); ++y) {
        for (int x = 0; x < image.GetWidth(); ++x) {
            const std::uint32_t pixel = image.Get(x, y);
            std::uint32_t tinted = 0;
            for (int c = 0; c < 4; ++c) {
                const float byte = static_cast<float>((pixel >> (8 * c)) & 0xffu) / 255.0f;
                tinted |= static_cast<std::uint32_t>(byte * color[static_cast<std::size_t>(c)] * 255.0f)
                          << (8 * c);
            }
            image[x][y] = tinted;
        }
    }
}

// A sprite's own pixel image wins over its texture file; null means the sprite has nothing to draw
// itself.
std::shared_ptr<const as::SpriteImage> SourceImage(as::Sprite& sprite)
{
    if (sprite.image_data) {
        return sprite.image_data;
    }
    if (sprite.texture == nullptr || sprite.texture->GetFilename().empty()) {
        return nullptr;
    }
    return zoru::GetCachedImage(sprite.texture->GetFilename(), true);
}

void RasterizeOwnImage(const RasterizeRequest& request, as::Sprite& sprite)
{
    const std::shared_ptr<const as::SpriteImage> image = SourceImage(sprite);
    if (!image) {
        return;
    }
    const RectF rect = sprite.source_rect ? *sprite.source_rect
                                          : RectF{0.0f, 0.0f, static_cast<float>(image->GetWidth()),
                                                  static_cast<float>(image->GetHeight())};
    RenderState& state = *request.state;
    // Pushed just to read the combined values, which are copied out before the pop restores the
    // parent's state. RasterizeSpriteChildren pushes the same transform again for the children.
    state.PushRenderState(sprite.xform, sprite.color);
    const kuvo::math::CXForm<float> combined = state.transform;
    const std::vector<float> color = state.color;
    state.PopRenderState();
    const float angle = RasterizeAngle(combined);
    const bool scaled = combined.scale.x != 1.0f || combined.scale.y != 1.0f;
    const bool same_size =
        static_cast<int>(rect.w) == image->GetWidth() && static_cast<int>(rect.h) == image->GetHeight();
    as::SpriteImage result = same_size ? *image : Cut(*image, rect);
    if (angle != 0.0f || scaled) {
        result = Transform(result, request.masks, angle, combined.scale.x, combined.scale.y);
    }
    if (color[0] != 1.0f || color[1] != 1.0f || color[2] != 1.0f || color[3] != 1.0f) {
        Tint(result, color);
    }
    // The offset is subtracted unscaled and the result truncated toward zero: a translation of
    // 10.7 with an offset of 4 gives 6.
    const int x = static_cast<int>(combined.position.x - sprite.centre_offset.x);
    const int y = static_cast<int>(combined.position.y - sprite.centre_offset.y);
    request.callback(request.context, x, y, result, request.tag);
}

} // namespace

// Takes the angle from the rotated x axis and negates it. An axis of (0, 1) is 90 degrees, becomes
// -90 and wraps to 270.
float RasterizeAngle(const kuvo::math::CXForm<float>& combined)
{
    double angle = -std::atan2(combined.rotation.ex.y, combined.rotation.ex.x) * kDegreesPerRadian;
    angle = std::fmod(angle, 360.0);
    if (angle < 0.0) {
        angle += 360.0;
    }
    return static_cast<float>(angle);
}

void RasterizeSprite(const RasterizeRequest& request)
{
    if (request.tag < 0 || request.state == nullptr || !request.callback) {
        return;
    }
    auto* sprite = dynamic_cast<as::Sprite*>(request.object);
    if (sprite == nullptr) {
        return;
    }
    // The parent is delivered before its children, so a callback that writes images as they arrive
    // puts children on top. A sprite without an image still has its children visited.
    RasterizeOwnImage(request, *sprite);
    RasterizeSpriteChildren(request);
}

void RasterizeSpriteChildren(const RasterizeRequest& request)
{
    auto* sprite = dynamic_cast<as::Sprite*>(request.object);
    if (sprite == nullptr || sprite->GetChildren().empty()) {
        return;
    }
    // The state is not checked here, so a direct caller must supply one whenever the sprite has
    // children.
    request.state->PushRenderState(sprite->xform, sprite->color);
    const int own_type = sprite->GetDisplayType();
    for (as::DisplayObjectContainer* node : sprite->GetChildren()) {
        auto* child = dynamic_cast<as::Sprite*>(node);
        if (child == nullptr || child->dead || node->GetDisplayType() != own_type) {
            continue;
        }
        // Context, tag, masks and callback pass down unchanged. The recursion goes through
        // RasterizeSprite, so a skipped child takes its whole subtree with it.
        RasterizeRequest child_request = request;
        child_request.object = child;
        RasterizeSprite(child_request);
    }
    request.state->PopRenderState();
}
