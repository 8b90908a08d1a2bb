/*
 * Measures how far an explosion's rays get through pixel sprites. ExplosionSpriteRays::Cast
 * collects the sprites, sorts them into the grid and then walks the rays, which look up the
 * sprites over each cell in that grid; this order must hold. The grid and the list keep plain
 * pointers and own no sprite, so the sprites must outlive their use here. NearestReach then reads
 * the finished rays.
 */
#include "component_updators/explosions/explosion_sprites.h"

#include "component_updators/explosions/explosion_rays.h"
#include "grid/cells/cell_data.h"
#include "grid/cells/cell_factory.h"
#include "physics/cell_bodies/pixel_sprite.h"

#include <algorithm>
#include <cmath>

namespace {

using Vec2 = kuvo::math::CVector2<float>;

constexpr float kSpriteRayTurn = 6.2831853071795864f;
// A square lists the sprites within twice its half diagonal (that of 16 x 16 pixels is sqrt 128).
const float kSpriteSquareListRadius = 2.0f * std::sqrt(128.0f);

} // namespace

void PixelSpriteGrid::Build(const Vec2& centre, float outer_radius, const std::vector<PixelSprite*>& sprites)
{
    mCentreX = static_cast<int32_t>(centre.x);
    mCentreY = static_cast<int32_t>(centre.y);
    mReach = static_cast<int32_t>(outer_radius) + 32;
    // An outer radius of 40 gives a reach of 72 and 144 / 16 = 9 squares a side. The division
    // drops a remainder: radius 50 gives 164 pixels but 10 squares, covering 160.
    mSide = 2 * mReach / kPixelSpriteSquare;
    mSquares.assign(static_cast<size_t>(mSide) * static_cast<size_t>(mSide), {});
    if (sprites.empty()) {
        return;
    }
    for (int32_t row = 0; row < mSide; ++row) {
        for (int32_t col = 0; col < mSide; ++col) {
            const Vec2 middle{static_cast<float>(mCentreX + kPixelSpriteSquare * col + 8 - mReach),
                              static_cast<float>(mCentreY + kPixelSpriteSquare * row + 8 - mReach)};
            std::vector<PixelSprite*>& square = mSquares[static_cast<size_t>(row * mSide + col)];
            for (PixelSprite* sprite : sprites) {
                // A square's corners lie about 11.3 pixels from its middle and the list radius is
                // about 22.6, so a sprite may be listed without covering any cell of the square.
                // Users still have to test for a pixel.
                if (sprite->TouchesCircle(middle, kSpriteSquareListRadius)) {
                    square.push_back(sprite);
                }
            }
        }
    }
}

const std::vector<PixelSprite*>* PixelSpriteGrid::SpritesAt(int32_t x, int32_t y) const
{
    // Floored, so that each square holds the 16 x 16 cells around its own centre, on either side of
    // the explosion's centre alike.
    const int32_t ox = x - mCentreX + mReach;
    const int32_t oy = y - mCentreY + mReach;
    // Tested before dividing, because integer division rounds towards zero and would put an offset
    // of -5 into column 0.
    if (ox < 0 || oy < 0) {
        return nullptr;
    }
    const int32_t col = ox / kPixelSpriteSquare;
    const int32_t row = oy / kPixelSpriteSquare;
    if (col >= mSide || row >= mSide) {
        return nullptr;
    }
    const std::vector<PixelSprite*>& square = mSquares[static_cast<size_t>(row * mSide + col)];
    // The pointer leads into the grid's own storage and is good only until the next Build.
    return square.empty() ? nullptr : &square;
}

uint32_t* PixelSpritePixelOverCell(PixelSprite& sprite, int32_t x, int32_t y)
{
    return sprite.GetPixelAt(static_cast<float>(x) + 0.5f, static_cast<float>(y) + 0.5f);
}

PixelSpriteRayHit CastPixelSpriteRay(const std::vector<PixelSprite*>& sprites, const PixelSpriteGrid& grid,
                                     CellFactory& materials, int32_t energy, int32_t max_durability,
                                     const Vec2& start, const Vec2& end)
{
    PixelSpriteRayHit hit;
    if (sprites.empty()) {
        return hit;
    }
    ExplosionRayWalk walk(start, end);
    while (walk.NextCell()) {
        const int32_t ix = walk.CellX();
        const int32_t iy = walk.CellY();
        const std::vector<PixelSprite*>* square = grid.SpritesAt(ix, iy);
        for (size_t i = 0; square && i < square->size(); ++i) {
            PixelSprite* sprite = (*square)[i];
            const grid::CellData* material = materials.GetCellData(sprite->mMaterial);
            // Overlapping sprites each charge for their own pixel in the same cell; a sprite with
            // no material data costs nothing.
            if (!material || !PixelSpritePixelOverCell(*sprite, ix, iy)) {
                continue;
            }
            const float hp = static_cast<float>(material->hp);
            energy -= material->hp;
            // Unlike the cell rays, a ray that has spent exactly all its energy goes on, as that
            // pixel is fully paid for. With energy 100 and pixels of 40 hp, the third leaves -20,
            // so the fraction is (-20 + 40) / 40 = 0.5.
            if (energy < 0) {
                hit.fraction = hp > 0.0f ? (static_cast<float>(energy) + hp) / hp : 0.0f;
                hit.reach = walk.PreviousReach();
                return hit;
            }
            // The pixel's hp has already been charged here, but the fraction stays 0.
            if (material->durability > max_durability) {
                hit.reach = walk.PreviousReach();
                return hit;
            }
        }
    }
    hit.reach = walk.Reach();
    return hit;
}

void ExplosionSpriteRays::Cast(CellFactory& materials, const Vec2& centre, float radius, float outer_radius,
                               int32_t energy, int32_t max_durability, bool diggable_only)
{
    sprites.clear();
    CollectPixelSpritesInCircle(centre, radius, sprites, diggable_only);
    // The grid is sized by the outer radius although sprites are collected and rays cast only
    // within the inner one, so cells of the stain ring can be looked up too.
    grid.Build(centre, outer_radius, sprites);
    for (int32_t i = 0; i < static_cast<int32_t>(hits.size()); ++i) {
        const float theta = static_cast<float>(i) / static_cast<float>(hits.size()) * kSpriteRayTurn;
        const Vec2 end{centre.x - radius * std::cos(theta), centre.y - radius * std::sin(theta)};
        hits[static_cast<size_t>(i)] =
            CastPixelSpriteRay(sprites, grid, materials, energy, max_durability, centre, end);
    }
}

float ExplosionSpriteRays::NearestReach(int32_t ray) const
{
    const auto count = static_cast<int32_t>(hits.size());
    // The remainder of a negative number is negative in C++, hence the added count: for ray 0, -2
    // becomes 358, and for ray 359, 361 becomes 1. Taking the minimum lets one blocked ray hold
    // back its neighbours.
    float nearest = hits[static_cast<size_t>(((ray - 2) % count + count) % count)].reach;
    for (int32_t k = ray - 1; k <= ray + 2; ++k) {
        nearest = std::min(nearest, hits[static_cast<size_t>((k % count + count) % count)].reach);
    }
    return nearest;
}
