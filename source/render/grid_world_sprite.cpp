#include "render/grid_world_sprite.h"

#include "grid/world/grid_cell_sprite.h"
#include "grid/world/grid_world.h"
#include "grid/world/world_texture.h"
#include "zoru/igraphics.h"

namespace render {

namespace {

const std::uint8_t* Bytes(const std::uint32_t* pixels)
{
    return reinterpret_cast<const std::uint8_t*>(pixels);
}

} // namespace

GridWorldSprite::~GridWorldSprite()
{
    // The child goes first: it draws from the cell texture.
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
    mCellSprite = new grid::GridCellSprite(graphics, mCellTexture, host);
    mCellSprite->blend_mode = 3;
    AddChild(mCellSprite);
}

void GridWorldSprite::Draw(zoru::IGraphics* graphics, int pass_through, RenderState& state)
{
    if (mWorld != nullptr) {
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
