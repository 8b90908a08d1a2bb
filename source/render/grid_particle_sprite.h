#pragma once
// The flying cells on screen. GridParticleBatches keeps the two vertex buffers of the particle quads
// on the graphics device: Prepare, the frame's vertex step, has the particles' jobs write their quads
// (screen coordinates, through the world container's map) and marks the batches pending; the first
// draw after it waits for those jobs and uploads, later draws of the frame find nothing pending. GridParticleSprite draws one list's range of the plain buffer: the
// back sprite the ordinary particles before the cells, the front sprite the front particles after
// them; the back sprite also draws the glowing particles for the final pass, additively.
//
// The batches own their buffers and the glow texture; the particles must outlive them. Main thread
// only.

#include "game_utils/actionscript/sprite.h"
#include "grid/particles/particle_vertices.h"

class GridParticles;

namespace zoru {
struct VertexBuffer;
}

namespace render {

class GridParticleBatches
{
public:
    GridParticleBatches(zoru::IGraphics* graphics, GridParticles* particles);
    ~GridParticleBatches();
    GridParticleBatches(const GridParticleBatches&) = delete;
    GridParticleBatches& operator=(const GridParticleBatches&) = delete;

    // The frame's quads for the camera rectangle (grown by the particles) and its map to the screen.
    void Prepare(const grid::ParticleView& camera);
    // Waits for what the last Prepare started and uploads it, once.
    void Finish();
    bool IsPending() const { return mPending; }

    // Quads of the range from the plain (or textured) buffer in the blend mode; an empty range makes
    // no device call.
    void DrawPlain(const grid::VertexRange& range, int blend_mode);
    void DrawTextured(const grid::VertexRange& range, int blend_mode);

    const grid::ParticleVertices& GetVertices() const;
    zoru::ITexture* GetGlowTexture() const { return mGlowTexture; }

private:
    void DrawRange(zoru::VertexBuffer* buffer, const grid::VertexRange& range, int blend_mode);

    zoru::IGraphics* mGraphics = nullptr;
    GridParticles* mParticles = nullptr;
    zoru::VertexBuffer* mPlain = nullptr;
    zoru::VertexBuffer* mTextured = nullptr;
    zoru::ITexture* mGlowTexture = nullptr;
    bool mPending = false;
};

class GridParticleSprite : public as::Sprite
{
public:
    GridParticleSprite(GridParticleBatches* batches, bool front) : mBatches(batches), mFront(front) {}
    ~GridParticleSprite() override = default;

    // The front or the back range, blended over what is drawn.
    void Draw(zoru::IGraphics* graphics, int pass_through, RenderState& state) override;
    // The glowing particles' plain quads and the sparks', added to the bound target.
    void DrawGlow();
    // The glowing particles' and the sparks' glow quads through the glow texture, added to the bound
    // target.
    void DrawGlowTextured(zoru::IGraphics* graphics);

    // The integer origin of the cell world's window, given by the world sprite every draw.
    void SetOffset(int x, int y)
    {
        mOffsetX = x;
        mOffsetY = y;
    }
    int GetOffsetX() const { return mOffsetX; }
    int GetOffsetY() const { return mOffsetY; }
    // The colour and transform the last draw was given.
    const RenderState& GetLastContext() const { return mLastContext; }

private:
    GridParticleBatches* mBatches = nullptr;
    RenderState mLastContext;
    int mOffsetX = 0;
    int mOffsetY = 0;
    bool mFront = false;
};

} // namespace render
