/*
 * Paints the nodes around the camera into a small texture and shows it on one sprite scaled up to
 * node size. Texture and sprite are made on the first drawn update and reused; later updates
 * repaint and move them.
 */
#include "game/application/room_wiring/path_finding_overlay.h"

#include "game_utils/actionscript/sprite.h"
#include "grid/path_finding/path_finding_grid.h"
#include "zoru/igraphics.h"

#include <cmath>

namespace {

// Floors before multiplying so that negative positions snap downwards too: were a node 10 wide, -3
// would give -10, where a plain cast would give 0.
int32_t FloorToNode(float v)
{
    return static_cast<int32_t>(std::floor(v / grid::kPathNodeSize)) * grid::kPathNodeSize;
}

} // namespace

PathFindingOverlay::PathFindingOverlay(as::Sprite* top_layer, zoru::IGraphics* graphics)
    : mLayer(top_layer), mGraphics(graphics)
{
}

PathFindingOverlay::~PathFindingOverlay()
{
    // A sprite exists only if Update found a layer, so mLayer needs no test.
    if (mSprite) {
        mLayer->RemoveChild(mSprite);
        delete mSprite;
    }
    if (mTexture) {
        mGraphics->ReleaseTexture(mTexture);
    }
}

void PathFindingOverlay::Update(grid::PathFindingGrid& grid, const kuvo::math::CVector2<float>& corner,
                                bool draw_grid)
{
    // Comes before the early return, so that switching the grid off hides a sprite already made.
    if (mSprite) {
        mSprite->visible = draw_grid;
    }
    if (!draw_grid || !mLayer || !mGraphics) {
        return;
    }
    const int32_t w = grid.GetDebugWidth();
    const int32_t h = grid.GetDebugHeight();
    if (!mTexture) {
        mTexture = mGraphics->CreateTexture(w, h, zoru::TEXTURE_FORMAT::RGBA);
        mGraphics->SetTextureFilteringMode(mTexture, zoru::TEXTURE_FILTERING_MODE::NEAREST);
        mSprite = new as::Sprite();
        mSprite->texture = mTexture;
        mSprite->texture_size = {static_cast<float>(w), static_cast<float>(h)};
        mSprite->SetScale(static_cast<float>(grid::kPathNodeSize), static_cast<float>(grid::kPathNodeSize));
        mLayer->AddChild(mSprite);
    }
    const int32_t ox = FloorToNode(corner.x);
    const int32_t oy = FloorToNode(corner.y);
    grid.PaintDebugPixels(ox, oy);
    mGraphics->SetTextureData(mTexture, reinterpret_cast<const uint8_t*>(grid.GetDebugPixels().data()));
    mSprite->SetPosition(static_cast<float>(ox), static_cast<float>(oy));
}
