/*
 * Moves particle quads from the particle jobs to the graphics device and draws ranges of them.
 * Prepare starts the jobs and raises a pending flag; each sprite draw calls Finish before it reads
 * any range, so whichever draw comes first does the waiting and uploading, and the order of the
 * sprites does not matter for the data. The ranges come from the same ParticleVertices object
 * whose arrays were uploaded, so they index straight into the buffers.
 */
#include "render/grid_particle_sprite.h"

#include "grid/particles/grid_particles.h"
#include "zoru/igraphics.h"

namespace render {

GridParticleBatches::GridParticleBatches(zoru::IGraphics* graphics, GridParticles* particles)
    : mGraphics(graphics), mParticles(particles)
{
    // Either buffer may be null: the upload, the draw and the destructor each check for it, so
    // that kind of quad is then left out.
    mPlain = graphics->CreateVertexBuffer(zoru::VERTEX_FORMAT::POS_COLOR);
    mTextured = graphics->CreateVertexBuffer(zoru::VERTEX_FORMAT::POS_TEX_COLOR);
    mGlowTexture = graphics->LoadTexture(particles->mGlowTexture);
}

GridParticleBatches::~GridParticleBatches()
{
    if (mPlain != nullptr) {
        mGraphics->DestroyVertexBuffer(mPlain);
    }
    if (mTextured != nullptr) {
        mGraphics->DestroyVertexBuffer(mTextured);
    }
    mGraphics->ReleaseTexture(mGlowTexture);
}

void GridParticleBatches::Prepare(const grid::ParticleView& camera)
{
    mParticles->PrepareVertices(camera);
    mPending = true;
}

void GridParticleBatches::Finish()
{
    // Several draws follow one Prepare; the flag, lowered before the wait, lets just the first of
    // them wait and upload.
    if (!mPending) {
        return;
    }
    mPending = false;
    mParticles->WaitForVertices();
    const grid::ParticleVertices& v = mParticles->GetVertices();
    if (mPlain != nullptr && v.sharp_count > 0) {
        mGraphics->SetVertexBufferData(mPlain, v.sharp.data(), v.sharp_count);
    }
    if (mTextured != nullptr && v.glow_count > 0) {
        mGraphics->SetVertexBufferData(mTextured, v.glow.data(), v.glow_count);
    }
}

const grid::ParticleVertices& GridParticleBatches::GetVertices() const
{
    return mParticles->GetVertices();
}

void GridParticleBatches::DrawPlain(const grid::VertexRange& range, int blend_mode)
{
    // Untextured quads: no texture left bound by an earlier draw may tint them.
    if (range.end > range.first) {
        mGraphics->BindTexture(nullptr);
    }
    DrawRange(mPlain, range, blend_mode);
}

void GridParticleBatches::DrawTextured(const grid::VertexRange& range, int blend_mode)
{
    DrawRange(mTextured, range, blend_mode);
}

void GridParticleBatches::DrawRange(zoru::VertexBuffer* buffer, const grid::VertexRange& range,
                                    int blend_mode)
{
    // A range the last upload did not reach (nothing was prepared since) is not drawn.
    if (buffer == nullptr || range.end <= range.first || range.end > buffer->num_vertices) {
        return;
    }
    zoru::DrawParams params;
    params.blend_mode = blend_mode;
    params.primitive_type = zoru::PRIMITIVE_TYPE::QUADS;
    // The range is half-open and counted in vertices: first 8 and end 20 draw 12 vertices, which
    // is three quads.
    mGraphics->DrawVertices(buffer, range.first, range.end - range.first, params);
}

void GridParticleSprite::Draw(zoru::IGraphics* /*graphics*/, int /*pass_through*/, RenderState& state)
{
    // The state is only remembered, not applied, because the quads are already in screen
    // coordinates.
    mLastContext = state;
    mBatches->Finish();
    const grid::ParticleVertices& v = mBatches->GetVertices();
    mBatches->DrawPlain(mFront ? v.sharp_lists[1] : v.sharp_lists[0], zoru::BLEND_MODE::NORMAL_ADD_ALPHA);
}

// Does not look at mFront, so calling it on both sprites would add the same light twice.
void GridParticleSprite::DrawGlow()
{
    mBatches->Finish();
    const grid::ParticleVertices& v = mBatches->GetVertices();
    mBatches->DrawPlain(v.sharp_lists[2], zoru::BLEND_MODE::ADDITIVE);
    mBatches->DrawPlain(v.sharp_fire, zoru::BLEND_MODE::ADDITIVE);
}

void GridParticleSprite::DrawGlowTextured(zoru::IGraphics* graphics)
{
    mBatches->Finish();
    const grid::ParticleVertices& v = mBatches->GetVertices();
    // DrawTextured binds nothing itself, so the glow texture has to be bound before both draws; it
    // is unbound afterwards so that it does not stay on for later drawing.
    graphics->BindTexture(mBatches->GetGlowTexture());
    mBatches->DrawTextured(v.glow_third_list, zoru::BLEND_MODE::ADDITIVE);
    mBatches->DrawTextured(v.glow_fire, zoru::BLEND_MODE::ADDITIVE);
    graphics->BindTexture(nullptr);
}

} // namespace render
