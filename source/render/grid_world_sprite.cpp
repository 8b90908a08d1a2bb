/*
 * Shows the cell world as a sprite with children, refreshing its textures from the world on every
 * draw. SetGridWorld builds the textures, the particle batches and the children; until then the
 * other methods find null pointers and skip their work. In a frame, PrepareParticles starts the
 * particle quads, Draw uploads the cells and draws the children, and the glow methods add the
 * bright particles to whatever target is bound. Both particle sprites share one set of batches, so
 * the quads are uploaded once for all of them.
 */
#include "render/grid_world_sprite.h"

#include "grid/world/grid_cell_sprite.h"
#include "grid/world/grid_world.h"
#include "grid/world/world_texture.h"
#include "render/draw_steps.h"
#include "render/grid_particle_sprite.h"
#include "zoru/igraphics.h"

#include <algorithm>

namespace render {

namespace {

// Only a view of the same memory for the upload calls: nothing is copied, so the result is valid
// just as long as the pixels are.
const std::uint8_t* Bytes(const std::uint32_t* pixels)
{
    return reinterpret_cast<const std::uint8_t*>(pixels);
}

// The cells' shadow: its offset in pixels, right and down, and its opacity.
constexpr float kShadowOffset = 1.0f;
constexpr float kShadowAlpha = 0.25f;

// The first row holding a cell (alpha above 0); the height when none does.
int FirstRowWithCells(const grid::WorldTexture& texture)
{
    // Upload passes on this result minus one: cells starting at row 5 give 4, cells in row 0 give
    // -1, and an empty texture 100 rows high gives 99.
    const int width = texture.GetWidth();
    const int height = texture.GetHeight();
    for (int row = 0; row < height; ++row) {
        const std::uint32_t* pixels = texture.GetColors() + static_cast<std::size_t>(row) * width;
        std::uint32_t alpha = 0;
        // Joining the whole row with OR leaves one test per row. Alpha is the top byte, so
        // 0x00FFFFFF alone gives 0 after the shift, while one pixel of 0x01000000 gives 1 and ends
        // the search.
        for (int x = 0; x < width; ++x) {
            alpha |= pixels[x];
        }
        if ((alpha >> 24) != 0) {
            return row;
        }
    }
    return height;
}

// The cells' texture one pixel right and down, in black at a quarter opacity.
as::Sprite* MakeShadowSprite(zoru::ITexture* cells, int width, int height)
{
    auto* shadow = new as::Sprite();
    // Shares the cell texture without owning it, so each upload of the cells renews the shadow
    // too.
    shadow->texture = cells;
    shadow->texture_size = as::Vec2(static_cast<float>(width), static_cast<float>(height));
    shadow->SetPosition(kShadowOffset, kShadowOffset);
    shadow->color = {0.0f, 0.0f, 0.0f, kShadowAlpha};
    shadow->blend_mode = zoru::BLEND_MODE::NORMAL_ADD_ALPHA;
    return shadow;
}

} // namespace

GridWorldSprite::GridWorldSprite() = default;

GridWorldSprite::~GridWorldSprite()
{
    // The children (deleted by the base) only draw from the textures and the batches; they are never
    // drawn again.
    RemoveAllEventListeners();
    // A null device means SetGridWorld never ran and there are no textures to release. The batches
    // go after this body, as a member, and the base deletes the children last.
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
    // The texture size is fixed here, while Upload hands over bare pixel pointers with no size, so
    // the world's buffers must keep these dimensions. The order of the AddChild calls below is the
    // drawing order, from back to front.
    const int width = world->GetWidth();
    const int height = world->GetHeight();
    mCellTexture = graphics->CreateTexture(width, height, zoru::TEXTURE_FORMAT::RGBA);
    mGlowTexture = graphics->CreateTexture(width, height, zoru::TEXTURE_FORMAT::RGBA);
    mParticles = std::make_unique<GridParticleBatches>(graphics, world->GetGridParticles());
    mBackParticles = new GridParticleSprite(mParticles.get(), false);
    mBackParticles->blend_mode = zoru::BLEND_MODE::NORMAL_ADD_ALPHA;
    AddChild(mBackParticles);
    if (mShadow) {
        AddChild(MakeShadowSprite(mCellTexture, width, height));
    }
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
    // The back sprite draws the glow for both sprites; asking the front one as well would add it
    // twice.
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

void GridWorldSprite::Upload()
{
    // This one check also covers the device, the textures and the child sprites used below, since
    // SetGridWorld sets them together with the world.
    if (mWorld == nullptr) {
        return;
    }
    // Lives to the end of the method, so the step's time covers the world's texture update and the
    // uploads but not the drawing of the children.
    const DrawStep step(DrawStepName::kCellUpload);
    mWorld->UpdateTexture();
    mWorld->FinishTextureDraw(false);
    // Window and pixels are both read after the texture update has finished, so the sprite's
    // position belongs to the picture being uploaded.
    const grid::IntRect& window = mWorld->GetWorldRect();
    SetPosition(static_cast<float>(window.x), static_cast<float>(window.y));
    mBackParticles->SetOffset(window.x, window.y);
    mFrontParticles->SetOffset(window.x, window.y);
    const grid::WorldTexture& cells = mWorld->GetTexture();
    mGraphics->SetTextureData(mCellTexture, Bytes(cells.GetColors()));
    if (!mPostFxDisabled) {
        mGraphics->SetTextureData(mGlowTexture, Bytes(cells.GetGlows()));
    }
    // A row before the first cell still shows the filtered edge of the cells below it.
    mCellSprite->SetFirstShownRow(FirstRowWithCells(cells) - 1);
}

void GridWorldSprite::Draw(zoru::IGraphics* graphics, int pass_through, RenderState& state)
{
    // Has to come before the children, which draw from the textures, the position and the first
    // shown row set there.
    Upload();
    DrawChildren(graphics, pass_through, state);
}

} // namespace render
