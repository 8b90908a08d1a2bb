#pragma once
// Explosions through pixel sprites. The sprites near an explosion are sorted into a grid of 16-pixel
// squares around its centre, so that every cell finds the sprites over it without a search through
// all of them, and each ray also measures how far it gets through sprite pixels, which cost the hit
// points of their sprite's material. Main thread only; lives for one explosion.

#include "utils/math/vector2.h"

#include <array>
#include <cstdint>
#include <vector>

class CellFactory;
class PixelSprite;

inline constexpr int32_t kPixelSpriteSquare = 16; // pixels

class PixelSpriteGrid
{
public:
    // Squares reaching (int)outer_radius + 32 pixels to each side of the truncated centre; each lists
    // the sprites whose outline comes within 2 sqrt(128) of its centre.
    void Build(const kuvo::math::CVector2<float>& centre, float outer_radius,
               const std::vector<PixelSprite*>& sprites);
    // The sprites listed in the square of the world cell; null outside the grid or where none are.
    const std::vector<PixelSprite*>* SpritesAt(int32_t x, int32_t y) const;
    int32_t Reach() const { return mReach; }
    int32_t Side() const { return mSide; }

private:
    int32_t mCentreX = 0;
    int32_t mCentreY = 0;
    int32_t mReach = 0; // a: pixels to each side of the centre
    int32_t mSide = 0;  // squares per row and per column
    std::vector<std::vector<PixelSprite*>> mSquares;
};

struct PixelSpriteRayHit
{
    float reach = 0.0f;    // squared distance from the start
    float fraction = 0.0f; // the share of the last pixel's hp still paid when the energy ran out
};

// The cell ray's walk over sprite pixels: each pixel costs its material's hp; the ray stops at the
// pixel it cannot pay for (noting the share it could) or at a pixel too durable to destroy, and then
// reaches to the step before. No sprites: 0.
PixelSpriteRayHit CastPixelSpriteRay(const std::vector<PixelSprite*>& sprites, const PixelSpriteGrid& grid,
                                     CellFactory& materials, int32_t energy, int32_t max_durability,
                                     const kuvo::math::CVector2<float>& start,
                                     const kuvo::math::CVector2<float>& end);

// The pixel of a sprite over the world cell (the cell's middle), or null.
uint32_t* PixelSpritePixelOverCell(PixelSprite& sprite, int32_t x, int32_t y);

struct ExplosionSpriteRays
{
    std::vector<PixelSprite*> sprites; // found in range
    PixelSpriteGrid grid;
    std::array<PixelSpriteRayHit, 360> hits{};

    // Collects the sprites in the radius (with `diggable_only`, the diggable ones), builds the grid and
    // casts the 360 rays as the cell rays go.
    void Cast(CellFactory& materials, const kuvo::math::CVector2<float>& centre, float radius,
              float outer_radius, int32_t energy, int32_t max_durability, bool diggable_only);
    // The smallest sprite reach of the rays ray - 2 .. ray + 2 (numbers wrapping round).
    float NearestReach(int32_t ray) const;
};
