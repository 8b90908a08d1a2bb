#pragma once
// RasterizeSprite: turns a sprite tree into pixel images on the CPU, for game code that writes sprites
// into the world. Each sprite's image (its own pixel image, else the cached image of its texture's
// file) is cut to its source rectangle, scaled and rotated by its transform combined with its
// ancestors' (through SDL2_gfx), tinted by the combined colour and handed to the callback with its
// position; then its children follow. Main thread only (the image cache).

#include "game_utils/actionscript/render_state.h"
#include "game_utils/actionscript/sprite.h"

#include <cstdint>
#include <functional>

// context, x, y, image, tag: the position is the combined translation minus the sprite's offset.
using RasterizeCallback = std::function<void(void*, int, int, const as::SpriteImage&, int)>;

struct RasterizeRequest
{
    void* context = nullptr;
    as::DisplayObjectContainer* object = nullptr;
    int tag = 0; // negative: nothing is rasterised
    RenderState* state = nullptr;
    RasterizeCallback callback;
    // The channel masks of the source images' 32-bit pixels: red, green, blue, alpha.
    std::uint32_t masks[4] = {0x000000ffu, 0x0000ff00u, 0x00ff0000u, 0xff000000u};
};

void RasterizeSprite(const RasterizeRequest& request);
// The children of the request's sprite, inside its transform and colour; dead ones and ones of another
// display kind are skipped.
void RasterizeSpriteChildren(const RasterizeRequest& request);

// The combined rotation in whole degrees as the rasteriser turns images: wrapped into [0, 360).
float RasterizeAngle(const kuvo::math::CXForm<float>& combined);
