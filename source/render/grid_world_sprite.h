#pragma once
// render::GridWorldSprite: the cell world on screen. Every draw it brings the world texture up to
// date, uploads its colour and glow buffers into two textures the size of the world's window, moves
// itself to the window's origin and draws its child, the cell sprite (which shows the colour texture
// through the cell shader). The glow texture is the final pass's glow source.
//
// The sprite owns its two textures (released by the destructor) and its child; the grid world must
// outlive it. Main thread only.

#include "game_utils/actionscript/sprite.h"

namespace grid {
class GridWorld;
class GridCellSprite;
class ICellSpriteHost;
} // namespace grid

namespace render {

class GridWorldSprite : public as::Sprite
{
public:
    GridWorldSprite() = default;
    ~GridWorldSprite() override;

    // Makes the textures and the cell sprite for the world's window; the host answers the cell
    // sprite's shader questions and must outlive the sprite.
    void SetGridWorld(zoru::IGraphics* graphics, grid::GridWorld* world, grid::ICellSpriteHost* host);
    // Without a grid world only the children draw; the glow texture keeps its contents while
    // post-processing is off.
    void Draw(zoru::IGraphics* graphics, int pass_through, RenderState& state) override;

    zoru::ITexture* GetCellTexture() const { return mCellTexture; }
    zoru::ITexture* GetSecondCellTexture() const { return mGlowTexture; }
    void SetPostFxDisabled(bool disabled) { mPostFxDisabled = disabled; }

private:
    zoru::IGraphics* mGraphics = nullptr;
    grid::GridWorld* mWorld = nullptr;
    zoru::ITexture* mCellTexture = nullptr;
    zoru::ITexture* mGlowTexture = nullptr;
    grid::GridCellSprite* mCellSprite = nullptr; // a child
    bool mPostFxDisabled = false;
};

} // namespace render
