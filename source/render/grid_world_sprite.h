#pragma once
// render::GridWorldSprite: the cell world on screen. Every draw it brings the world texture up to
// date, uploads its colour and glow buffers into two textures the size of the world's window, moves
// itself to the window's origin and draws its children: the particles behind the cells, the cell
// sprite (which shows the colour texture through the cell shader) and the particles in front. The
// glow texture is the final pass's glow source; the glowing particles go to the final pass through
// DrawParticleGlow and DrawParticleGlowTextured.
//
// The sprite owns its two textures (released by the destructor), the particle batches and its
// children; the grid world must outlive it. Main thread only.

#include "game_utils/actionscript/sprite.h"
#include "grid/particles/particle_vertices.h"

#include <array>
#include <memory>

namespace grid {
class GridWorld;
class WorldTexture;
struct IntRect;
class GridCellSprite;
class ICellSpriteHost;
} // namespace grid

namespace render {

class GridParticleBatches;
class GridParticleSprite;

class GridWorldSprite : public as::Sprite
{
public:
    GridWorldSprite();
    ~GridWorldSprite() override;

    // Makes the textures and the cell sprite for the world's window; the host answers the cell
    // sprite's shader questions and must outlive the sprite.
    void SetGridWorld(zoru::IGraphics* graphics, grid::GridWorld* world, grid::ICellSpriteHost* host);
    // Uploads the textures, then draws the children; without a grid world only the children draw. The
    // glow texture keeps its contents while post-processing is off.
    void Draw(zoru::IGraphics* graphics, int pass_through, RenderState& state) override;
    // The frame's particle quads for the camera rectangle (world pixels) and its map to the screen;
    // nothing before SetGridWorld.
    void PrepareParticles(const grid::ParticleView& camera);
    // The glowing particles' quads added to the bound target, and their glow quads through the glow
    // texture.
    void DrawParticleGlow();
    void DrawParticleGlowTextured(zoru::IGraphics* graphics);

    zoru::ITexture* GetCellTexture() const { return mCellTexture; }
    zoru::ITexture* GetSecondCellTexture() const { return mGlowTexture; }
    void SetPostFxDisabled(bool disabled) { mPostFxDisabled = disabled; }
    // Before SetGridWorld: the cells cast a shadow, their texture one pixel right and down in black at
    // a quarter opacity, drawn between the back particles and the cells.
    void SetShadow(bool shadow) { mShadow = shadow; }

private:
    // Brings the world texture up to date, uploads it and moves the sprite to the window's origin.
    void Upload();
    zoru::IGraphics* mGraphics = nullptr;
    grid::GridWorld* mWorld = nullptr;
    zoru::ITexture* mCellTexture = nullptr;
    zoru::ITexture* mGlowTexture = nullptr;
    std::unique_ptr<GridParticleBatches> mParticles;
    GridParticleSprite* mBackParticles = nullptr;  // a child
    grid::GridCellSprite* mCellSprite = nullptr;   // a child
    GridParticleSprite* mFrontParticles = nullptr; // a child
    bool mShadow = false;
    bool mPostFxDisabled = false;
};

} // namespace render
