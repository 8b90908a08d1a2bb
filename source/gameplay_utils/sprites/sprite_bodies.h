#pragma once
// A sprite turned into cells: its pixels as it shows now (the frame of its image, its scale, its
// colour), made a rigid body of a material, or handed to a callback pixel block by pixel block. Used
// when a dead creature's sprites become its remains. Main thread only (bodies change under the world).

#include "utils/math/xform.h"
#include "utils/safearray/array2d.h"

#include <cstdint>
#include <functional>

class b2Body;
namespace as {
class Sprite;
}
namespace grid {
class GridWorld;
} // namespace grid

// The pixels (red in the lowest byte, alpha in the top one: 0 where transparent; a faint pixel whose
// tinted alpha rounds to 0 keeps its colour bytes) and where the top-left one lies in the
// world, before the sprite's rotation (`angle`, whole degrees in radians) about its position.
struct SpritePixels
{
    kuvo::CArray2D<uint32_t> pixels;
    int32_t x = 0;
    int32_t y = 0;
    float angle = 0.0f;
};

// The sprite's current frame drawn at its scale (nearest pixel; a negative scale mirrors) with its
// colour multiplied in. Empty (0 x 0) when the sprite holds no image.
SpritePixels RenderSpritePixels(as::Sprite& sprite);
// The same with the sprite placed by `xform` in place of its own transform.
SpritePixels RenderSpritePixels(as::Sprite& sprite, const kuvo::math::CXForm<float>& xform);

// The same pixels turned as the sprite is (about its position, by its whole degrees), resampled into an
// upright image that holds the turned picture (nearest pixel; 0 outside it): `angle` is 0, and `x`,
// `y` give the image's top-left cell. An unturned sprite gives RenderSpritePixels' image as it is.
SpritePixels RenderTurnedSpritePixels(as::Sprite& sprite);
SpritePixels RenderTurnedSpritePixels(as::Sprite& sprite, const kuvo::math::CXForm<float>& xform);

// An upright body of cells of the material made of the sprite's turned picture (RenderTurnedSpritePixels)
// where the sprite shows, the sprite's transform taken under `placement` (the identity places it where it
// stands). Plain: every pixel that is not 0 is a cell, in the material's colours. Else the picture goes
// to the world's body from a coloured image (GridWorld::CreateFromImage): the pixels that show (alpha
// not 0) are cells in the sprite's colours, one body of a solid material, loose cells of any other (no
// body). Null when the sprite has no such pixel, the material makes no body or the world refuses.
b2Body* SpriteToPhysicsBody(grid::GridWorld& world, as::Sprite& sprite, int32_t material,
                            const kuvo::math::CXForm<float>& placement, bool plain);

// The sprite's drawn pixels, turned as the sprite is, put into the world as the material where the
// sprite shows (GridWorld::PlaceMaterialImage without destroying first): a solid material clears its
// cells and becomes one body in the material's own colours, any other makes cells only where the world
// is empty. Air and unknown materials put nothing. The sprite's children are not stamped.
void StampSpriteIntoWorld(grid::GridWorld& world, as::Sprite& sprite, int32_t material);

// Hands the sprite's pixels to the callback as one block: its world origin, the block (A R G B from the
// top byte down, as the masks of the callers read them) and the material.
using SpritePixelCallback =
    std::function<void(int32_t x, int32_t y, const kuvo::CArray2D<uint32_t>& block, int32_t material)>;
void ConvertSpritePixels(as::Sprite& sprite, int32_t material, const SpritePixelCallback& callback);
