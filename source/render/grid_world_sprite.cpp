#include "render/grid_world_sprite.h"

#include "grid/world/grid_cell_sprite.h"
#include "grid/world/grid_world.h"
#include "grid/world/world_texture.h"
#include "render/draw_steps.h"
#include "render/grid_particle_sprite.h"
#include "zoru/igraphics.h"

namespace render {

namespace {

const std::uint8_t* Bytes(const std::uint32_t* pixels)
{
    return reinterpret_cast<const std::uint8_t*>(pixels);
}

} // namespace

GridWorldSprite::GridWorldSprite() = default;

GridWorldSprite::~GridWorldSprite()
{
    // The children (deleted by the base) only draw from the textures and the batches; they are never
    // drawn again.
    RemoveAllEventListeners();
    if (mGraphics != nullptr) {
        mGraphics->ReleaseTexture(mCellTexture);
        mGraphics->ReleaseTexture(mGlowTexture);
    }
}

void GridWorldSprite::SetGridWorld(zoru::IGraphics* graphics, grid::GridWorld* world,
                                   grid::ICellSpriteHost* host)
{
    mGraphics = graphics;
    mWorld = world;
    const int width = world->GetWidth();
    const int height = world->GetHeight();
    mCellTexture = graphics->CreateTexture(width, height, zoru::TEXTURE_FORMAT::RGBA);
    mGlowTexture = graphics->CreateTexture(width, height, zoru::TEXTURE_FORMAT::RGBA);
    mParticles = std::make_unique<GridParticleBatches>(graphics, world->GetGridParticles());
    mBackParticles = new GridParticleSprite(mParticles.get(), false);
    mBackParticles->blend_mode = zoru::BLEND_MODE::NORMAL_ADD_ALPHA;
    AddChild(mBackParticles);
    mCellSprite = new grid::GridCellSprite(graphics, mCellTexture, host);
    mCellSprite->blend_mode = zoru::BLEND_MODE::NORMAL_ADD_ALPHA;
    AddChild(mCellSprite);
    mFrontParticles = new GridParticleSprite(mParticles.get(), true);
    AddChild(mFrontParticles);
}

void GridWorldSprite::PrepareParticles(const grid::ParticleView& camera)
{
    if (mParticles) {
        mParticles->Prepare(camera);
    }
}

void GridWorldSprite::DrawParticleGlow()
{
    if (mBackParticles != nullptr) {
        mBackParticles->DrawGlow();
    }
}

void GridWorldSprite::DrawParticleGlowTextured(zoru::IGraphics* graphics)
{
    if (mBackParticles != nullptr) {
        mBackParticles->DrawGlowTextured(graphics);
    }
}

bool GridWorldSprite::HasParticleGlowTextured()
{
    return mBackParticles != nullptr && mBackParticles->HasGlowTextured();
}

void GridWorldSprite::Draw(zoru::IGraphics* graphics, int pass_through, RenderState& state)
{
    if (mWorld != nullptr) {
        const DrawStep step(DrawStepName::kCellUpload);
        mWorld->UpdateTexture();
        mWorld->FinishTextureDraw(false);
        const grid::IntRect& window = mWorld->GetWorldRect();
        SetPosition(static_cast<float>(window.x), static_cast<float>(window.y));
        const grid::WorldTexture& cells = mWorld->GetTexture();
        graphics->SetTextureData(mCellTexture, Bytes(cells.GetColors()));
        if (!mPostFxDisabled) {
            graphics->SetTextureData(mGlowTexture, Bytes(cells.GetGlows()));
        }
    }
    DrawChildren(graphics, pass_through, state);
}

} // namespace render
